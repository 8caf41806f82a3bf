/*
 * Reads the clock at the start of each frame and derives a real step and a scaled one from it. The
 * getters keep returning those values until the next BeginFrame, except realtimeSinceStartup,
 * which asks the clock again.
 */
#include "platform/engine/frame_time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"

namespace lumidell::platform {

// lastNow_ can copy start_ because start_ is declared first.
FrameTime::FrameTime(const IMonotonicClock& clock) : clock_(clock), start_(clock.Now()), lastNow_(start_) {}

double FrameTime::realtimeSinceStartup() const { return clock_.Now() - start_; }

void FrameTime::SetTimeScale(double scale) {
  if (!std::isfinite(scale) || scale < 0.0) {
    Log::Warning("Time scale " + std::to_string(scale) + " refused; it must be 0 or more");
    return;
  }
  timeScale_ = scale;
}

void FrameTime::SetMaximumDeltaTime(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) {
    Log::Warning("Maximum delta time " + std::to_string(seconds) + " refused; it must be above 0");
    return;
  }
  maximumDeltaTime_ = seconds;
}

void FrameTime::BeginFrame() {
  const double now = clock_.Now();
  // A monotonic clock should never go back; if one does, the frame simply took no time.
  unscaledDeltaTime_ = std::max(0.0, now - lastNow_);
  // Keeps the latest reading, so readings 10, 9, 11 give steps of 0 and 1.
  lastNow_ = std::max(lastNow_, now);
  unscaledTime_ = lastNow_ - start_;
  // Capped before scaling: a 2 s stall at scale 0.5 gives 1/3 * 0.5 = 1/6 s.
  deltaTime_ = std::min(unscaledDeltaTime_, maximumDeltaTime_) * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
}

}  // namespace lumidell::platform
