// The configuration texts by key: the remote value in test mode, else the packaged text.

#include <array>
#include <string>

#include "core/services/cloud_service_controller.h"
#include "core/services/default_bundle_versions.h"
#include "platform/base/asset_store.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"

namespace lumidell {
namespace {

// Builds the key that serves both as the remote key and, behind "Event/", as the packaged path:
// event 12 with "_Item_Data" gives "EV12_Item_Data". The ending has to bring its own leading
// underscore.
std::string EventKey(int EventID, std::string_view ending) {
  return "EV" + std::to_string(EventID) + std::string(ending);
}

// The underscore is part of this prefix, so the endings given to SeasonKey start without one,
// unlike those given to EventKey.
constexpr std::string_view kSeasonEvent = "SSEV100_";

// One row of the table that GetText searches. The table's size is written out by hand: too many
// rows fail to compile, and too few leave rows with an empty key, which an empty request would
// then match.
struct TextKey {
  std::string_view key;
  bool remote;  // may be overridden by a remote value of the same key
};

// The main game's texts, each packaged under its key.
constexpr std::array<TextKey, 16> kMainTexts{{
    {"version_data", true},
    {"Info_Max_Level", true},
    {"Item_Data", true},
    {"Task_Data", true},
    {"Level_Data", true},
    {"Double_Bubble_Config", true},
    {"Shop_Item_Config", true},
    {"IAP_Config", true},
    {"Player_Classify_Data", true},
    {"First_Drops_Data", true},
    {"First_Board_Data", true},
    {"DecorateConfig", true},
    {"Buy_Slot", false},
    {"EventSeasonConfig", false},
    {"iap_packs", false},
    {"VersionsAssetBundle", false},
}};

}  // namespace

// The common path of nearly all getters. Outside test mode the remote side is not even asked. In
// test mode a failed lookup or an empty value falls through to the packaged text, so a key missing
// remotely is no error, and the caller sees a failure only when the packaged text cannot be
// loaded.
platform::Result<std::string> CloudServiceController::GetConfig(std::string_view remoteKey,
                                                                std::string_view packagedPath) const {
  if (isTestMode) {
    if (auto remote = services_.remoteConfig.GetString(remoteKey); remote && !remote->empty()) return *remote;
  }
  return services_.assets.LoadText(packagedPath);
}

// Compares the key exactly, case included, with each row in turn. Rows marked remote take the same
// path as the named getters; the others go straight to the assets, even in test mode.
platform::Result<std::string> CloudServiceController::GetText(std::string_view key) {
  for (const TextKey& text : kMainTexts) {
    if (text.key != key) continue;
    if (!text.remote) return services_.assets.LoadText(key);
    return GetConfig(key, key);
  }
  // An unknown key is logged here as well as returned, so it shows up even if the caller drops the
  // error.
  std::string message = "no configuration text is called \"" + std::string(key) + "\"";
  platform::Log::Error(message);
  return platform::Error{std::move(message)};
}

// For the main texts the remote key and the packaged path are the same string. A key changed in
// one of these getters has to change in kMainTexts too, or GetText and the getter would read
// different texts.
platform::Result<std::string> CloudServiceController::GetVersionApp() const {
  return GetConfig("version_data", "version_data");
}
platform::Result<std::string> CloudServiceController::GetInfoMaxLevel() const {
  return GetConfig("Info_Max_Level", "Info_Max_Level");
}
platform::Result<std::string> CloudServiceController::GetItemData() const {
  return GetConfig("Item_Data", "Item_Data");
}
platform::Result<std::string> CloudServiceController::GetTaskData() const {
  return GetConfig("Task_Data", "Task_Data");
}
platform::Result<std::string> CloudServiceController::GetLevelData() const {
  return GetConfig("Level_Data", "Level_Data");
}
platform::Result<std::string> CloudServiceController::GetDoubleBubbleConfig() const {
  return GetConfig("Double_Bubble_Config", "Double_Bubble_Config");
}
platform::Result<std::string> CloudServiceController::GetShopItemConfig() const {
  return GetConfig("Shop_Item_Config", "Shop_Item_Config");
}
// Reads "IAP_Config", not the packaged-only text "iap_packs", which is reached through GetText.
platform::Result<std::string> CloudServiceController::GetIAPPacksData() const {
  return GetConfig("IAP_Config", "IAP_Config");
}
platform::Result<std::string> CloudServiceController::GetPlayerClassifyData() const {
  return GetConfig("Player_Classify_Data", "Player_Classify_Data");
}
// The main game's key says "Drops"; the event and season keys further down say "Drop". The
// spelling is part of the key, so the two are not interchangeable.
platform::Result<std::string> CloudServiceController::GetFirstDropsData() const {
  return GetConfig("First_Drops_Data", "First_Drops_Data");
}
platform::Result<std::string> CloudServiceController::GetFirstBoardData() const {
  return GetConfig("First_Board_Data", "First_Board_Data");
}
platform::Result<std::string> CloudServiceController::GetDecorateConfig() const {
  return GetConfig("DecorateConfig", "DecorateConfig");
}

// Does not use GetConfig, because the fallback is not one packaged file but a function that works
// with the preferences and the assets. The remote key "BundleVersion" also differs from the
// packaged key "VersionsAssetBundle".
platform::Result<std::string> CloudServiceController::GetDefaultBundleVersion() const {
  if (isTestMode) {
    if (auto remote = services_.remoteConfig.GetString("BundleVersion"); remote && !remote->empty()) return *remote;
  }
  return GetStringDefaultVersionsAssetBundle(isTestMode, services_.preferences, services_.assets);
}

// The event getters differ only in the ending. Event 12 asks for the remote key "EV12_Item_Data"
// and falls back to the packaged "Event/EV12_Item_Data". The number is not checked here, so an
// event without a packaged text comes back as the asset lookup's error.
platform::Result<std::string> CloudServiceController::GetEventItemDataDefault(int EventID) const {
  platform::Log::Info("GetEventItemDataDefault(int EventID) " + std::to_string(EventID));
  const std::string key = EventKey(EventID, "_Item_Data");
  return GetConfig(key, "Event/" + key);
}
platform::Result<std::string> CloudServiceController::GetEventItemType8Config(int EventID) const {
  const std::string key = EventKey(EventID, "_Item_Type_8_Data");
  return GetConfig(key, "Event/" + key);
}
platform::Result<std::string> CloudServiceController::GetEventTaskData(int EventID) const {
  const std::string key = EventKey(EventID, "_Task_Data");
  return GetConfig(key, "Event/" + key);
}
platform::Result<std::string> CloudServiceController::GetEventPlayerLevelData(int EventID) const {
  const std::string key = EventKey(EventID, "_Level_Data");
  return GetConfig(key, "Event/" + key);
}
// The plain GetFirstBoardData reads the main game's board; this one needs the event number and
// reads that event's own text.
platform::Result<std::string> CloudServiceController::GetFirstBoardDataDefault(int EventID) const {
  const std::string key = EventKey(EventID, "_First_Board_Data");
  return GetConfig(key, "Event/" + key);
}
platform::Result<std::string> CloudServiceController::GetEventFirstDropDataDefault(int EventID) const {
  const std::string key = EventKey(EventID, "_First_Drop_Data");
  return GetConfig(key, "Event/" + key);
}

namespace {
// Puts the fixed season prefix before the ending, so "Task_Data" becomes "SSEV100_Task_Data". No
// event number is taken: a different season means a different kSeasonEvent.
std::string SeasonKey(std::string_view ending) { return std::string(kSeasonEvent) + std::string(ending); }
}  // namespace

// The season getters work like the event ones but look under "SeasonEvent/", here for
// "SeasonEvent/SSEV100_Item_Data". The folder belongs to the packaged path only; the remote key
// goes without it.
platform::Result<std::string> CloudServiceController::GetSSEventItemDataDefault() const {
  return GetConfig(SeasonKey("Item_Data"), "SeasonEvent/" + SeasonKey("Item_Data"));
}
platform::Result<std::string> CloudServiceController::GetSSEventItemType8Config() const {
  return GetConfig(SeasonKey("Item_Type_8_Data"), "SeasonEvent/" + SeasonKey("Item_Type_8_Data"));
}
platform::Result<std::string> CloudServiceController::GetSSEventTaskData() const {
  return GetConfig(SeasonKey("Task_Data"), "SeasonEvent/" + SeasonKey("Task_Data"));
}
platform::Result<std::string> CloudServiceController::GetSSEventPlayerLevelData() const {
  return GetConfig(SeasonKey("Level_Data"), "SeasonEvent/" + SeasonKey("Level_Data"));
}
platform::Result<std::string> CloudServiceController::GetSSFirstBoardDataDefault() const {
  return GetConfig(SeasonKey("First_Board_Data"), "SeasonEvent/" + SeasonKey("First_Board_Data"));
}
platform::Result<std::string> CloudServiceController::GetSSEventFirstDropDataDefault() const {
  return GetConfig(SeasonKey("First_Drop_Data"), "SeasonEvent/" + SeasonKey("First_Drop_Data"));
}
// The two battle pass texts share the season prefix but lie one folder deeper, in
// "SeasonEvent/BattlePass/".
platform::Result<std::string> CloudServiceController::GetBattlePassLevelsData() const {
  return GetConfig(SeasonKey("BPLevel_Data"), "SeasonEvent/BattlePass/" + SeasonKey("BPLevel_Data"));
}
platform::Result<std::string> CloudServiceController::GetBattlePassElementsData() const {
  return GetConfig(SeasonKey("BPElements_Data"), "SeasonEvent/BattlePass/" + SeasonKey("BPElements_Data"));
}

}  // namespace lumidell
