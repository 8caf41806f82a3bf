// The bundles the packer made at build time, read back through the game's own reader.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

#include "decoration/bundles/bundle_records.h"
#include "decoration/bundles/room_layout.h"
#include "platform/bundle/bundle_file.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

namespace fs = std::filesystem;

fs::path Resources() {
  // A variable that is set but empty counts as unset; the fallback is relative to the working
  // directory.
  if (const char* env = std::getenv("LUMIDELL_RESOURCES"); env != nullptr && *env != '\0') return env;
  return "resources";
}

nlohmann::json ReadJson(const std::string& name) {
  return nlohmann::json::parse(testkit::ReadFile(Resources() / name));
}

TEST(PackedBundlesTest, TheIconBundleHoldsAPictureForEveryItemAndRewardOfTheIconTable) {
  const auto file = platform::BundleFile::Load(Resources() / "AndroidBundle" / "iconitem");
  ASSERT_TRUE(file) << file.message();
  EXPECT_EQ(file->name(), "iconitem");
  int icons = 0;
  // The table needs a name of its own: items() refers to the json object, and a temporary would be
  // gone before the loop runs.
  const nlohmann::json table = ReadJson("icons.json");
  for (const auto& [key, value] : table.items()) {
    if (key.starts_with("CH")) continue;
    const platform::BundleEntry* entry = file->Find("icon_" + key, platform::BundleEntryKind::Sprite);
    EXPECT_NE(entry, nullptr) << key;
    ++icons;
  }
  // Guards against a nearly empty table, with which the loop would pass having checked next to
  // nothing.
  EXPECT_GT(icons, 100);
  EXPECT_NE(file->Find("icon_QuestionMask"), nullptr);
}

TEST(PackedBundlesTest, EveryRoomBundleHoldsItsLayoutAndEverySlotsPictures) {
  const auto avatars = platform::BundleFile::Load(Resources() / "AndroidBundle" / "roomavatar");
  ASSERT_TRUE(avatars) << avatars.message();
  const auto versions = VersionDataCollection::Parse(testkit::ReadFile(Resources() / "VersionsAssetBundle.json"));
  ASSERT_TRUE(versions);

  for (const auto& house : ReadJson("DecorateConfig.json")) {
    const int h = house["ID"].get<int>();
    EXPECT_NE(avatars->Find("CH" + std::to_string(h) + "_AVA"), nullptr);
    int r = 0;
    for (const auto& room : house["Rooms"]) {
      const std::string roomID = room["RoomID"].get<std::string>();
      // Bundles are named by the house's ID and the room's place in its list, counted from zero:
      // the first room of house 1 is room_1_0, and its layout entry is 1_0.
      const std::string name = "room_" + std::to_string(h) + "_" + std::to_string(r);
      SCOPED_TRACE(name);
      EXPECT_NE(avatars->Find(roomID + "_AVA"), nullptr);
      EXPECT_NE(avatars->Find(roomID + "_AVA_OFF"), nullptr);
      // A room without a download link ships among the built-in bundles; the others are read from
      // the download folder and must also be listed with a checksum.
      const bool builtIn = room["LinkDownloadAsset"] == "None";
      const fs::path path =
          builtIn ? Resources() / "AndroidBundle" / name : Resources() / "RoomBundles" / "Android" / name;
      const auto file = platform::BundleFile::Load(path);
      // A failed ASSERT ends the whole test, so the rooms after a broken one go unchecked in that
      // run.
      ASSERT_TRUE(file) << file.message();
      EXPECT_EQ(file->name(), name);

      const platform::BundleEntry* layoutEntry =
          file->Find(std::to_string(h) + "_" + std::to_string(r), platform::BundleEntryKind::Layout);
      ASSERT_NE(layoutEntry, nullptr);
      auto layout = RoomLayout::Parse(file->Bytes(*layoutEntry));
      ASSERT_TRUE(layout) << layout.message();
      EXPECT_EQ(layout->RoomID, roomID);
      EXPECT_NE(file->Find(layout->background, platform::BundleEntryKind::Sprite), nullptr);
      // Equal counts together with the lookup of each ID also catch a slot the configuration does
      // not know.
      ASSERT_EQ(layout->slots.size(), room["Furniture"].size());
      for (const auto& furniture : room["Furniture"]) {
        const std::string id = furniture["ID"].get<std::string>();
        EXPECT_NE(layout->FindSlot(id), nullptr) << id;
        // Each slot has four pictures, _0 to _3, and an icon for all but _0.
        for (const std::string suffix : {"_0", "_1", "_2", "_3", "_1_ICON", "_2_ICON", "_3_ICON"}) {
          EXPECT_NE(file->Find(id + suffix, platform::BundleEntryKind::Sprite), nullptr) << id + suffix;
        }
      }
      if (!builtIn) {
        // The versions text names every downloaded room with its file's checksum.
        bool listed = false;
        for (const VersionData& data : versions->bundles) {
          if (data.bundleName != name) continue;
          listed = true;
          // The checksum covers the file's whole contents, so repacking a room means updating the
          // versions text too.
          EXPECT_EQ(data.crc, platform::Crc32(testkit::ReadFile(path)));
        }
        EXPECT_TRUE(listed);
      }
      // Built-in rooms count as well, or the names of the rooms after them would shift.
      ++r;
    }
  }
}

}  // namespace
}  // namespace lumidell
