#pragma once
// A stand-in for a 2D skeletal animation: named animations with durations and timed events,
// played on numbered tracks. Nothing is drawn; what it plays and when it completes is what the
// game relies on (the curtain's "start" and "end", the gift box, the hint hand).
//
// - SetAnimation replaces what a track plays (and what was queued on it); AddAnimation queues
//   an animation to follow.
// - onComplete fires each time an animation finishes a run: every loop of a looping one, once
//   for a non-looping one, which then holds its last pose until replaced.
// - Time runs on the frame's scaled time times `timeScale`, from the frame after the animation
//   was set.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/signal.h"

namespace lumidell::platform {

struct SkeletonEvent {
  std::string name;
  double time = 0.0;  // seconds into the animation
};

struct SkeletonAnimationData {
  std::string name;
  double duration = 0.0;
  std::vector<SkeletonEvent> events;
};

// What the callbacks are told.
struct SkeletonTrackEntry {
  int track = 0;
  std::string animation;
  bool loop = false;
};

class SkeletonAnimation final : public Component {
 public:
  SkeletonAnimation() = default;
  explicit SkeletonAnimation(std::vector<SkeletonAnimationData> animations);

  // Replaces an animation of the same name.
  void DefineAnimation(SkeletonAnimationData animation);
  bool HasAnimation(std::string_view name) const;

  // False (logged) for an unknown animation or a negative track; the track is left alone.
  bool SetAnimation(int track, std::string_view name, bool loop);
  // Plays `name` once the track's current animation has finished its run (for a looping one:
  // the loop in progress) and `delay` more seconds have passed; on an empty track, after `delay`.
  bool AddAnimation(int track, std::string_view name, bool loop, double delay = 0.0);

  // "" for a track that plays nothing.
  std::string currentAnimation(int track) const;
  // Seconds into the current animation of the track (held at its end once a non-looping one is).
  double trackTime(int track) const;

  double timeScale() const { return timeScale_; }
  // Negative or non-finite scales are refused (logged).
  void SetTimeScale(double scale);

  Signal<const SkeletonTrackEntry&> onComplete;
  Signal<const SkeletonTrackEntry&, const std::string&> onEvent;

 protected:
  void Update() override;

 private:
  struct Queued {
    std::string animation;
    bool loop = false;
    double delay = 0.0;
  };
  struct Track {
    std::string animation;  // "" while waiting for a queued one
    bool loop = false;
    double time = 0.0;
    double waited = 0.0;  // seconds since the run finished, for the queue
    bool finished = false;
    bool begun = false;  // has had a step
    std::int64_t setInFrame = -1;
    std::uint64_t serial = 0;
    std::vector<Queued> queue;
  };

  const SkeletonAnimationData* Find(std::string_view name) const;
  // Not named Start: that would hide the component's Start().
  void BeginOnTrack(Track& track, const Queued& next);
  // Starts the first queued animation once its delay has passed.
  bool StartQueuedIfDue(Track& track);
  // One track's step; false when a callback changed the track.
  bool Step(int index, double seconds);

  std::vector<SkeletonAnimationData> animations_;
  std::map<int, Track> tracks_;
  double timeScale_ = 1.0;
  std::uint64_t lastSerial_ = 0;
};

}  // namespace lumidell::platform
