#pragma once
// What the event data reaches outside itself: the event's configuration texts, and the event
// scene (its board and display) while one is shown.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/data/ingame_item_data.h"
#include "platform/base/result.h"

namespace lumidell {

class GameTask;

// The event texts by name ("EV1_Task_Data"): the remote value in test mode, else the text
// packaged under "Event/".
class IEventTexts {
 public:
  virtual ~IEventTexts() = default;
  virtual platform::Result<std::string> GetEventText(std::string_view name) = 0;
};

// The season's clock: the server's UTC time through the game clock, and the device's own UTC
// time for when the server has not answered. GlobalSeasonClock is the game's; tests hand in
// their own.
class ISeasonClock {
 public:
  virtual ~ISeasonClock() = default;
  // Asks the server for the time (the game clock's server-time request). On an answer the
  // server stamp is stored before `onSuccess` runs; `onFail` runs when it cannot be had.
  virtual void RequestServerTime(std::function<void()> onSuccess, std::function<void()> onFail) = 0;
  // The server's time now, in whole seconds since 1970-01-01 00:00 UTC, once it answered.
  virtual std::int64_t ServerUtcNow() const = 0;
  // The device's time now, in whole seconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t DeviceUtcNow() const = 0;
};

// The event board and the event display, present only while the event scene is shown.
class IEventScene {
 public:
  virtual ~IEventScene() = default;
  virtual bool IsBoardBuilt() const = 0;
  // The item leaves the built board, and its record the board list.
  virtual void DestroyItem(const ItemRef& iid) = 0;
  // The board re-marks the items current tasks ask for, a moment from now.
  virtual void CheckItemOnBoardTaskSoon() = 0;
  // The queue button shows the reward queue again.
  virtual void InitInQueueItem() = 0;
  virtual void PlaySound(std::string_view name) = 0;
  // The display's level text and level bar.
  virtual void SetTextLevelEvent() = 0;
  // The flying icons of a finished task's rewards (already paid into the records).
  virtual void ShowTaskReward(const GameTask& task) = 0;
};

}  // namespace lumidell
