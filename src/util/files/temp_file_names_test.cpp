/*
 * Checks the temporary names in both directions, then which files count as leftovers, first by
 * name alone and then in a real directory. A forked child that has already ended supplies the id
 * of a dead writer, and the parent process that of a living one.
 */
#include "util/files/temp_file_names.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(TempFileNames, NameCarriesTheWriter) {
  EXPECT_EQ(TempFileName("Maerz.096.", 4711), "Maerz.096.4711.tmp");
  EXPECT_EQ(TempFileWriter("Maerz.096.", "Maerz.096.4711.tmp"), 4711);
  EXPECT_EQ(TempFileWriter("zalvaris-", "zalvaris-1.tmp"), 1);
  // Each name breaks one rule, such as a missing id, a leading zero, a stray letter, ten digits or
  // another stem.
  for (const char* name : {"Maerz.096", "Maerz.096.tmp", "Maerz.096..tmp", "Maerz.096.07.tmp", "Maerz.096.12x.tmp",
                           "Maerz.096.1234567890.tmp", "Maerz.096.4711.tmp.bak", "AllNode.ber.4711.tmp"})
    EXPECT_EQ(TempFileWriter("Maerz.096.", name), 0) << name;
}

TEST(TempFileNames, LeftoversAreTheFilesOfWritersThatEnded) {
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  // Reaping the child frees its id; a zombie would still answer the probe.
  waitpid(ended, nullptr, 0);
  EXPECT_TRUE(IsLeftoverTempFile("x.", TempFileName("x.", ended)));
  EXPECT_TRUE(IsLeftoverTempFile("x.", TempFileName("x.", getpid())));
  EXPECT_FALSE(IsLeftoverTempFile("x.", TempFileName("x.", getppid())));
  EXPECT_FALSE(IsLeftoverTempFile("x.", TempFileName("y.", ended)));

  char pattern[] = "/tmp/leftovers_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  // Only the first of these may go: the second has a living writer, the third another stem, and
  // the last no id.
  for (const std::string& name : {TempFileName("x.", ended), TempFileName("x.", getppid()), TempFileName("y.", ended),
                                  std::string("x")})
    std::ofstream(dir + "/" + name) << "bytes";
  RemoveLeftoverTempFiles(dir, "x.");
  EXPECT_FALSE(fs::exists(dir + "/" + TempFileName("x.", ended)));
  EXPECT_TRUE(fs::exists(dir + "/" + TempFileName("x.", getppid())));
  EXPECT_TRUE(fs::exists(dir + "/" + TempFileName("y.", ended)));
  EXPECT_TRUE(fs::exists(dir + "/x"));
  RemoveLeftoverTempFiles(dir + "/missing", "x.");  // nothing to clear, nothing fails
  fs::remove_all(dir);
}

}  // namespace
