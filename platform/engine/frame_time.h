#pragma once
// The world's frame time, read once per frame from a monotonic clock: the real steady clock in
// the game, a manual clock that tests move by hand.
//
// Scaled time follows the time scale and is held to `maximumDeltaTime` per frame, so a stall
// (or a test's big jump of the clock) does not throw animations across the screen. Real time is
// never held back: a wait of 7 s of real time ends after 7 s of the clock, however it moved.

#include <cstdint>

#include "platform/base/clock.h"

namespace lumidell::platform {

class FrameTime {
 public:
  // Sums of frame steps are not exact (60 x 1/60 is not quite 1): timers due within this margin
  // count as due, so they end on the frame one would expect and never a frame late.
  static constexpr double kEpsilon = 1e-7;

  explicit FrameTime(const IMonotonicClock& clock);

  // Scaled seconds of this frame (0 while the time scale is 0).
  double deltaTime() const { return deltaTime_; }
  // Real seconds of this frame, not held back.
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Scaled seconds since the world started, summed frame by frame.
  double time() const { return time_; }
  // Real seconds since the world started, as of this frame's start.
  double unscaledTime() const { return unscaledTime_; }
  // Real seconds since the world started, read from the clock now.
  double realtimeSinceStartup() const;
  // Frames begun so far; the first frame is 1.
  std::int64_t frameCount() const { return frameCount_; }

  double timeScale() const { return timeScale_; }
  // Negative or non-finite scales are refused (logged); 0 pauses scaled time.
  void SetTimeScale(double scale);
  double maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(double seconds);

  const IMonotonicClock& clock() const { return clock_; }

  // Called by the world once per frame, before anything of the frame runs.
  void BeginFrame();

 private:
  const IMonotonicClock& clock_;
  double start_;
  double lastNow_;
  double deltaTime_ = 0.0;
  double unscaledDeltaTime_ = 0.0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  std::int64_t frameCount_ = 0;
  double timeScale_ = 1.0;
  double maximumDeltaTime_ = 1.0 / 3.0;
};

}  // namespace lumidell::platform
