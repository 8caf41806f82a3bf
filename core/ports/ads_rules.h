#pragma once
// The advertising rules as the core and the rooms reach them: their start, made at every load of
// the game data, and the interstitial moments.

namespace lumidell {

class IAdsRules {
 public:
  virtual ~IAdsRules() = default;
  virtual void InitAds() = 0;
  // An interstitial moment: 0 a room chosen, 1 back from the board to the room, 2 the shop
  // closed, 3 a furniture style confirmed. The rules decide whether one shows.
  virtual void ShowInterstitial(int trigger) = 0;
};

// No advertising at all (the benchmarks run without it).
class NoAdsRules final : public IAdsRules {
 public:
  void InitAds() override {}
  void ShowInterstitial(int) override {}
};

}  // namespace lumidell
