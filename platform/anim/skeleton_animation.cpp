/*
 * Plays named, timed animations on numbered tracks and reports their events and ends through
 * signals. Update hands the scaled frame time to Step for each track; Step walks the loops that
 * time covers, emits what falls inside it, and turns to the queue when a run ends. New animations
 * enter a track through BeginOnTrack, whose fresh serial lets Step notice that a callback has
 * replaced the one it was stepping. An animation must be defined before it is set or queued,
 * because both look its name up at once.
 */
#include "platform/anim/skeleton_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/frame_time.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell::platform {

namespace {

constexpr double kSkeletonEps = FrameTime::kEpsilon;
// A big step passes a short looping animation many times; it reports this many loops at most.
constexpr int kMaxSkeletonLoopsPerStep = 8;

}  // namespace

SkeletonAnimation::SkeletonAnimation(std::vector<SkeletonAnimationData> animations) {
  for (SkeletonAnimationData& animation : animations) DefineAnimation(std::move(animation));
}

void SkeletonAnimation::DefineAnimation(SkeletonAnimationData animation) {
  if (animation.name.empty()) {
    Log::Warning("SkeletonAnimation: an animation without a name is not added");
    return;
  }
  if (!std::isfinite(animation.duration) || animation.duration < 0.0) {
    Log::Warning("Skeleton animation '" + animation.name + "': duration refused; it is 0");
    animation.duration = 0.0;
  }
  // Runs after the duration is settled, since it is the upper bound: with a duration of 2, an
  // event at 5 moves to 2 and fires with the end of the run.
  for (SkeletonEvent& event : animation.events) {
    event.time = std::isfinite(event.time) ? std::clamp(event.time, 0.0, animation.duration) : 0.0;
  }
  // Step emits events in vector order, so they must be sorted; the stable sort keeps events of
  // equal time in the order they were given.
  std::stable_sort(animation.events.begin(), animation.events.end(),
                   [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
  // Tracks refer to animations by name, so a track playing this one uses the new data from its
  // next step.
  for (SkeletonAnimationData& known : animations_) {
    if (known.name == animation.name) {
      known = std::move(animation);
      return;
    }
  }
  animations_.push_back(std::move(animation));
}

// The pointer lasts only until animations_ changes, which is why Step copies what it needs before
// emitting.
const SkeletonAnimationData* SkeletonAnimation::Find(std::string_view name) const {
  for (const SkeletonAnimationData& animation : animations_) {
    if (animation.name == name) return &animation;
  }
  return nullptr;
}

bool SkeletonAnimation::HasAnimation(std::string_view name) const { return Find(name) != nullptr; }

bool SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0 || !Find(name)) {
    Log::Warning("SkeletonAnimation on '" + gameObject().name() + "': cannot play '" + std::string(name) +
                 "' on track " + std::to_string(track));
    return false;
  }
  Track& entry = tracks_[track];
  entry.queue.clear();
  BeginOnTrack(entry, Queued{std::string(name), loop, 0.0});
  return true;
}

bool SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, double delay) {
  if (track < 0 || !Find(name)) {
    Log::Warning("SkeletonAnimation on '" + gameObject().name() + "': cannot queue '" + std::string(name) +
                 "' on track " + std::to_string(track));
    return false;
  }
  Track& entry = tracks_[track];
  if (entry.animation.empty() && entry.queue.empty()) {
    // An empty track counts its wait from now.
    entry.finished = true;
    entry.waited = 0.0;
    // Step skips a track in the frame it was marked, so the wait starts with the next frame's
    // time.
    entry.setInFrame = world().time().frameCount();
  }
  // The delay counts from the end of the previous run, not from this call: if that run ended 3
  // seconds ago, an entry with delay 1 starts at the next step.
  entry.queue.push_back(Queued{std::string(name), loop, std::isfinite(delay) && delay > 0.0 ? delay : 0.0});
  return true;
}

std::string SkeletonAnimation::currentAnimation(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? std::string() : it->second.animation;
}

double SkeletonAnimation::trackTime(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? 0.0 : it->second.time;
}

void SkeletonAnimation::SetTimeScale(double scale) {
  if (!std::isfinite(scale) || scale < 0.0) {
    Log::Warning("SkeletonAnimation: time scale " + std::to_string(scale) + " refused");
    return;
  }
  timeScale_ = scale;
}

