#pragma once
// The event scenes, the limited-time event's "GamePlayEvent" and the season's
// "GamePlaySeasonEvent100": a canvas with the event's background and the event board on the
// entered event's record, with its queue button's place. The event display (counters, event EXP
// and level, the way home) and the event shop are built into the same canvas, at the marked
// place in event_scene.cpp; the season's scene adds the season pass's button.

#include "board/ports/board_hooks.h"
#include "platform/engine/component.h"

namespace lumidell {

namespace platform {
class ICalendarClock;
class IGuidSource;
class IRandom;
class Scene;
}  // namespace platform

namespace shell {
class IAdsService;
class IPurchaseService;
}  // namespace shell

class IBoardTutorial;
class IRewardedAds;

// What the event scene needs beyond the run's kept managers (the data controller, the game
// clock, the audio, the cloud services and the EventDataManager with the event entered).
struct EventSceneServices {
  platform::IRandom& random;
  platform::IGuidSource& guids;
  IBoardTutorial& tutorial;
  IRewardedAds& ads;
  // The event shop: the ads it offers, the store it buys packs from and the device's calendar.
  // Without all of them the scene has no shop.
  shell::IAdsService* shopAds = nullptr;
  shell::IPurchaseService* purchases = nullptr;
  const platform::ICalendarClock* deviceClock = nullptr;
};

// What the board's items tell the task panel, on the scene's canvas, passed on to the event task
// panel once the display sets `panel` (nothing before).
class EventTaskNotification final : public platform::Component, public ITaskNotification {
 public:
  void CheckNotification() override {
    if (panel) panel->CheckNotification();
  }
  ITaskNotification* panel = nullptr;
};

void BuildGamePlayEventScene(platform::Scene& scene, const EventSceneServices& services);
// The season's scene "GamePlaySeasonEvent100": the same board, display and shop on the season's
// record, in the season's colours and bundle "ss_event100", with the season pass's button.
void BuildGamePlaySeasonEventScene(platform::Scene& scene, const EventSceneServices& services);

}  // namespace lumidell
