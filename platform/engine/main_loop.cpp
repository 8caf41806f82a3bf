#include "platform/engine/main_loop.h"

#include <chrono>
#include <thread>

#include "platform/base/log.h"
#include "platform/engine/world.h"

namespace lumidell::platform {

MainLoop::MainLoop(World& world, ManualClock& clock, double step) : world_(world), manual_(&clock), step_(step) {
  if (&world.time().clock() != &clock) {
    Log::Error("MainLoop: the manual clock given is not the world's clock; frames will not see it move");
  }
  if (!(step_ > 0.0)) step_ = 1.0 / 60.0;
}

MainLoop::MainLoop(World& world, double frameSeconds)
    : world_(world), manual_(nullptr), step_(frameSeconds > 0.0 ? frameSeconds : 0.0) {}

void MainLoop::RunFrame() {
  if (manual_) {
    manual_->Advance(step_);
  } else if (step_ > 0.0) {
    const double now = world_.time().clock().Now();
    if (nextFrame_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame_ - now));
    // After a stall the next frame is paced from now, not crammed in to catch up.
    nextFrame_ = std::max(nextFrame_, now) + step_;
  }
  world_.Tick();
}

void MainLoop::RunFrames(std::int64_t frames) {
  for (std::int64_t i = 0; i < frames; ++i) RunFrame();
}

void MainLoop::RunFor(double seconds) {
  const IMonotonicClock& clock = world_.time().clock();
  const double end = clock.Now() + seconds;
  // The manual clock's sum of steps is not exact; a run "for 1 s" of 1/60-s frames is 60 frames.
  while (clock.Now() < end - FrameTime::kEpsilon) RunFrame();
}

}  // namespace lumidell::platform
