/*
 * Runs ReadTimeFiles over a generated time file of 20000 identical-day calls and checks how a
 * reading ends when something fails. The fixture writes the file and a year request that selects
 * its calls; a sink then counts what it is handed and fails at a chosen call by return value or by
 * exception. The tests compare the returned Status with the sink's own counters, which show how
 * far the reading got before it stopped.
 */
#include "calls/time_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <new>
#include <stdexcept>
#include <string>

#include "support/tariff_fixture.h"

namespace {

// A sink that fails at the call numbered failAt (counted from 1) in the way asked for.
class FailingSink : public CallSink {
 public:
  enum class Failure { None, Status, OutOfMemory, Exception };
  FailingSink(Failure failure, int failAt) : failure_(failure), failAt_(failAt) {}

  Status TimeFileStarted(std::string_view) override { return {}; }
  bool CallCounted(const CallRecord&, std::string_view, const CallTotals&) override {
    // The count goes up before the comparison, so the first call is number 1 and a failAt of 0
    // never matches: such a sink takes every call.
    if (++calls != failAt_) return true;
    switch (failure_) {
      case Failure::None: return true;
      case Failure::Status: return false;
      case Failure::OutOfMemory: throw std::bad_alloc();
      case Failure::Exception: throw std::runtime_error("failed");
    }
    return true;
  }
  // Code 2 differs from the 253 and 255 expected for the exceptions, so the test can tell which
  // way the failure came back.
  Status CallFailure() const override { return NumberedFatal(2); }
  Status TimeFileFinished(std::string_view, const CallTotals&) override {
    ++filesFinished;
    return {};
  }

  int calls = 0;
  int filesFinished = 0;

 private:
  Failure failure_;
  int failAt_;
};

class TimeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/zalvaris-time-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Far more calls than the read queue holds, so that the reading still runs when a call fails.
    std::ofstream lines(dir_ + "/line1.tim", std::ios::binary);
    // 10 + i % 50 stays within 10 to 59, so the seconds always have two digits: 1:10 up to 1:59.
    for (int i = 0; i < 20000; ++i)
      lines << "08 Jan 1996 10:12:51  Mailed +49-30-1234 (2:2410/35) OK 1:" << 10 + i % 50 << " min.\r\n";
    config_->timeFiles[0] = dir_ + "/line1.tim";
    // Never created; a count of 1 keeps it out of the reading until a test raises the count.
    config_->timeFiles[1] = dir_ + "/missing.tim";
    config_->timeFileCount = 1;
    request_.kind = YearReportY;
    request_.year = "96";
  }
  void TearDown() override {
    // rmdir removes only an empty directory, so the file goes first.
    unlink((dir_ + "/line1.tim").c_str());
    rmdir(dir_.c_str());
  }

  Status Read(CallSink& sink) {
    ReadingResult result;
    return ReadTimeFiles(*config_, request_, trace_, sink, result);
  }

  std::unique_ptr<Config> config_ = TestTariff();
  ReportRequest request_;
  Trace trace_;
  std::string dir_;
};

TEST_F(TimeFileTest, AFailureOfTheSinkIsTheReadingsStatus) {
  const struct {
    FailingSink::Failure failure;
    int code;
  } cases[] = {
      {FailingSink::Failure::Status, 2},
      {FailingSink::Failure::OutOfMemory, 253},  // memory that cannot be had
      {FailingSink::Failure::Exception, 255},    // an unknown failure
  };
  for (const auto& c : cases) {
    // The first call, one in the middle and the very last, after which the file must still not be
    // reported as finished.
    for (int failAt : {1, 700, 20000}) {
      SCOPED_TRACE(testing::Message() << "code " << c.code << " at call " << failAt);
      FailingSink sink(c.failure, failAt);
      Status read = Read(sink);
      ASSERT_FALSE(read.ok());
      EXPECT_EQ(read.fatal().cause, FatalCause::Numbered);
      EXPECT_EQ(read.fatal().code, c.code);
      EXPECT_EQ(sink.calls, failAt);  // nothing is counted after the failure
      EXPECT_EQ(sink.filesFinished, 0);
    }
  }
}

TEST_F(TimeFileTest, AFileThatCannotBeReadFailsAfterEverythingReadBefore) {
  config_->timeFileCount = 2;  // the second file does not exist
  FailingSink sink(FailingSink::Failure::None, 0);
  Status read = Read(sink);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.fatal().cause, FatalCause::TimeFileOpen);
  EXPECT_EQ(read.fatal().detail, dir_ + "/missing.tim");
  EXPECT_EQ(sink.calls, 20000);
  EXPECT_EQ(sink.filesFinished, 1);
}

}  // namespace
