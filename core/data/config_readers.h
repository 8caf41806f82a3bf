#pragma once
// Reading the configuration texts into their records, each with the reader its text takes and
// into the table it belongs to. A table that a text "replaces" is only replaced when the whole
// text reads; one that a text "appends to" gets nothing on a failure. Failures are logged and
// returned.

#include <memory>
#include <string_view>
#include <vector>

#include "core/data/double_bubble_config.h"
#include "core/data/game_task.h"
#include "core/data/ingame_item_data.h"
#include "core/data/init_item_ids.h"
#include "core/data/item_data_base.h"
#include "core/data/key_value.h"
#include "core/data/packs.h"
#include "core/data/player_level_data.h"
#include "core/data/shop_item_config.h"
#include "core/data/version_app.h"
#include "platform/base/result.h"

namespace lumidell {

// The keys the texts are packaged and overridden under.
namespace ConfigKey {
inline constexpr std::string_view kVersionData = "version_data";
inline constexpr std::string_view kInfoMaxLevel = "Info_Max_Level";
inline constexpr std::string_view kItemData = "Item_Data";
inline constexpr std::string_view kTaskData = "Task_Data";
inline constexpr std::string_view kBuySlot = "Buy_Slot";
inline constexpr std::string_view kLevelData = "Level_Data";
inline constexpr std::string_view kDoubleBubbleConfig = "Double_Bubble_Config";
inline constexpr std::string_view kShopItemConfig = "Shop_Item_Config";
inline constexpr std::string_view kIapConfig = "IAP_Config";
inline constexpr std::string_view kPlayerClassifyData = "Player_Classify_Data";
inline constexpr std::string_view kFirstBoardData = "First_Board_Data";
inline constexpr std::string_view kFirstDropsData = "First_Drops_Data";
}  // namespace ConfigKey

// The engine reader (exact keys only); replaces `version`.
platform::Status ReadVersionData(std::string_view text, VersionApp& version);
// The full reader; rows are appended.
platform::Status ReadInfoMaxLevel(std::string_view text, std::vector<KeyValueMaxLevel>& rows);
platform::Status ReadItemData(std::string_view text, std::vector<std::shared_ptr<ItemDataBase>>& rows);
platform::Status ReadTaskData(std::string_view text, std::vector<std::shared_ptr<GameTask>>& rows);
// The full reader; the result replaces the table.
platform::Status ReadBuySlot(std::string_view text, std::vector<int>& prices);
platform::Status ReadLevelData(std::string_view text, std::vector<PlayerLevelData>& rows);
platform::Status ReadDoubleBubbleConfig(std::string_view text, DoubleBubbleConfig& config);
platform::Status ReadShopItemConfig(std::string_view text, std::vector<ShopItemConfig>& rows);
platform::Status ReadIapConfig(std::string_view text, Packs& packs);
// Read when a new player is made. The board's records come without identities; each is given a
// fresh InstanceID (and null rows are dropped).
platform::Status ReadFirstBoardData(std::string_view text, std::vector<ItemRef>& board, platform::IGuidSource& guids);
platform::Status ReadFirstDropsData(std::string_view text, std::vector<InitItemIDs>& rows);

}  // namespace lumidell
