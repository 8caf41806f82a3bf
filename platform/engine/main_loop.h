#pragma once
// Drives a world frame by frame. With a ManualClock (tests, fast headless runs) each frame first
// moves the clock by a fixed step, so time is exact and repeatable. With a real clock each
// frame waits until `frameSeconds` after the previous one began, so a headless run does not
// spin.

#include <cstdint>

#include "platform/base/clock.h"

namespace lumidell::platform {

class World;

class MainLoop {
 public:
  // `clock` must be the clock the world was made with.
  MainLoop(World& world, ManualClock& clock, double step = 1.0 / 60.0);
  // Paced by the world's own (real) clock.
  explicit MainLoop(World& world, double frameSeconds = 1.0 / 60.0);

  void RunFrame();
  void RunFrames(std::int64_t frames);
  // Runs frames until `seconds` of the clock have passed since the call.
  void RunFor(double seconds);

 private:
  World& world_;
  ManualClock* manual_;
  double step_;
  double nextFrame_ = 0.0;
};

}  // namespace lumidell::platform
