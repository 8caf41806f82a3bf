#pragma once
// The counters of the heads-up displays that the currency operations refresh: the main display
// of "GamePlay" and the display of an event scene. Each display plugs itself into the world's
// parts (as IMainDisplay or IEventDisplay) while its scene is loaded; a display that is not
// plugged is not told anything.

namespace lumidell {

class IMainDisplay {
 public:
  virtual ~IMainDisplay() = default;
  virtual void SetTextEnergy() = 0;
  virtual void SetTextGold() = 0;
  virtual void SetTextGem() = 0;
  virtual void UpdateEXP(bool playSound) = 0;
};

// The event scene's display: the same counters, in a slot of its own.
class IEventDisplay : public IMainDisplay {};

}  // namespace lumidell
