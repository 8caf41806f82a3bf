// The player's tier from money spent and progress, its report to analytics, and what the
// classification does with a text that cannot answer every tier.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/services/player_classify_controller.h"
#include "platform/base/log.h"
#include "tests/core/core_fakes.h"

namespace lumidell {
namespace {

using testing::MapConfigTexts;
using testing::RecordingGameAnalytics;

// Seven tiers, each entry marked with its tier so a lookup shows which one it took.
std::string SevenTiers() {
  std::string settings;
  std::string conditions;
  // Tier 2 gets adsQuota 2 in one list and TimeCheck 2 in the other; the comma goes before each
  // entry but the first, which keeps the JSON valid.
  for (int tier = 0; tier < 7; ++tier) {
    const std::string t = std::to_string(tier);
    settings += (tier ? "," : "") + std::string(R"({"adsSettings":[{"adsName":"Ad_Coin","adsQuota":)") + t + "}]}";
    conditions += (tier ? "," : "") + std::string(R"({"Task_ID":"0_1_12","TimeCheck":)") + t + "}";
  }
  return R"({"moneyThreshold":[0.99,9.99,19.99],"TaskThresholds":["0_1_7","0_1_15","0_1_33"],)"
         R"("adsSettingsCollection":[)" +
         settings + R"(],"adsFullConditions":[)" + conditions + "]}";
}

// A classifier with its text already loaded. The player is read through a callback at each query,
// so a test changes player after construction and the next call sees it.
struct Rig {
  explicit Rig(std::optional<std::string> text = SevenTiers()) {
    if (text) texts.texts["Player_Classify_Data"] = *text;
    classify.LoadData();
  }
  MapConfigTexts texts;
  RecordingGameAnalytics analytics;
  GameData player;
  bool loaded = true;
  // Declared last because its initializer refers to the texts and the analytics, which must exist
  // by then.
  PlayerClassifyController classify{
      PlayerClassifyServices{texts, analytics, [this]() -> const GameData* { return loaded ? &player : nullptr; }}};
};

TEST(PlayerClassifyTest, TierTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float spent;
    std::vector<std::string> done;
    int tier;
  };
  const std::vector<std::string> all{"0_1_7", "0_1_15", "0_1_33"};
  // Spending comes first: reaching the first, second or third money threshold gives tier 4, 5 or
  // 6. Below the first, the furthest finished threshold task gives 1, 2 or 3, and none gives 0.
  // Amounts count by the cent, so 9.989999 is taken as 9.99 and gives 5, while 0.98 stays under
  // 0.99 and leaves the tasks to decide.
  const Case cases[] = {
      {"new player", 0, {}, 0},
      {"first progress task", 0, {"0_1_7"}, 1},
      {"first two progress tasks", 0, {"0_1_7", "0_1_15"}, 2},
      {"all three progress tasks", 0, all, 3},
      {"the furthest task decides alone", 0, {"0_1_33"}, 3},
      {"other tasks do not count", 0, {"0_1_8", "0_1_16"}, 0},
      {"just below the lowest spend", 0.98F, all, 3},
      {"the lowest spend exactly, whatever the tasks", 0.99F, all, 4},
      {"the lowest spend without tasks", 0.99F, {}, 4},
      {"three purchases of 0.33 add up to the lowest spend", 0.33F + 0.33F + 0.33F, {}, 4},
      {"a hair below a threshold in float is the same cent", 9.989999F, {}, 5},
      {"the second spend", 9.99F, {}, 5},
      {"the third spend exactly", 19.99F, {}, 6},
      {"far above", 5000.0F, {}, 6},
      {"not a number counts as nothing spent", nan, {"0_1_7"}, 1},
      {"a refund below zero", -3.0F, {"0_1_15"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.player.user_iap_value = c.spent;
    rig.player.DoneTasks = c.done;
    EXPECT_EQ(rig.classify.GetPlayerClassifyLevel(), c.tier);
  }
}

TEST(PlayerClassifyTest, ThresholdsComeFromTheText) {
  Rig rig(R"({"moneyThreshold":[5,50,500],"TaskThresholds":["1_1_1","1_1_2","1_1_3"]})");
  // 4.99 is under 5, so the tasks decide: 1_1_2 is second in this text's list and gives 2. 0_1_33
  // would give 3 with the default thresholds but is not listed here.
  rig.player.user_iap_value = 4.99F;
  rig.player.DoneTasks = {"0_1_33", "1_1_2"};
  EXPECT_EQ(rig.classify.GetPlayerClassifyLevel(), 2);
  // 50 meets the second threshold exactly and gives 5; the default amounts would make it 6.
  rig.player.user_iap_value = 50;
  EXPECT_EQ(rig.classify.GetPlayerClassifyLevel(), 5);
}

TEST(PlayerClassifyTest, OnlyAChangeOfTierIsReported) {
  Rig rig;
  // A new player in a fresh run is tier 0, which the run starts at: nothing to report.
  EXPECT_EQ(rig.classify.GetPlayerClassifyLevel(), 0);
  EXPECT_EQ(rig.analytics.Count("paying_type"), 0);

  rig.player.DoneTasks = {"0_1_7"};
  rig.classify.GetPlayerClassifyLevel();
  rig.classify.GetPlayerClassifyLevel();
  // The settings lookup works out the tier as well, so this is a third computation of tier 1 with
  // a single report.
  rig.classify.GetAdsSettings();
  EXPECT_EQ(rig.analytics.Count("paying_type"), 1) << "the same tier again is not reported";
  EXPECT_EQ(rig.analytics.Property("paying_type"), "1");

  rig.player.user_iap_value = 19.99F;
  EXPECT_EQ(rig.classify.GetAdsFullCondition().TimeCheck, 6) << "the lookup computes and reports the tier";
  EXPECT_EQ(rig.analytics.Property("paying_type"), "6");

  rig.loaded = false;  // a reload under way: no player, so nothing spent and nothing done
  EXPECT_EQ(rig.classify.GetPlayerClassifyLevel(), 0);
  EXPECT_EQ(rig.analytics.Property("paying_type"), "0") << "falling back to 0 is a change too";
  // The three reports are 1, 6 and 0; the tier 0 at the start is not among them.
  EXPECT_EQ(rig.analytics.Count("paying_type"), 3);
}

TEST(PlayerClassifyTest, EachTierTakesItsOwnEntries) {
  Rig rig;
  const std::vector<std::string> all{"0_1_7", "0_1_15", "0_1_33"};
  // The index of a player is the tier expected for it; 1, 10 and 20 lie just above the three money
  // thresholds.
  const struct {
    float spent;
    std::vector<std::string> done;
  } players[] = {{0, {}}, {0, {"0_1_7"}}, {0, {"0_1_7", "0_1_15"}}, {0, all}, {1, {}}, {10, {}}, {20, {}}};
  for (int tier = 0; tier < 7; ++tier) {
    SCOPED_TRACE(tier);
    rig.player.user_iap_value = players[tier].spent;
    rig.player.DoneTasks = players[tier].done;
    const AdsSettings settings = rig.classify.GetAdsSettings();
    ASSERT_EQ(settings.adsSettings.size(), 1u);
    EXPECT_EQ(settings.adsSettings[0].adsQuota, tier);
    EXPECT_EQ(settings.adsSettings[0].adsCooldown, 1800) << "an absent key keeps its default";
    EXPECT_EQ(rig.classify.GetAdsFullCondition().TimeCheck, tier);
  }
}

TEST(PlayerClassifyTest, TextsThatCannotAnswerEveryTierFallBackToTheDefaults) {
  const PlayerClassifyData defaults;
  // An empty logged list means that nothing at all may be logged. perTierListsKept tells whether
  // the two lists with one entry per tier survive the load.
  struct Case {
    const char* name;
    std::optional<std::string> text;
    std::vector<std::string> logged;  // fragments
    bool perTierListsKept;
  };
  // A list one entry short is dropped whole: in "six tiers" even the sixth entry, with its quota
  // of 9, is not used for tier 5. Short thresholds are replaced on their own and leave complete
  // lists in place.
  const Case cases[] = {
      {"complete", SevenTiers(), {}, true},
      {"no text", std::nullopt, {"Cannot get the configuration text Player_Classify_Data"}, false},
      {"not JSON", "{\"moneyThreshold\":[1,", {"Cannot read the configuration text Player_Classify_Data"}, false},
      {"a wrong type", R"({"moneyThreshold":"cheap"})", {"Cannot read the configuration text"}, false},
      {"absent lists",
       "{}",
       {"adsSettingsCollection has 0 entries, needs one per tier 0 to 6",
        "adsFullConditions has 0 entries, needs one per tier 0 to 6"},
       false},
      {"six tiers",
       R"({"adsSettingsCollection":[{},{},{},{},{},{"adsSettings":[{"adsQuota":9}]}],)"
       R"("adsFullConditions":[{},{},{},{},{},{}]})",
       {"adsSettingsCollection has 6 entries", "adsFullConditions has 6 entries"},
       false},
      {"short thresholds",
       R"({"moneyThreshold":[0.5],"TaskThresholds":[],"adsSettingsCollection":[{},{},{},{},{},{},{}],)"
       R"("adsFullConditions":[{},{},{},{},{},{},{}]})",
       {"moneyThreshold has 1 entries, needs 3; the default thresholds are used",
        "TaskThresholds has 0 entries, needs 3; the default thresholds are used"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::LogCapture log;
    // Loading happens in the constructor, so the log capture has to exist before the rig.
    Rig rig(c.text);
    for (const std::string& fragment : c.logged) EXPECT_TRUE(log.ContainsFragment(fragment)) << fragment;
    if (c.logged.empty()) {
      EXPECT_TRUE(log.Lines().empty());
    }

    const PlayerClassifyData& data = rig.classify.playerClassifyData();
    if (c.perTierListsKept) {
      EXPECT_EQ(data.adsSettingsCollection.size(), 7u);
    } else {
      EXPECT_TRUE(data.adsSettingsCollection.empty());
      EXPECT_TRUE(data.adsFullConditions.empty());
    }
    if (std::string(c.name) != "complete") {
      EXPECT_EQ(data.moneyThreshold, defaults.moneyThreshold);
      EXPECT_EQ(data.TaskThresholds, defaults.TaskThresholds);
    }
    // Every tier answers, from the defaults where the text has nothing for it.
    for (float spent : {0.0F, 0.99F, 9.99F, 19.99F}) {
      rig.player.user_iap_value = spent;
      rig.player.DoneTasks = {"0_1_33"};
      const int tier = rig.classify.GetPlayerClassifyLevel();
      // Nothing spent leaves task 0_1_33 to give 3. Otherwise each comparison that holds adds one:
      // 0.99 gives 4, 9.99 gives 4 + 1 and 19.99 gives 4 + 1 + 1.
      EXPECT_EQ(tier, spent == 0 ? 3 : 4 + (spent > 1) + (spent > 10));
      // With the lists gone, a tier must still get an answer: empty settings and a condition
      // without a task, not a read past the end.
      if (!c.perTierListsKept) {
        EXPECT_TRUE(rig.classify.GetAdsSettings().adsSettings.empty());
        EXPECT_FALSE(rig.classify.GetAdsFullCondition().Task_ID.has_value()) << "no interstitial condition";
      }
    }
  }
}

}  // namespace
}  // namespace lumidell
