#pragma once
// Sorts the player into a tier 0 to 6, which picks the advertising rules, travels in the tracking
// records and is reported as the analytics user property "paying_type" whenever it changes.
//
// Spending decides first (at least the third, second, first threshold: 6, 5, 4, compared in
// cents); a player below the lowest threshold is placed by the furthest progress task done (3,
// 2, 1), else 0. The tier is computed afresh on every call and never saved; only the last one is
// remembered, to report a change. It starts at 0 in every run, so the first computation reports
// any other tier.
//
// The data is read once per run. Whatever the text lacks falls back to the defaults, with a log
// line: a threshold list of fewer than three entries, a per-tier list of fewer than seven (every
// tier then uses the default advertising settings and no interstitial condition), or a text that
// cannot be read at all. So every tier always has an answer.

#include <functional>

#include "core/data/player_classify_data.h"
#include "core/ports/player_classify.h"

namespace lumidell {

class GameData;
class IConfigTexts;
class IGameAnalytics;

struct PlayerClassifyServices {
  IConfigTexts& configTexts;
  IGameAnalytics& analytics;
  // The live save record; null before one is loaded (then nothing is spent and nothing done).
  std::function<const GameData*()> player;
};

class PlayerClassifyController final : public IPlayerClassify {
 public:
  static constexpr const char* kUserProperty = "paying_type";

  // The services must outlive the controller.
  explicit PlayerClassifyController(PlayerClassifyServices services);

  void LoadData() override;
  int GetPlayerClassifyLevel() override;
  AdsSettings GetAdsSettings() override;
  AdsFullCondition GetAdsFullCondition() override;
  const PlayerClassifyData& playerClassifyData() const override { return data_; }

  // The tier computed last.
  int CurretnNumber = 0;

 private:
  int ComputeTier() const;

  PlayerClassifyServices services_;
  PlayerClassifyData data_;
};

}  // namespace lumidell
