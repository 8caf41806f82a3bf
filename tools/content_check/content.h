#pragma once
// Every packaged text of the main game, read with the game's readers, plus the lookups the
// checks share. A text that could not be read is absent from `loaded`; the checks that need it
// then stay quiet, since the reading problem has already been reported.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/data/deco_ids.h"
#include "core/data/double_bubble_config.h"
#include "core/data/game_task.h"
#include "core/data/house_data.h"
#include "core/data/ingame_item_data.h"
#include "core/data/init_item_ids.h"
#include "core/data/item_data_base.h"
#include "core/data/item_id.h"
#include "core/data/key_value.h"
#include "core/data/packs.h"
#include "core/data/player_level_data.h"
#include "core/data/shop_item_config.h"
#include "core/data/version_app.h"
#include "tools/content_check/config_records.h"
#include "tools/content_check/problems.h"

namespace lumidell::content_check {

// The text names, as the game asks for them.
namespace text {
inline constexpr const char* kVersion = "version_data";
inline constexpr const char* kInfoMaxLevel = "Info_Max_Level";
inline constexpr const char* kItems = "Item_Data";
inline constexpr const char* kTasks = "Task_Data";
inline constexpr const char* kBuySlot = "Buy_Slot";
inline constexpr const char* kLevels = "Level_Data";
inline constexpr const char* kBubble = "Double_Bubble_Config";
inline constexpr const char* kShop = "Shop_Item_Config";
inline constexpr const char* kIapConfig = "IAP_Config";
inline constexpr const char* kIapPacks = "iap_packs";
inline constexpr const char* kClassify = "Player_Classify_Data";
inline constexpr const char* kFirstBoard = "First_Board_Data";
inline constexpr const char* kFirstDrops = "First_Drops_Data";
inline constexpr const char* kDecorate = "DecorateConfig";
inline constexpr const char* kBundleVersions = "VersionsAssetBundle";
inline constexpr const char* kIcons = "icons";
inline constexpr const char* kLanguage = "Languages/en";
}  // namespace text

struct Icon {
  std::string emoji;
  std::string tint;
};

// An item id split into its three numbers. The ids are read with the game's own parsers
// (ParseItemId, ParseRoomId, ParseFurnitureId, ParseTaskFurnitureId), so the checker refuses
// exactly what the game refuses.
using ItemKey = ItemIdParts;
// The bundle of a room: "room_<house>_<room>"; "" for an id without the room form.
std::string RoomBundle(const std::string& roomId);
// The text or "" for null.
inline const std::string& Str(const std::optional<std::string>& s) {
  static const std::string kEmpty;
  return s ? *s : kEmpty;
}

struct Content {
  std::set<std::string> loaded;  // names of the texts that were read

  VersionApp version;
  std::vector<KeyValueMaxLevel> infoMaxLevel;
  std::vector<std::shared_ptr<ItemDataBase>> items;
  std::vector<std::shared_ptr<GameTask>> tasks;
  std::vector<int> buySlot;
  std::vector<PlayerLevelData> levels;
  DoubleBubbleConfig bubble;
  std::vector<ShopItemConfig> shop;
  Packs iapConfig;
  Packs iapPacks;
  PlayerClassifyData classify;
  std::vector<ItemRef> firstBoard;
  std::vector<InitItemIDs> firstDrops;
  std::vector<std::shared_ptr<HouseData>> houses;  // no null houses, rooms or slots
  VersionDataCollection bundleVersions;
  std::map<std::string, Icon> icons;
  std::map<std::string, std::string> language;  // key -> text
  // The other languages' tables by name ("Languages/fr"), key -> text.
  std::map<std::string, std::map<std::string, std::string>> translations;
  // Chains of the event item texts, with the text that defines each.
  std::map<int, std::string> eventChains;

  bool Has(const char* name) const { return loaded.count(name) != 0; }

  // First row with the id, as the game's lookups take it; null when none.
  const ItemDataBase* Item(const std::string& id) const;
  const GameTask* Task(const std::string& id) const;
  // Items of one chain by level; the chains in ascending order.
  const std::map<int, std::map<int, const ItemDataBase*>>& Chains() const { return chains_; }
  // Configured rooms by room id, and slots by slot id (with their room id).
  const DecoRoomData* Room(const std::string& roomId) const;
  bool HasSlot(const std::string& slotId) const { return slotRoom_.count(slotId) != 0; }
  const std::map<std::string, std::string>& SlotRooms() const { return slotRoom_; }

  // Fills the lookups; called once the texts are read.
  void Index();

 private:
  std::map<std::string, const ItemDataBase*> itemById_;
  std::map<std::string, const GameTask*> taskById_;
  std::map<int, std::map<int, const ItemDataBase*>> chains_;
  std::map<std::string, const DecoRoomData*> roomById_;
  std::map<std::string, std::string> slotRoom_;
};

// Reads every text from the resources folder; reading problems go to `problems`.
Content LoadContent(const std::filesystem::path& dir, Problems& problems);

}  // namespace lumidell::content_check
