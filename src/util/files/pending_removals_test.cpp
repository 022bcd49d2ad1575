#include "util/files/pending_removals.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "util/files/file_replacement.h"

namespace {

namespace fs = std::filesystem;

void Touch(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
}

// What an interrupted run removes: the temporaries still pending, never a file already in place
// nor one whose writer let it go.
TEST(PendingRemovals, TakeAwayOnlyTheTemporariesStillUnderWay) {
  fs::path dir = fs::temp_directory_path() / ("pending-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string done = (dir / "done.ber").string(), underWay = (dir / "open.tmp").string();
  std::string letGo = (dir / "kept").string();
  ASSERT_TRUE(ReplaceFile(done, "whole\r\n"));  // its temporary came and went
  Touch(underWay);
  Touch(letGo);
  ASSERT_TRUE(AddPendingRemoval(underWay));
  ASSERT_TRUE(AddPendingRemoval(letGo));
  DropPendingRemoval(letGo);

  RemovePendingFiles();
  EXPECT_FALSE(fs::exists(underWay));
  EXPECT_TRUE(fs::exists(done));
  EXPECT_TRUE(fs::exists(letGo));
  DropPendingRemoval(underWay);
  EXPECT_FALSE(AddPendingRemoval(std::string(5000, 'x')));  // too long to keep
  fs::remove_all(dir);
}

}  // namespace
