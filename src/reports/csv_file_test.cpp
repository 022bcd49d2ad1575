/*
 * Checks a CSV export from the outside: one test streams enough rows to pass the write size
 * several times and compares the bytes on disk, the other names a directory that does not exist.
 */
#include "reports/csv_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "calls/time_file_line.h"
#include "reports/csv_export.h"

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Rows far beyond one buffer's worth reach the file whole and in order, after the header.
TEST(CsvExportFile, StreamsRowsPastManyBuffersInOrder) {
  // mkdtemp overwrites the X characters in place, so this must be a writable array.
  char directory[] = "/tmp/zalvaris-csv-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  std::string path = std::string(directory) + "/calls.csv";
  static Config config;  // large: keep it off the stack
  config.unitPrice = 0.12f;
  CallRecord call;
  call.status = Mailed;
  call.date = {18, 3, 96};
  call.startSecond = SecondOfDay("10:11:56");
  call.nodeName = "2:2410/35";
  std::string expected(kCallCsvHeader);
  {
    CsvExportFile csv(path, kCallCsvHeader);
    for (int i = 0; i < 5000; ++i) {
      // A different unit count in each row makes a lost, repeated or swapped row visible in the
      // comparison.
      call.units = i;
      AppendCallCsvRow(expected, call, "0241", config);
      ASSERT_TRUE(csv.AddCall(call, "0241", config).ok());
    }
    ASSERT_TRUE(csv.Commit().ok());
  }
  EXPECT_GT(expected.size(), 4u * 64 * 1024);
  EXPECT_EQ(FileBytes(path), expected);
  unlink(path.c_str());
  rmdir(directory);
}

TEST(CsvExportFile, AFileThatCannotBeOpenedIsFatalError2) {
  // A constructor returns no Status, so the failed open is expected from Commit.
  CsvExportFile csv("/nonexistent-directory/calls.csv", kNodeCsvHeader);
  Status committed = csv.Commit();
  ASSERT_FALSE(committed.ok());
  EXPECT_EQ(committed.fatal().code, 2);
}

}  // namespace
