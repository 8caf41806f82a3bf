#pragma once
// The counters of the heads-up displays that the currency operations refresh: the main display
// of "GamePlay" and the display of an event scene, each only while its scene is loaded.

namespace lumidell {

class IMainDisplay {
 public:
  virtual ~IMainDisplay() = default;
  virtual void SetTextEnergy() = 0;
  virtual void SetTextGold() = 0;
  virtual void SetTextGem() = 0;
  virtual void UpdateEXP(bool playSound) = 0;
};

class IHudDisplays {
 public:
  virtual ~IHudDisplays() = default;
  // nullptr while the display does not exist (a destroyed one counts as absent).
  virtual IMainDisplay* MainDisplay() = 0;
  virtual IMainDisplay* EventDisplay() = 0;
};

// Until the displays exist.
class NoHudDisplays final : public IHudDisplays {
 public:
  IMainDisplay* MainDisplay() override { return nullptr; }
  IMainDisplay* EventDisplay() override { return nullptr; }
};

}  // namespace lumidell