void SkeletonAnimation::BeginOnTrack(Track& track, const Queued& next) {
  track.animation = next.animation;
  track.loop = next.loop;
  track.time = 0.0;
  track.waited = 0.0;
  track.finished = false;
  track.begun = false;
  track.setInFrame = world().time().frameCount();
  track.serial = ++lastSerial_;
}

bool SkeletonAnimation::StartQueuedIfDue(Track& track) {
  if (track.queue.empty() || track.waited < track.queue.front().delay - kSkeletonEps) return false;
  // Copied because the erase destroys the queue's entry before BeginOnTrack reads it.
  const Queued next = track.queue.front();
  track.queue.erase(track.queue.begin());
  BeginOnTrack(track, next);
  return true;
}

bool SkeletonAnimation::Step(int index, double seconds) {
  // Map nodes stay put when callbacks add tracks.
  Track& track = tracks_[index];
  if (track.setInFrame >= world().time().frameCount()) return true;
  if (track.animation.empty() || track.finished) {
    track.waited += seconds;
    StartQueuedIfDue(track);
    return true;
  }
  const SkeletonAnimationData* data = Find(track.animation);
  if (!data) return true;
  // Copies: a callback may redefine the animation.
  const double duration = data->duration;
  const std::vector<SkeletonEvent> events = data->events;
  const std::uint64_t serial = track.serial;
  const SkeletonTrackEntry entry{index, track.animation, track.loop};

  // Before its first step an event at 0 is still due.
  const double from = track.begun ? track.time : -1.0;
  track.begun = true;
  const double to = track.time + seconds;
  int lastLoop = 0;
  if (track.loop && duration > 0.0) {
    // With duration 0.5, time 0.4 and a step of 0.7, to is 1.1 and lastLoop 2: loops 0 and 1
    // complete, loop 2 is only entered, and time ends at 0.1.
    lastLoop = static_cast<int>(
        std::min(std::floor((to + kSkeletonEps) / duration), static_cast<double>(kMaxSkeletonLoopsPerStep)));
  }
  int loopsDone = 0;
  for (int loop = 0; loop <= lastLoop; ++loop) {
    const double offset = loop * duration;
    for (const SkeletonEvent& event : events) {
      const double at = offset + event.time;
      // The window excludes from and includes to, so an event exactly on a step's edge fires once,
      // not in both steps.
      if (at <= from + kSkeletonEps || at > to + kSkeletonEps) continue;
      onEvent.Emit(entry, event.name);
      // The callback set another animation on this track; going on would overwrite its fresh
      // state.
      if (track.serial != serial) return false;
    }
    const double end = offset + duration;
    if (end > to + kSkeletonEps) break;
    // A run is over.
    ++loopsDone;
    onComplete.Emit(entry);
    if (track.serial != serial) return false;
    // A looping animation also ends here when something is queued, and one of zero duration ends
    // after one report instead of looping without advancing.
    if (!track.loop || !track.queue.empty() || !(duration > 0.0)) {
      track.finished = true;
      track.time = duration;
      // Time beyond the end counts towards the queued delay: a run of 1 second stepped to 1.3 has
      // waited 0.3, so a delay of 0.2 is already due.
      track.waited = std::max(0.0, to - end);
      StartQueuedIfDue(track);
      return true;
    }
  }
  if (!track.loop) {
    track.time = std::min(to, duration);
  } else if (loopsDone >= kMaxSkeletonLoopsPerStep) {
    // Drops whole loops but keeps the place within one: duration 0.1 and to at 1.25 give about
    // 0.05.
    track.time = std::fmod(to, duration);
  } else {
    // Events at the start of the next loop fired with the end of this one, so time 0 counts as
    // already passed.
    track.time = std::max(0.0, to - loopsDone * duration);
  }
  return true;
}

void SkeletonAnimation::Update() {
  const double seconds = world().time().deltaTime() * timeScale_;
  // The indices are taken first, so a track added by a callback is not visited in this pass.
  std::vector<int> indices;
  indices.reserve(tracks_.size());
  for (const auto& [index, track] : tracks_) indices.push_back(index);
  for (int index : indices) Step(index, seconds);
}

}  // namespace lumidell::platform
