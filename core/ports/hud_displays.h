#pragma once
// The heads-up displays as the layers below them see them: the main display of "GamePlay" and
// the display of an event scene. Each display plugs itself into the world's parts (as
// IMainDisplay or IEventDisplay) while its scene is loaded; a display that is not plugged is not
// told anything.
//
// The currency operations refresh the counters; the board pays collected items through the
// bursts, runs the energy countdown every tick and puts its queue button under the display;
// the level and task panels pay rewards through SpawnReward. A payment is granted in the save
// record before the call returns, and the display's icons only show it.

#include <string>

#include "platform/base/result.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
}

class IMainDisplay {
 public:
  virtual ~IMainDisplay() = default;
  virtual void SetTextEnergy() = 0;
  virtual void SetTextGold() = 0;
  virtual void SetTextGem() = 0;
  virtual void UpdateEXP(bool playSound) = 0;

  // Shows the energy refill countdown with `text`, or hides it.
  virtual void UpdateTextEnergyCountTime(bool active, const std::string& text) = 0;
  // One reward id, one icon flying from `spawnPosition` (read at once) to its counter or to the
  // queue button. An id that is not three numbers, or a currency level its table does not
  // cover, is refused: nothing is granted and the log says why.
  virtual platform::Status SpawnReward(const std::string& rewardID, const platform::GameObject& spawnPosition,
                                       bool ajustSpawnPos) = 0;
  // An amount of one currency, shown by a burst of at most 8 icons.
  virtual void SpawnRewardCoin(int value, const platform::GameObject& spawnPosition, bool ajustSpawnPos) = 0;
  virtual void SpawnRewardGem(int value, const platform::GameObject& spawnPosition, bool ajustSpawnPos) = 0;
  virtual void SpawnRewardEnergy(int value, const platform::GameObject& spawnPosition, bool ajustSpawnPos) = 0;
  virtual void SpawnRewardEXP(int value, const platform::GameObject& spawnPosition, bool ajustSpawnPos) = 0;
  // Where the board's reward-queue button goes; empty while the display has no place for it.
  virtual platform::WeakRef<platform::GameObject> InQueueHolder() const = 0;
};

class GameTask;

// The event scene's display: the same counters, in a slot of its own, and what the event's data
// and board tell it (the home display's slot does nothing with these).
class IEventDisplay : public IMainDisplay {
 public:
  // The event level counter shows the current event's level.
  virtual void SetTextLevelEvent() {}
  // The icons of a finished event task's rewards, which the event data has already paid.
  virtual void ShowTaskReward(const GameTask& /*task*/) {}
};

}  // namespace lumidell
