#pragma once
// The player classification: the tier 0 to 6 of the player, computed on demand from the money
// spent and the main tasks done, and the advertising rules of that tier.

#include "core/data/player_classify_data.h"

namespace lumidell {

class IPlayerClassify {
 public:
  virtual ~IPlayerClassify() = default;
  // Reads "Player_Classify_Data" (through the configuration getters) into the classification;
  // the last step of parsing the configuration texts.
  virtual void LoadData() = 0;
  // The current tier; a tier that differs from the last one computed is reported to analytics.
  virtual int GetPlayerClassifyLevel() = 0;
  // The current tier's entries (the tier is computed, and reported, first).
  virtual AdsSettings GetAdsSettings() = 0;
  virtual AdsFullCondition GetAdsFullCondition() = 0;
  // The thresholds in force (the advertising rules read the first spending threshold).
  virtual const PlayerClassifyData& playerClassifyData() const = 0;
};

// Until the player classification exists: tier 0 and the default records.
class NoPlayerClassify final : public IPlayerClassify {
 public:
  void LoadData() override {}
  int GetPlayerClassifyLevel() override { return 0; }
  AdsSettings GetAdsSettings() override { return {}; }
  AdsFullCondition GetAdsFullCondition() override { return {}; }
  const PlayerClassifyData& playerClassifyData() const override { return data_; }

 private:
  PlayerClassifyData data_;
};

}  // namespace lumidell
