/*
 * Checks that RemovePendingFiles deletes what is registered at that moment and nothing else. Three
 * files cover the cases: one already in place, one still being written and one whose registration
 * was dropped.
 */
#include "util/pending_removals.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "util/file_replacement.h"

namespace {

namespace fs = std::filesystem;

// What an interrupted run removes: the temporaries still pending, never a file already in place.
TEST(PendingRemovals, TakeAwayOnlyTheTemporariesStillUnderWay) {
  fs::path dir = fs::temp_directory_path() / ("pending-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string done = (dir / "done.ber").string(), underWay = (dir / "open.ber").string();
  ASSERT_TRUE(ReplaceFile(done, "whole\r\n"));
  FileReplacement open(underWay);
  ASSERT_TRUE(open.Append("half"));
  // The temporary file must be visible here, or its absence after the removal would prove nothing.
  ASSERT_TRUE(fs::exists(ReplacementPath(underWay)));
  std::string kept = (dir / "kept").string();
  // The path is registered and dropped before the file exists, so the file created next must
  // survive.
  ASSERT_TRUE(AddPendingRemoval(kept));
  DropPendingRemoval(kept);
  { std::FILE* file = std::fopen(kept.c_str(), "w"); ASSERT_NE(file, nullptr); std::fclose(file); }

  RemovePendingFiles();
  EXPECT_FALSE(fs::exists(ReplacementPath(underWay)));
  EXPECT_TRUE(fs::exists(done));
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_FALSE(AddPendingRemoval(std::string(5000, 'x')));  // too long to keep
  fs::remove_all(dir);
}

}  // namespace
