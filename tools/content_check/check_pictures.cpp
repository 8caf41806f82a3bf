// Every item, furniture style and room has its picture in the bundles the packer made: the item
// icons in "iconitem", the room and house avatars in "roomavatar", and in each room's bundle its
// backdrop, its layout with every slot, and each slot's empty place, styles and style icons.

#include <optional>
#include <set>

#include "platform/bundle/bundle_file.h"
#include "platform/json/json_value.h"
#include "tools/content_check/checks.h"

namespace lumidell::content_check {
namespace {

constexpr const char* kBundles = "bundles";
using platform::BundleEntryKind;
using platform::BundleFile;

// A bundle that cannot be read gives one problem here and nullopt. Callers then skip its contents,
// so the report is not flooded with a line for every picture inside.
std::optional<BundleFile> Open(const std::filesystem::path& path, const std::string& name, Problems& problems) {
  auto bundle = BundleFile::Load(path);
  if (!bundle) {
    problems.Add(kBundles, name, "cannot be read (" + bundle.message() + "); the bundle packer makes it at build time");
    return std::nullopt;
  }
  return std::move(bundle).value();
}

// The problem is filed under of, the item, slot or room that needs the picture, and the message
// names the bundle that lacks it.
void NeedSprite(const BundleFile& bundle, const std::string& bundleName, const std::string& sprite,
                const std::string& of, Problems& problems) {
  if (!bundle.Find(sprite, BundleEntryKind::Sprite)) {
    problems.Add(kBundles, of, bundleName + " has no picture \"" + sprite + "\"");
  }
}

void CheckRoomBundle(const std::filesystem::path& dir, const DecoRoomData& room, Problems& problems) {
  const std::string& roomId = Str(room.RoomID);
  const std::string name = RoomBundle(roomId);
  const auto parts = ParseRoomId(roomId);
  // A room id that does not parse gives no bundle name to open, so the room is passed over without
  // a problem from this check.
  if (name.empty() || !parts) return;
  // This one room is looked for beside the shared bundles; all others are under
  // RoomBundles/Android.
  const bool builtIn = roomId == "CH0_ROOM0";
  const auto bundle = Open(dir / (builtIn ? "AndroidBundle" : "RoomBundles/Android") / name, name, problems);
  if (!bundle) return;
  // House 1, room 2 gives the layout "1_2" and the backdrop "1_2_BG".
  const std::string layoutName = std::to_string(parts->house) + "_" + std::to_string(parts->room);
  NeedSprite(*bundle, name, layoutName + "_BG", roomId, problems);
  std::set<std::string> laidOut;
  if (const auto* entry = bundle->Find(layoutName, BundleEntryKind::Layout)) {
    // The last argument turns exceptions off: broken JSON gives a discarded value, which is not an
    // object. laidOut then stays empty and every slot is reported as not placed.
    const nlohmann::json layout = nlohmann::json::parse(bundle->Bytes(*entry), nullptr, false);
    if (layout.is_object() && layout.contains("slots") && layout["slots"].is_array()) {
      for (const auto& slot : layout["slots"]) {
        if (slot.is_object() && slot.contains("ID") && slot["ID"].is_string())
          laidOut.insert(slot["ID"].get<std::string>());
      }
    }
  } else {
    problems.Add(kBundles, roomId, name + " has no layout \"" + layoutName + "\"");
  }
  for (const auto& slot : room.Furniture) {
    const std::string& id = Str(slot->ID);
    // Checked apart from the pictures: a slot may have all its sprites and still be absent from
    // the layout.
    if (!laidOut.count(id)) problems.Add(kBundles, id, name + " does not place the slot in its layout");
    NeedSprite(*bundle, name, id + "_0", id, problems);
    // The same style names as the icon ids in NeededIcons, so a change in the number of styles
    // must be made in both places.
    for (int style = 1; style <= 3; ++style) {
      const std::string look = id + "_" + std::to_string(style);
      NeedSprite(*bundle, name, look, id, problems);
      NeedSprite(*bundle, name, look + "_ICON", id, problems);
    }
  }
}

}  // namespace

// The two parts depend on different tables. Item icons need the item table; avatars and room
// bundles need the decoration table.
void CheckPictures(const Content& content, const std::filesystem::path& dir, Problems& problems) {
  if (content.Has(text::kItems)) {
    if (const auto icons = Open(dir / "AndroidBundle/iconitem", "iconitem", problems)) {
      for (const auto& item : content.items) {
        const std::string& icon = Str(item->IconID);
        // The sprite is "icon_" plus the IconID, or plus the item's own id when IconID is empty.
        NeedSprite(*icons, "iconitem", "icon_" + (icon.empty() ? Str(item->ID) : icon), Str(item->ID), problems);
      }
      // Pictures that no item row names, so the loop above cannot ask for them.
      for (const char* sprite :
           {"icon_QuestionMask", "icon_status_carton_1", "icon_status_carton_2", "icon_status_carton_3"}) {
        NeedSprite(*icons, "iconitem", sprite, "the board", problems);
      }
    }
  }
  if (!content.Has(text::kDecorate)) return;
  // Opened once for all houses. If it fails, only the avatar checks drop out; each room's own
  // bundle is still examined below.
  const auto avatars = Open(dir / "AndroidBundle/roomavatar", "roomavatar", problems);
  for (const auto& house : content.houses) {
    const std::string houseId = DecoIds::House(house->ID);
    if (avatars) NeedSprite(*avatars, "roomavatar", houseId + "_AVA", houseId, problems);
    for (const auto& room : house->Rooms) {
      const std::string& roomId = Str(room->RoomID);
      if (avatars) {
        NeedSprite(*avatars, "roomavatar", roomId + "_AVA", roomId, problems);
        NeedSprite(*avatars, "roomavatar", roomId + "_AVA_OFF", roomId, problems);
      }
      CheckRoomBundle(dir, *room, problems);
    }
  }
}

}  // namespace lumidell::content_check
