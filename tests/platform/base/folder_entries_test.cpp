#include "platform/base/folder_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

namespace fs = std::filesystem;

// A regular file, a link to one, a dangling link and a folder: only the file counts as one, and
// removing a link leaves what it points to.
TEST(FolderEntriesTest, LinksAreNeverFollowedAndRemovingAMissingEntryIsFine) {
  testkit::TempDir dir;
  testkit::WriteFile(dir / "file.png", "png");
  testkit::WriteFile(dir / "elsewhere.png", "kept");
  fs::create_symlink(dir / "elsewhere.png", dir / "link.png");
  fs::create_symlink(dir / "absent", dir / "dangling.png");
  fs::create_directory(dir / "folder.png");

  EXPECT_TRUE(IsRegularFile(dir / "file.png"));
  EXPECT_FALSE(IsRegularFile(dir / "link.png"));
  EXPECT_FALSE(IsRegularFile(dir / "dangling.png"));
  EXPECT_FALSE(IsRegularFile(dir / "folder.png"));
  EXPECT_FALSE(IsRegularFile(dir / "absent"));

  std::vector<fs::path> files = RegularFilesIn(dir.path());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<fs::path>{dir / "elsewhere.png", dir / "file.png"}));
  EXPECT_TRUE(RegularFilesIn(dir / "absent").empty());

  EXPECT_TRUE(RemoveEntry(dir / "link.png").ok());
  EXPECT_FALSE(fs::is_symlink(dir / "link.png"));
  EXPECT_EQ(testkit::ReadFile(dir / "elsewhere.png"), "kept");
  EXPECT_TRUE(RemoveEntry(dir / "link.png").ok()) << "already gone";
  EXPECT_FALSE(RemoveEntry(dir / "folder.png").ok()) << "a folder is not removed";
  EXPECT_TRUE(fs::is_directory(dir / "folder.png"));
}

}  // namespace
}  // namespace lumidell::platform
