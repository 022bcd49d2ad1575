#include "calls/line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// A file with exactly these bytes, removed again at the end of the test.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    char name[] = "/tmp/line_reader_test_XXXXXX";
    int fd = mkstemp(name);
    path_ = name;
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::vector<std::string> ReadAll(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  LineReader reader(fd);
  std::vector<std::string> lines;
  EXPECT_EQ(reader.ForEachLine([&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  }), LineReader::Result::End);
  close(fd);
  return lines;
}

// What fgets with a 200-byte buffer hands out, without the line end.
std::vector<std::string> FgetsLines(const std::string& bytes) {
  std::vector<std::string> lines;
  FILE* stream = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  char buffer[200];
  while (std::fgets(buffer, sizeof buffer, stream)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::fclose(stream);
  return lines;
}

TEST(LineReaderTest, LineEndsAndALastLineWithoutOne) {
  TempFile file("first\r\nsecond\n\nlast without end");
  EXPECT_EQ(ReadAll(file.path()), (std::vector<std::string>{"first", "second", "", "last without end"}));
}

TEST(LineReaderTest, LongLinesComeInPiecesAsALineBufferOf200BytesTakesThem) {
  const std::string long250(250, 'x');
  const std::string exact199(199, 'y');
  const std::string crlf198 = std::string(198, 'z') + "\r";
  std::string bytes = long250 + "\n" + exact199 + "\n" + crlf198 + "\n" + "end\n";
  std::vector<std::string> expected = {std::string(199, 'x'), std::string(51, 'x'), exact199, "",
                                       std::string(198, 'z'), "", "end"};
  EXPECT_EQ(FgetsLines(bytes), expected);
  TempFile file(bytes);
  EXPECT_EQ(ReadAll(file.path()), expected);
}

TEST(LineReaderTest, SameLinesAsFgetsAcrossManyBlocks) {
  std::mt19937 random(1996);
  std::string bytes;
  while (bytes.size() < 600 * 1024) {
    bytes += std::string(random() % 420, static_cast<char>('a' + random() % 26));
    bytes += random() % 3 == 0 ? "\r\n" : "\n";
  }
  bytes += "tail";
  TempFile file(bytes);
  EXPECT_EQ(ReadAll(file.path()), FgetsLines(bytes));
}

// A byte order mark, as editors write one, is no part of the file's first line; anywhere else it
// is kept as it stands.
TEST(LineReaderTest, AByteOrderMarkAtTheStartIsSkipped) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF" "first\r\nsecond\n", {"first", "second"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "x\n", {"\xEF\xBB\xBF" "x"}},
      {"\xEF\xBB" "x\n", {"\xEF\xBB" "x"}},
      {"a\n\xEF\xBB\xBF" "b\n", {"a", "\xEF\xBB\xBF" "b"}},
  };
  for (const Case& c : cases) {
    TempFile file(c.bytes);
    EXPECT_EQ(ReadAll(file.path()), c.lines) << c.bytes;
  }
}

TEST(LineReaderTest, StopsWhenTheHandlerSaysSo) {
  TempFile file("one\ntwo\nthree\n");
  int fd = open(file.path().c_str(), O_RDONLY);
  LineReader reader(fd);
  std::vector<std::string> lines;
  EXPECT_EQ(reader.ForEachLine([&](std::string_view line) {
    lines.emplace_back(line);
    return line != "two";
  }), LineReader::Result::Stopped);
  close(fd);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

TEST(LineReaderTest, AFileThatCannotBeReadIsAnError) {
  int fd = open("/tmp", O_RDONLY);
  LineReader reader(fd);
  EXPECT_EQ(reader.ForEachLine([](std::string_view) { return true; }), LineReader::Result::Error);
  close(fd);
}

}  // namespace

namespace {

// The lines a file had, as the plain lines of a run report them: with and without a line end on
// the last, empty lines among them, and lines that the question turned away.
TEST(LineReaderTest, CountsEveryLineReadWhetherWantedOrNot) {
  struct Case {
    const char* bytes;
    uint64_t lines;
  };
  for (const Case& c : {Case{"", 0}, Case{"a\n", 1}, Case{"a\r\nb\r\n", 2}, Case{"a\n\nlast", 3}, Case{"\n\n\n", 3}}) {
    TempFile file(c.bytes);
    int fd = open(file.path().c_str(), O_RDONLY);
    LineReader reader(fd);
    EXPECT_EQ(reader.ForEachLine([](std::string_view) { return false; }, [](std::string_view) { return true; }),
              LineReader::Result::End);
    EXPECT_EQ(reader.linesRead(), c.lines) << c.bytes;
    close(fd);
  }
}

}  // namespace
