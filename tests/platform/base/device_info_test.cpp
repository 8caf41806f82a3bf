/*
 * Checks the identity a device reports: an id kept in a file of the data folder, and a model name
 * read from a product name file. The id is created on the first run and read back later. A damaged
 * file is moved aside and replaced, while one that cannot be read is left untouched and reported.
 * Guid sources that count upward make it visible whether an id was newly made or came from disk.
 */
#include "platform/base/device_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "platform/base/data_folder.h"
#include "platform/base/guid.h"
#include "platform/base/random.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

using testkit::ReadFile;
using testkit::TempDir;
using testkit::WriteFile;

TEST(DeviceInfoTest, IdIsMadeOnceAndKeptAcrossRuns) {
  TempDir dir;
  const DataFolder folder(dir.path());
  SeededRandom random(7);
  RandomGuidSource guids(random);
  const DeviceInfo first(folder, guids, "1.2.3", dir / "no_product_name");
  EXPECT_TRUE(IsGuid(first.UniqueId())) << first.UniqueId();
  EXPECT_EQ(ReadFile(dir / "device_id"), first.UniqueId() + "\n");

  // This source would give a different id from the random one above, so equal ids can only mean
  // that the second object read the file.
  SequentialGuidSource otherGuids;
  const DeviceInfo second(folder, otherGuids, "1.2.4", dir / "no_product_name");
  EXPECT_EQ(second.UniqueId(), first.UniqueId());
  EXPECT_EQ(second.AppVersion(), "1.2.4");
  EXPECT_EQ(second.Platform(), "Linux");
  EXPECT_EQ(second.Model(), "Linux PC");
}

TEST(DeviceInfoTest, DamagedIdFileIsReplaced) {
  // Each value fails in its own way: empty, not hexadecimal, 16 digits instead of 32, one dash
  // missing, and a full-length id whose last character is "g".
  for (const char* damaged : {"", "not an id", "0123456789abcdef", "01234567-89ab-cdef0123-456789abcdef",
                              "0123456789abcdef0123456789abcdeg"}) {
    SCOPED_TRACE(damaged);
    TempDir dir;
    WriteFile(dir / "device_id", damaged);
    SequentialGuidSource guids;
    const DeviceInfo info(DataFolder(dir.path()), guids, "1.0", "");
    // The counting source starts at 1, so this value proves that the id is new.
    EXPECT_EQ(info.UniqueId(), "00000000000000000000000000000001");
    EXPECT_EQ(ReadFile(dir / "device_id"), "00000000000000000000000000000001\n");
    EXPECT_EQ(ReadFile(dir / "device_id.broken"), damaged) << "the replaced id is kept";
  }
}

TEST(DeviceInfoTest, StandardFormsOfAnIdAreKeptAsTheyAre) {
  // Case, dashes and the final newline may differ in the file. The id is brought to 32 lower-case
  // digits in memory only, so all three give the same value.
  for (const char* stored : {"0123456789ABCDEF0123456789ABCDEF\n", "01234567-89ab-cdef-0123-456789abcdef",
                             "01234567-89AB-CDEF-0123-456789ABCDEF\n"}) {
    SCOPED_TRACE(stored);
    TempDir dir;
    WriteFile(dir / "device_id", stored);
    SequentialGuidSource guids;
    const DeviceInfo info(DataFolder(dir.path()), guids, "1.0", "");
    EXPECT_EQ(info.UniqueId(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(ReadFile(dir / "device_id"), stored) << "not rewritten";
    EXPECT_FALSE(std::filesystem::exists(dir / "device_id.broken"));
  }
}

// A second damaged file, or a link in the file's place, never takes the name of an earlier copy.
TEST(DeviceInfoTest, EveryReplacedIdGetsItsOwnCopyAndALinkIsNotFollowed) {
  TempDir dir;
  // The link's target holds a well-formed id on purpose: if the link were followed, that id would
  // be accepted and the check below would fail.
  WriteFile(dir / "outside", "0123456789abcdef0123456789abcdef");
  WriteFile(dir / "device_id", "first");
  SequentialGuidSource guids;
  (void)DeviceInfo(DataFolder(dir.path()), guids, "1.0", "");
  // The first run has put a fresh id here. It must go before the link can take its name.
  std::filesystem::remove(dir / "device_id");
  std::filesystem::create_symlink(dir / "outside", dir / "device_id");
  const DeviceInfo linked(DataFolder(dir.path()), guids, "1.0", "");
  // The source is shared by both runs and gave 1 to the first, so 2 shows that the link led to a
  // second new id.
  EXPECT_EQ(linked.UniqueId(), "00000000000000000000000000000002") << "the link's target is not read";
  EXPECT_EQ(ReadFile(dir / "device_id.broken"), "first");
  // The link itself was moved, not a copy of its target. As "device_id.broken" was already taken,
  // it got the next free name, and a regular file now stands in its old place.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "device_id.broken-2"));
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "device_id"));
  EXPECT_EQ(ReadFile(dir / "outside"), "0123456789abcdef0123456789abcdef");
}

// A folder in the file's place cannot be read by anyone, root included.
TEST(DeviceInfoTest, AnUnreadableIdFileIsLeftAloneAndReported) {
  TempDir dir;
  std::filesystem::create_directory(dir / "device_id");
  SequentialGuidSource guids;
  const DeviceInfo info(DataFolder(dir.path()), guids, "1.0", "");
  // The object is still constructed; the trouble shows in its load status. Replacing the file here
  // could throw away an id that is merely unreadable for now.
  EXPECT_FALSE(info.loadStatus());
  EXPECT_NE(info.loadStatus().message().find("could not be read"), std::string::npos) << info.loadStatus().message();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "device_id"));
  // The one entry is the "device_id" folder itself, so neither a ".broken" copy nor a new id file
  // has appeared.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing kept aside or written";
}

TEST(DeviceInfoTest, ModelComesFromTheProductNameKeptShortAndPrintable) {
  TempDir dir;
  SequentialGuidSource guids;
  // Blanks at both ends are trimmed and the tab inside becomes a space.
  WriteFile(dir / "product_name", "  ThinkPad X1\tCarbon\n");
  EXPECT_EQ(DeviceInfo(DataFolder(dir.path()), guids, "1.0", dir / "product_name").Model(), "ThinkPad X1 Carbon");
  // 200 characters are cut to 64, which bounds the model name whatever the file holds.
  WriteFile(dir / "product_name", std::string(200, 'M'));
  EXPECT_EQ(DeviceInfo(DataFolder(dir.path()), guids, "1.0", dir / "product_name").Model(), std::string(64, 'M'));
  // With the control characters and line breaks gone nothing is left, so the default name is used,
  // as it is when the file does not exist.
  WriteFile(dir / "product_name", "\n\x01\n");
  EXPECT_EQ(DeviceInfo(DataFolder(dir.path()), guids, "1.0", dir / "product_name").Model(), "Linux PC");
}

}  // namespace
}  // namespace lumidell::platform
