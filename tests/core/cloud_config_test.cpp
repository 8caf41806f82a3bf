// The configuration getters (remote value or packaged text), the analytics gateway's names and
// the task number of analytics reports.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ports/bundle_manager.h"
#include "core/ports/cloud_sign_in.h"
#include "core/services/cloud_service_controller.h"
#include "platform/base/asset_store.h"
#include "platform/base/memory_preferences.h"

namespace lumidell {
namespace {

// Values come straight from the map, with no fetch or activation first, and the fetch callback is
// not called. A key stored with an empty text returns that empty text, not nullopt, so a test can
// tell "empty" from "missing".
class MapRemoteConfig final : public IRemoteConfig {
 public:
  void FetchAsync(double, std::function<void(const FetchResult&)>) override {}
  void ActivateAsync() override {}
  std::optional<std::string> GetString(std::string_view key) const override {
    auto it = values.find(std::string(key));
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> values;
};

// Every path is an asset whose text names it.
class NamingAssets final : public platform::IAssetSource {
 public:
  // The answer repeats the path, so an expectation sees which asset was asked for. Loading cannot
  // fail here, so an error a test receives comes from the controller itself.
  platform::Result<std::string> LoadText(std::string_view path) const override {
    return "packaged:" + std::string(path);
  }
  platform::Result<std::string> LoadBytes(std::string_view path) const override { return LoadText(path); }
};

class NoDependencies final : public ICloudDependencies {
 public:
  // The callback is dropped, so the getters and reports below have to work without a dependency
  // check ever finishing.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)>) override {}
};

class NoBundles final : public IBundleManager {
 public:
  void StartPrepareBundle() override {}
  bool HasPredownload(std::string_view) const override { return false; }
};

// One shape for both kinds of report: an event leaves property empty, a user property leaves
// parameters empty. Sharing one list keeps their order relative to each other.
struct Logged {
  std::string name;
  AnalyticsParameters parameters;
  std::string property;
  bool operator==(const Logged&) const = default;
};

class RecordingAnalytics final : public IAnalytics {
 public:
  void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override {
    logged.push_back({std::string(name), parameters, ""});
  }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    logged.push_back({std::string(name), {}, std::string(value)});
  }
  std::vector<Logged> logged;
};

class CloudConfigTest : public ::testing::Test {
 protected:
  // Controllers made here share the fixture's remote values, preferences and assets, so one with
  // test mode and one without can be asked about the same state.
  std::unique_ptr<CloudServiceController> Make(bool testMode) {
    return std::make_unique<CloudServiceController>(
        CloudServiceServices{remote, dependencies, signIn, analytics, bundles, assets, preferences}, testMode);
  }

