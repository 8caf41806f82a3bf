/*
 * Answers questions about item chains by comparing the chain number with the game's constants: how
 * many levels its amount table has, what a level pays, and which group the chain belongs to. The
 * level count and the amounts come from the same five arrays, and amounts are read through one
 * range-checked helper. Separately, it hands out a constant list of text keys. Nothing here
 * changes at run time, so the calls need no particular order.
 */
#include "tools/content_check/game_rules.h"

namespace lumidell::content_check::rules {
namespace {

// Levels count from 1 and the array from 0, so level 1 reads table[0] and level N reads table[N -
// 1]. N is deduced from the array, so a table that gains a row needs no change here.
template <std::size_t N>
std::optional<int> At(const std::array<int, N>& table, int level) {
  // Has to come before the cast below: level 0 would become -1 and then a huge unsigned index.
  if (level < 1 || level > static_cast<int>(N)) return std::nullopt;
  return table[static_cast<std::size_t>(level - 1)];
}

// The array takes its length from its entries, so an added key reaches the callers of
// FixedTextKeys with no count to update. A forgotten comma would silently join two neighbouring
// literals into one key.
constexpr std::string_view kTextKeys[] = {
    // Item information bar, inventory, decoration and task rows.
    "txt_Recharge",
    "txt_Speed_Up",
    "txt_Unlock",
    "txt_Yes",
    "txt_finish",
    "txt_left",
    "txt_info_bubble",
    "txt_info_cowebb",
    "txt_info_cowebb_can_merge",
    "txt_info_can_drop",
    "txt_info_recharge",
    "txt_info_can_merge",
    "txt_info_cannot_merge",
    "txt_info_open_1_chest",
    "txt_inventory_no_slot",
    "txt_item_decor_not_unlock",
    "txt_need_internet",
    "txt_no_internet",
    "txt_Task_NewRoom_des",
    "txt_Task_NewRoom_Not_Enough_Level_des",
    "txt_Task_NewApartment_des",
    "txt_Task_NewApartment_Not_Enough_Level_des",
    "txt_unlock_event2",
    "txt_start_event_confirm",
    "txt_ev1_name",
    "txt_ev100_name",
    "videos_ads_Time_left",
    // Local reminders.
    "PushNotificationType_Noti_Piggy_Bank_title",
    "PushNotificationType_Noti_Piggy_Bank_des",
    "PushNotificationType_Energ_title",
    "PushNotificationType_Energ_des",
    "PushNotificationType_Noti_Night_title",
    "PushNotificationType_Noti_Night_des",
    "PushNotificationType_Noti_Morning_title",
    "PushNotificationType_Noti_Morning_des",
    "PushNotificationType_Noti_Noon_title",
    "PushNotificationType_Noti_Noon_des",
    "PushNotificationType_DailyLogin_title",
    "PushNotificationType_DailyLogin_des",
    "PushNotificationType_noti_D3_title",
    "PushNotificationType_noti_D3_des",
    "PushNotificationType_noti_D7_title",
    "PushNotificationType_noti_D7_des",
    "PushNotificationType_noti_D15_title",
    "PushNotificationType_noti_D15_des",
    "PushNotificationType_Next48hour_title",
    "PushNotificationType_Next48hour_des",
    // The main tutorial.
    "Tut0001_1",
    "Tut0001_2",
    "Tut0001_3",
    "Tut0002_1",
    "Tut0003_1",
    "Tut0004_1",
    "Tut0005_1",
    "Tut0006_1",
    "Tut0006_2",
    "Tut0006_3",
    "Tut0007_1",
    "Tut0007_2",
    "Tut0007_3",
    "Tut0007_1_1",
    "Tut0007_1_2",
    "Tut0007_1_3",
    "Tut0007_1_4",
    "Tut0007_1_5",
    "Tut0008_1",
    "Tut0009_1",
    "Tut0009_2",
    "Tut0010_1",
    "Tut0011_1",
    "Tut0011_2",
    "Tut0012_1",
    "Tut0012_2",
    "Tut0013_1",
    "Tut0014_1",
    "Tut0020_1",
    "Tut0020_2",
    "Event1_01",
    // The event tutorials.
    "Event_Gameplay_0001_1",
    "Event_Gameplay_0001_2",
    "Event_Gameplay_0002_1",
    "Event_Gameplay_0003_1",
    "Event_Gameplay_0004_1",
    "Event_Gameplay_0005_1",
    "Event_Gameplay_0005_2",
    "Event_Gameplay_0006_1",
    "Event_Gameplay_0007_1",
    "Event_Gameplay_0010",
    "Event_Gameplay_0011",
    "Event_Gameplay_0012",
    "Event_Gameplay_0013",
    "Event_Gameplay_0014",
    "Event_Gameplay_0015",
    "Event_Gameplay_0016",
    "Event_Gameplay_0017",
    "Event_Gameplay_0018",
    "SSEvent_Gameplay_0001_1",
    "SSEvent_Gameplay_0001_2",
    "SSEvent_Gameplay_0002_1",
    "SSEvent_Gameplay_0002_2",
    "SSEvent_Gameplay_0002_3",
    "SSEvent_Gameplay_0003_1",
    "SSEvent_Gameplay_0004_1",
    "SSEvent_Gameplay_0004_2",
    "SSEvent_Gameplay_0005_1",
};

}  // namespace

// The result is also the highest level for which TableAmount has a value. A chain that gains a
// table needs a case in both switches, or the two disagree.
int TableLevels(int chain) {
  switch (chain) {
    case kCoinChain: return static_cast<int>(kGoldItem.size());
    case kEnergyChain: return static_cast<int>(kEnergyItem.size());
    case kTimeSkipChain: return static_cast<int>(kTimeSkipItem.size());
    case kGemChain: return static_cast<int>(kGemItem.size());
    case kExpChain: return static_cast<int>(kExpItem.size());
    default: return 0;
  }
}

// Empty both for a chain without a table and for a level outside the table; TableLevels tells the
// two apart.
std::optional<int> TableAmount(int chain, int level) {
  switch (chain) {
    case kCoinChain: return At(kGoldItem, level);
    case kEnergyChain: return At(kEnergyItem, level);
    case kTimeSkipChain: return At(kTimeSkipItem, level);
    case kGemChain: return At(kGemItem, level);
    case kExpChain: return At(kExpItem, level);
    default: return std::nullopt;
  }
}

// The time skip has an amount table too but is left out, so having a table does not make a chain a
// currency.
bool IsCurrencyChain(int chain) {
  return chain == kCoinChain || chain == kEnergyChain || chain == kGemChain || chain == kExpChain;
}

// Builds on IsCurrencyChain, so a chain added there becomes shared as well.
bool IsSharedChain(int chain) { return IsCurrencyChain(chain) || chain == kTimeSkipChain; }

// The span views the static array without copying it, so it stays valid for the whole run.
std::span<const std::string_view> FixedTextKeys() { return kTextKeys; }

}  // namespace lumidell::content_check::rules
