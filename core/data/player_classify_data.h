#pragma once
// The player classification's configuration ("Player_Classify_Data"): the spending and progress
// thresholds that sort players into tiers 0 to 6, and per tier the advertising settings and the
// interstitial condition. Read with the engine reader, so an absent key keeps the default below
// and an array replaces the default list.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumidell {

// One rewarded-video placement's daily quota and cooldown. A placement the tier's list does not
// name uses a new one of these.
struct AdsSetting {
  std::string adsName = "default";
  int adsQuota = 1;
  int adsCooldown = 1800;  // seconds

  template <class V>
  void Fields(V& v) {
    v("adsName", adsName);
    v("adsQuota", adsQuota);
    v("adsCooldown", adsCooldown);
  }
};

// The placement settings of one tier.
struct AdsSettings {
  std::vector<AdsSetting> adsSettings;

  template <class V>
  void Fields(V& v) {
    v("adsSettings", adsSettings);
  }
};

// When interstitials may show for one tier: once `Task_ID` is done, each kind of trigger skipped
// its count of times between two, and at least `TimeCheck` seconds apart. Without a task none
// shows.
struct AdsFullCondition {
  std::optional<std::string> Task_ID;
  int ToMergeCount = 0;
  int ShopQuitCount = 0;
  int RoomSwitchCount = 0;
  int DecorCount = 0;
  int TimeCheck = 0;

  template <class V>
  void Fields(V& v) {
    v("Task_ID", Task_ID);
    v("ToMergeCount", ToMergeCount);
    v("ShopQuitCount", ShopQuitCount);
    v("RoomSwitchCount", RoomSwitchCount);
    v("DecorCount", DecorCount);
    v("TimeCheck", TimeCheck);
  }
};

struct PlayerClassifyData {
  static constexpr std::size_t kThresholds = 3;

  // Ascending: spending at least entry 0, 1, 2 gives tier 4, 5, 6.
  std::vector<float> moneyThreshold{0.99F, 9.99F, 19.99F};
  // In order of progress: having finished entry 0, 1, 2 gives tier 1, 2, 3.
  std::vector<std::string> TaskThresholds{"0_1_7", "0_1_15", "0_1_33"};
  // One entry per tier, indexed by the tier.
  std::vector<AdsSettings> adsSettingsCollection;
  std::vector<AdsFullCondition> adsFullConditions;

  template <class V>
  void Fields(V& v) {
    v("moneyThreshold", moneyThreshold);
    v("TaskThresholds", TaskThresholds);
    v("adsSettingsCollection", adsSettingsCollection);
    v("adsFullConditions", adsFullConditions);
  }
};

// Money is a float sum of prices, so 0.33 + 0.33 + 0.33 lands a hair below 0.99: spending is
// compared in whole cents. Not-a-number counts as nothing spent.
inline std::int64_t MoneyInCents(float money) {
  const double cents = std::round(static_cast<double>(money) * 100.0);
  if (std::isnan(cents)) return 0;
  constexpr double kLimit = 1e15;  // far beyond any purchase, and exact in a double
  if (cents > kLimit) return static_cast<std::int64_t>(kLimit);
  if (cents < -kLimit) return -static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(cents);
}

inline bool SpentAtLeast(float spent, float threshold) { return MoneyInCents(spent) >= MoneyInCents(threshold); }

}  // namespace lumidell
