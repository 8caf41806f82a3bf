#pragma once
// The limited-time event's scene "GamePlayEvent": a canvas with the event's background and the
// event board on the running event's record, with its queue button's place. The event display
// (counters, event EXP and level, the way home) is built into the same canvas by the display's
// own builder, at the marked place in event_scene.cpp.

namespace lumidell {

namespace platform {
class IGuidSource;
class IRandom;
class Scene;
}  // namespace platform

class IBoardTutorial;
class IRewardedAds;

// What the event scene needs beyond the run's kept managers (the data controller, the game
// clock, the audio, the cloud services and the EventDataManager with the event entered).
struct EventSceneServices {
  platform::IRandom& random;
  platform::IGuidSource& guids;
  IBoardTutorial& tutorial;
  IRewardedAds& ads;
};

void BuildGamePlayEventScene(platform::Scene& scene, const EventSceneServices& services);

}  // namespace lumidell
