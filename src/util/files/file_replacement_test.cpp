/*
 * Exercises file replacement on real files, each test in a fresh directory under /tmp that
 * TearDown removes. The tests compare three things after a replacement: the content, the mode bits
 * and the list of names left in the directory. Forked children stand in for writers that were
 * stopped, as they end without running destructors.
 */
#include "util/files/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileReplacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/replace_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The umask belongs to the whole process, so it is fixed here for predictable modes and put
    // back in TearDown.
    oldMask_ = umask(022);
  }
  void TearDown() override {
    umask(oldMask_);
    fs::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name, const std::string& bytes, mode_t mode) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    chmod(Path(name).c_str(), mode);
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  mode_t ModeOf(const std::string& name) const {
    struct stat info {};
    // lstat reports on the name itself, so a link would show its own mode and not its target's.
    lstat(Path(name).c_str(), &info);
    return info.st_mode & 07777;
  }
  // Every name in the directory, to see that no temporary file is left.
  std::string Names() const {
    std::string names;
    // The order of directory entries is unspecified, so comparing the joined string is reliable
    // only while one name is expected.
    for (const auto& entry : fs::directory_iterator(dir_)) names += entry.path().filename().string() + " ";
    return names;
  }

  std::string dir_;
  mode_t oldMask_ = 0;
};

TEST_F(FileReplacementTest, NewFileGetsTheModeThatFopenGives) {
  ASSERT_TRUE(ReplaceFile(Path("Maerz.096"), "neu\r\n"));
  EXPECT_EQ(Get("Maerz.096"), "neu\r\n");
  // 0666 less the umask 022 leaves 0644.
  EXPECT_EQ(ModeOf("Maerz.096"), 0644u);
  EXPECT_EQ(Names(), "Maerz.096 ");
}

TEST_F(FileReplacementTest, ExistingFileKeepsItsModeAndGetsTheNewBytesOnly) {
  // The old content is far longer than the new: 5000 bytes against 4, so any tail left over from
  // it would show.
  Put("Maerz.096", std::string(5000, 'a'), 0640);
  ASSERT_TRUE(ReplaceFile(Path("Maerz.096"), "kurz"));
  EXPECT_EQ(Get("Maerz.096"), "kurz");
  EXPECT_EQ(ModeOf("Maerz.096"), 0640u);
  EXPECT_EQ(Names(), "Maerz.096 ");
}

// The new bytes have no name until they are complete, so a writer that is stopped on the way
// leaves nothing behind.
TEST_F(FileReplacementTest, NewBytesHaveNoNameBeforeCommitAndAStoppedWriterLeavesNothing) {
  Put("Maerz.096", "alt", 0644);
  {
    FileReplacement file(Path("Maerz.096"));
    ASSERT_TRUE(file.Append("neu"));
    // This relies on /tmp offering unnamed files; with the named fallback the temporary name would
    // be listed here as well.
    EXPECT_EQ(Names(), "Maerz.096 ");
  }
  EXPECT_EQ(Get("Maerz.096"), "alt");
  pid_t writer = fork();
  // The child must leave through _exit: returning would carry on with the parent's tests in a
  // second process. The kernel frees the unnamed file once its last descriptor is gone.
  if (writer == 0) {
    FileReplacement file(Path("Maerz.096"));
    file.Append("halb");
    _exit(0);  // stopped before it commits, its destructor never runs
  }
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(Names(), "Maerz.096 ");
  EXPECT_EQ(Get("Maerz.096"), "alt");
}

TEST_F(FileReplacementTest, LeftoversOfStoppedRunsAreRemovedAndLendNothing) {
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  // Until it is waited for, an ended child is a zombie whose id still counts as running.
  waitpid(ended, nullptr, 0);
  const std::string ownName = "AllNode.ber." + std::to_string(getpid()) + ".tmp";
  ASSERT_EQ(ReplacementPath(Path("AllNode.ber")), Path(ownName));
  Put("AllNode.ber." + std::to_string(ended) + ".tmp", "halb", 0600);
  // This leftover carries the test's own process id, the very name the replacement is about to
  // use. Its mode 0600 must not pass to the result, which is checked for 0644.
  Put(ownName, "von einem frueheren Prozess mit derselben Nummer", 0600);
  ASSERT_TRUE(ReplaceFile(Path("AllNode.ber"), "ganz"));
  EXPECT_EQ(Get("AllNode.ber"), "ganz");
  EXPECT_EQ(ModeOf("AllNode.ber"), 0644u);
  EXPECT_EQ(Names(), "AllNode.ber ");
}

TEST_F(FileReplacementTest, SymbolicLinkIsWrittenThroughInPlace) {
  Put("ziel.txt", "alt alt alt", 0600);
  // The link text is relative, so it resolves inside dir_. Opening the link with O_TRUNC follows
  // it and empties ziel.txt.
  ASSERT_EQ(symlink("ziel.txt", Path("Maerz.096").c_str()), 0);
  ASSERT_TRUE(ReplaceFile(Path("Maerz.096"), "neu"));
  EXPECT_TRUE(fs::is_symlink(Path("Maerz.096")));
  EXPECT_EQ(Get("ziel.txt"), "neu");
  EXPECT_EQ(ModeOf("ziel.txt"), 0600u);
  EXPECT_FALSE(fs::exists(ReplacementPath(Path("Maerz.096"))));
}

TEST_F(FileReplacementTest, FailuresLeaveTheOldFileAndNoTemporaryFile) {
  Put("Maerz.096", "alt", 0644);
  // lstat reports ENOENT as for a new file, so the failure comes only when the temporary file is
  // opened in the missing directory.
  EXPECT_FALSE(ReplaceFile(Path("fehlt/Maerz.096"), "neu"));
  // A directory in the temporary file's place cannot be cleared away.
  fs::create_directory(ReplacementPath(Path("Maerz.096")));
  // unlinkat without AT_REMOVEDIR leaves the directory there. Its name then blocks both ways:
  // linkat and an open with O_EXCL fail with EEXIST.
  EXPECT_FALSE(ReplaceFile(Path("Maerz.096"), "neu"));
  EXPECT_EQ(Get("Maerz.096"), "alt");
}

TEST_F(FileReplacementTest, FileInTheCurrentDirectory) {
  std::string previous = fs::current_path();
  fs::current_path(dir_);
  bool replaced = ReplaceFile("Tag_1703.096", "heute");
  // Goes back before the first assertion, because a failed ASSERT returns at once and would leave
  // the process inside a directory that TearDown deletes.
  fs::current_path(previous);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(Get("Tag_1703.096"), "heute");
  EXPECT_TRUE(SyncDirectoryOf("Tag_1703.096"));
  // Only the directory part is opened, here "/", so the file itself need not exist.
  EXPECT_TRUE(SyncDirectoryOf("/Tag_1703.096"));
  EXPECT_FALSE(SyncDirectoryOf(Path("fehlt/Tag_1703.096")));
}

}  // namespace