  MapRemoteConfig remote;
  NoDependencies dependencies;
  NoCloudSignIn signIn;
  RecordingAnalytics analytics;
  NoBundles bundles;
  NamingAssets assets;
  platform::MemoryPreferences preferences;
};

using Getter = std::function<platform::Result<std::string>(CloudServiceController&)>;

// The remote key and the packaged path are separate because event data lies in folders: the key
// EV1_Task_Data belongs to the asset Event/EV1_Task_Data.
struct GetterCase {
  const char* remoteKey;
  const char* packagedPath;
  Getter get;
};

TEST_F(CloudConfigTest, RemoteValuesOnlyInTestModeAndOnlyWhenNotEmpty) {
  using C = CloudServiceController;
  // Getters with an argument build the event number into the name: 12 gives EV12_Level_Data. The
  // season getters take none, and their names carry the fixed prefix SSEV100.
  const GetterCase cases[] = {
      {"version_data", "version_data", [](C& c) { return c.GetVersionApp(); }},
      {"Info_Max_Level", "Info_Max_Level", [](C& c) { return c.GetInfoMaxLevel(); }},
      {"Item_Data", "Item_Data", [](C& c) { return c.GetItemData(); }},
      {"Task_Data", "Task_Data", [](C& c) { return c.GetTaskData(); }},
      {"Level_Data", "Level_Data", [](C& c) { return c.GetLevelData(); }},
      {"Double_Bubble_Config", "Double_Bubble_Config", [](C& c) { return c.GetDoubleBubbleConfig(); }},
      {"Shop_Item_Config", "Shop_Item_Config", [](C& c) { return c.GetShopItemConfig(); }},
      {"IAP_Config", "IAP_Config", [](C& c) { return c.GetIAPPacksData(); }},
      {"Player_Classify_Data", "Player_Classify_Data", [](C& c) { return c.GetPlayerClassifyData(); }},
      {"First_Drops_Data", "First_Drops_Data", [](C& c) { return c.GetFirstDropsData(); }},
      {"First_Board_Data", "First_Board_Data", [](C& c) { return c.GetFirstBoardData(); }},
      {"DecorateConfig", "DecorateConfig", [](C& c) { return c.GetDecorateConfig(); }},
      {"EV1_Item_Data", "Event/EV1_Item_Data", [](C& c) { return c.GetEventItemDataDefault(1); }},
      {"EV1_Item_Type_8_Data", "Event/EV1_Item_Type_8_Data", [](C& c) { return c.GetEventItemType8Config(1); }},
      {"EV1_Task_Data", "Event/EV1_Task_Data", [](C& c) { return c.GetEventTaskData(1); }},
      {"EV12_Level_Data", "Event/EV12_Level_Data", [](C& c) { return c.GetEventPlayerLevelData(12); }},
      {"EV1_First_Board_Data", "Event/EV1_First_Board_Data", [](C& c) { return c.GetFirstBoardDataDefault(1); }},
      {"EV1_First_Drop_Data", "Event/EV1_First_Drop_Data", [](C& c) { return c.GetEventFirstDropDataDefault(1); }},
      {"SSEV100_Item_Data", "SeasonEvent/SSEV100_Item_Data", [](C& c) { return c.GetSSEventItemDataDefault(); }},
      {"SSEV100_Item_Type_8_Data", "SeasonEvent/SSEV100_Item_Type_8_Data",
       [](C& c) { return c.GetSSEventItemType8Config(); }},
      {"SSEV100_Task_Data", "SeasonEvent/SSEV100_Task_Data", [](C& c) { return c.GetSSEventTaskData(); }},
      {"SSEV100_Level_Data", "SeasonEvent/SSEV100_Level_Data", [](C& c) { return c.GetSSEventPlayerLevelData(); }},
      {"SSEV100_First_Board_Data", "SeasonEvent/SSEV100_First_Board_Data",
       [](C& c) { return c.GetSSFirstBoardDataDefault(); }},
      {"SSEV100_First_Drop_Data", "SeasonEvent/SSEV100_First_Drop_Data",
       [](C& c) { return c.GetSSEventFirstDropDataDefault(); }},
      {"SSEV100_BPLevel_Data", "SeasonEvent/BattlePass/SSEV100_BPLevel_Data",
       [](C& c) { return c.GetBattlePassLevelsData(); }},
      {"SSEV100_BPElements_Data", "SeasonEvent/BattlePass/SSEV100_BPElements_Data",
       [](C& c) { return c.GetBattlePassElementsData(); }},
  };
  // Both controllers exist before any remote value is set, so a getter has to look the value up
  // when it is called, not when it is built.
  auto off = Make(false);
  auto on = Make(true);
  for (const GetterCase& c : cases) {
    SCOPED_TRACE(c.remoteKey);
    const std::string packaged = std::string("packaged:") + c.packagedPath;
    // The values of the row before must go, or the first check would not start from a missing key.
    remote.values.clear();
    EXPECT_EQ(*c.get(*on), packaged) << "no remote value";
    remote.values[c.remoteKey] = "";
    EXPECT_EQ(*c.get(*on), packaged) << "an empty remote value";
    remote.values[c.remoteKey] = "remote";
    EXPECT_EQ(*c.get(*on), "remote");
    // The remote value is still set at this point, so the packaged text shows that the switch
    // decides and not a lack of data.
    EXPECT_EQ(*c.get(*off), packaged) << "the test switch is off";
  }
}

TEST_F(CloudConfigTest, TextsByKeyAndTheBundleVersions) {
  auto on = Make(true);
  remote.values = {{"Task_Data", "remote tasks"}, {"Buy_Slot", "remote prices"}};
  EXPECT_EQ(*on->GetText("Task_Data"), "remote tasks");
  EXPECT_EQ(*on->GetText("Buy_Slot"), "packaged:Buy_Slot") << "packaged only, whatever the remote holds";
  // The asset source in use answers any path, so it is GetText that turns down a name leading out
  // of the folder.
  EXPECT_FALSE(on->GetText("../prefs").ok());

  // The remote "BundleVersion", then in test mode the preference, then the packaged text.
  auto off = Make(false);
  // The preference is written after both controllers were made and still counts. With test mode
  // off, neither it nor the remote value set further down replaces the packaged text.
  preferences.SetString("VersionsAssetBundle", "from the preference");
  EXPECT_EQ(*off->GetDefaultBundleVersion(), "packaged:VersionsAssetBundle");
  EXPECT_EQ(*on->GetDefaultBundleVersion(), "from the preference");
  remote.values["BundleVersion"] = "remote versions";
  EXPECT_EQ(*on->GetDefaultBundleVersion(), "remote versions");
  EXPECT_EQ(*off->GetDefaultBundleVersion(), "packaged:VersionsAssetBundle");
}

TEST_F(CloudConfigTest, AnalyticsGoOutWithTheirExactNames) {
  auto cloud = Make(false);
  // Test mode is off, and the reports go out all the same.
  cloud->SpendGold("coin_spend_inventory", 5);
  cloud->EarnGem("task_reward", 12);
  cloud->EarnGold("shop_video", 50);
  cloud->SpendGem("speed_up", 3);
  cloud->FALogEvent("user_using_cheat_time");
  cloud->FASetEvent("ads_show", {{"source", std::string("Ad_Coin")}, {"count", std::int64_t{2}}});
  cloud->FASetUserProperty("days_played", "3");

  // Gold is reported under the name "coin", while gem keeps its own. The amount is a 64-bit
  // integer in the expected record, not text.
  auto currency = [](const char* event, const char* name, int value, const char* item) {
    return Logged{event,
                  {{"virtual_currency_name", std::string(name)},
                   {"value", std::int64_t{value}},
                   {"item_name", std::string(item)}},
                  ""};
  };
  const std::vector<Logged> expected{
      currency("spend_virtual_currency", "coin", 5, "coin_spend_inventory"),
      currency("earn_virtual_currency", "gem", 12, "task_reward"),
      currency("earn_virtual_currency", "coin", 50, "shop_video"),
      currency("spend_virtual_currency", "gem", 3, "speed_up"),
      {"user_using_cheat_time", {}, ""},
      {"ads_show", {{"source", std::string("Ad_Coin")}, {"count", std::int64_t{2}}}, ""},
      {"days_played", {}, "3"},
  };
  // Comparing the full list also catches a report sent twice, an extra one, or a changed order.
  EXPECT_EQ(analytics.logged, expected);
}

// The first two parts are joined and the third is filled up to three digits: 1_2_4 gives 1, 2,
// 004, so 12004. A first part of exactly "0" is dropped, so 0_1_9 gives 1009, while "00" stays and
// gives 001009. A third part that is empty or longer than three digits adds nothing, so 0_1_1234
// gives 1. A fourth part is ignored, and an empty id stays empty.
TEST(ConvertTaskID2NumberTest, TaskNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"0_1_9", "1009"}, {"0_1_15", "1015"}, {"0_1_123", "1123"},  {"1_2_4", "12004"}, {"00_1_9", "001009"},
      {"0_1_1234", "1"}, {"0_1_", "1"},      {"2_1_7_9", "21007"}, {"0_4", "4"},       {"", ""},
  };
  for (const auto& [id, number] : cases) {
    EXPECT_EQ(CloudServiceController::ConvertTaskID2Number(id), number) << id;
  }
}

}  // namespace
}  // namespace lumidell
