#pragma once
// The advertising rules' start, made at every load of the game data.

namespace lumidell {

class IAdsRules {
 public:
  virtual ~IAdsRules() = default;
  virtual void InitAds() = 0;
};

// Until the advertising rules exist.
class NoAdsRules final : public IAdsRules {
 public:
  void InitAds() override {}
};

}  // namespace lumidell
