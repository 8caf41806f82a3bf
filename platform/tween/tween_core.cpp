/*
 * Runs tweens and sequences over time. Advance uses up the delay, starts the tween, and lets
 * GotoPosition turn the running time into a cycle and a time within it, which ApplyCycle shows. A
 * sequence's ApplyCycle moves its timeline, and MoveTimeline drives the nested tweens through
 * GotoNested instead of Advance. False from any of these steps means a target is gone, and the
 * whole tween then ends without callbacks. Callbacks may kill the tween that calls them, so killed
 * is tested again after they run.
 */
#include "platform/tween/tween_core.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/frame_time.h"

namespace lumidell::platform::tween_detail {

namespace {

// Frame steps do not sum exactly (30 x 1/60 is not quite 0.5): ends within this margin count.
constexpr double kEps = FrameTime::kEpsilon;
// Lies before every start time, so a fresh pass also fires the callbacks placed at 0.
constexpr double kBeforeStart = -std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

}  // namespace

// --- TweenCore -------------------------------------------------------------------------------

const TweenCore& TweenCore::Root() const {
  const TweenCore* at = this;
  // Parents are owned by the manager or by their own parents, so the raw pointer stays valid.
  while (std::shared_ptr<TweenCore> parent = at->parent_.lock()) at = parent.get();
  return *at;
}

// The flag is tested first, so a tween that was given no target matches no object.
bool TweenCore::Targets(const Object* object) const { return hasTarget && target.get() == object; }

void TweenCore::Call(const std::function<void()>& callback) {
  if (!callback) return;
  // The callback may replace itself through its handle; the copy keeps the running function alive
  // until it returns.
  std::function<void()> copy = callback;
  copy();
}

double TweenCore::EasedProgress(double cycleTime) const {
  // A tween without length is at its end at once, and the division below is avoided.
  if (!(duration > 0.0)) return 1.0;
  return Evaluate(ease, cycleTime / duration);
}

bool TweenCore::Begin() {
  if (started) return true;
  // Set before Startup and onStart run, so neither can happen twice. Startup comes first, so start
  // values are read before onStart can change them.
  started = true;
  if (!Startup()) return false;
  Call(onStart);
  return true;
}

// Example with duration 0.5, three Yoyo loops and position 0.7: cycle 1, local 0.2, and since odd
// cycles run backwards ApplyCycle gets 0.3. At 1.5 the end is reached, and cycle 2 is shown at its
// full 0.5 instead of a fourth cycle at 0.
bool TweenCore::GotoPosition(double position, bool& reachedEnd) {
  reachedEnd = false;
  std::int64_t cycle = 0;
  double local = 0.0;
  if (!(duration > 0.0)) {
    reachedEnd = true;
  } else if (loops >= 0 && position >= duration * static_cast<double>(loops) - kEps) {
    reachedEnd = true;
    cycle = std::max(loops, 1) - 1;
    local = duration;
  } else {
    cycle = static_cast<std::int64_t>(std::floor(std::max(0.0, position) / duration));
    local = std::clamp(position - static_cast<double>(cycle) * duration, 0.0, duration);
  }
  const bool forward = !(loopType == LoopType::Yoyo && cycle % 2 == 1);
  // MoveTimeline reads these two flags to skip nested tweens that already show the right end.
  atEnd_ = reachedEnd;
  atStart_ = position <= kEps;
  return ApplyCycle(cycle, forward ? local : duration - local);
}

bool TweenCore::ShowCycleEnd(std::int64_t cycle) {
  const bool forward = !(loopType == LoopType::Yoyo && cycle % 2 == 1);
  atEnd_ = true;
  atStart_ = false;
  return ApplyCycle(cycle, forward ? duration : 0.0);
}

void TweenCore::Advance(double seconds) {
  if (killed) return;
  // Callbacks may drop the manager's reference; this one keeps the tween until the step ends.
  const std::shared_ptr<TweenCore> self = shared_from_this();
  if (!TargetAlive()) {
    DieSilently();
    return;
  }
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  if (!started) {
    delayElapsed_ += seconds;
    if (delayElapsed_ < delay - kEps) return;
    // Time beyond the delay goes into the first step: a delay of 0.5 with 0.53 elapsed starts the
    // tween at 0.03.
    seconds = std::max(0.0, delayElapsed_ - delay);
    if (!Begin()) {
      DieSilently();
      return;
    }
    if (killed) return;
  }
  position_ += seconds;
  bool end = false;
  if (!GotoPosition(position_, end)) {
    DieSilently();
    return;
  }
  if (killed) return;
  Call(onUpdate);
  if (killed) return;
  if (end) Finish();
}

void TweenCore::Finish() {
  // Set before onComplete, so a Kill(true) from inside it becomes a plain kill and onComplete is
  // not called again.
  completed = true;
  Call(onComplete);
  if (killed) return;
  // Set before the last callbacks, so a Kill from inside them returns at once and onKill runs
  // once.
  killed = true;
  KillNested();
  Call(onKill);
}

void TweenCore::Kill(bool complete) {
  if (killed) return;
  if (nested()) {
    Log::Warning("A tween inside a sequence cannot be killed alone; kill its sequence");
    return;
  }
  const std::shared_ptr<TweenCore> self = shared_from_this();
  if (complete && !completed) {
    if (!TargetAlive()) {
      DieSilently();
      return;
    }
    if (!started) {
      // Completing a waiting tween skips the rest of its delay but still starts it, so start
      // values are read and onStart is called.
      delayElapsed_ = delay;
      if (!Begin()) {
        DieSilently();
        return;
      }
      if (killed) return;
    }
    bool ok = true;
    if (loops < 0 && duration > 0.0) {
      // A tween that loops forever has no last cycle: it ends the one it is in.
      ok = ShowCycleEnd(static_cast<std::int64_t>(std::floor(std::max(0.0, position_) / duration)));
    } else {
      bool end = false;
      position_ = duration * static_cast<double>(std::max(loops, 1));
      ok = GotoPosition(position_, end);
    }
    if (!ok) {
      DieSilently();
      return;
    }
    if (killed) return;
    Call(onUpdate);
    if (killed) return;
    Finish();
    return;
  }
  killed = true;
  KillNested();
  Call(onKill);
}

void TweenCore::DieSilently() { killed = true; }

// Places a nested tween at a time counted from its slot in the parent, its own delay included.
// Unlike Advance it can go backwards, and it never sets killed, so a rewound tween can play again.
bool TweenCore::GotoNested(double local, bool forward) {
  if (!TargetAlive()) return false;
  bool end = false;
  if (local < delay - kEps) {
    // Rewound to before its place: it shows its start again, if it had begun at all.
    if (!started) return true;
    if (!GotoPosition(0.0, end)) return false;
    atStart_ = true;
    completed = false;
    Call(onUpdate);
    return true;
  }
  if (!started && !Begin()) return false;
  if (!GotoPosition(std::max(0.0, local - delay), end)) return false;
  Call(onUpdate);
  if (end && forward) {
    // The flag holds onComplete to one call while the tween rests at its end; moving off the end
    // clears it, so the next loop of the sequence calls it again.
    if (!completed) {
      completed = true;
      Call(onComplete);
    }
  } else if (!end) {
    completed = false;
  }
  return true;
}

// --- PunchTweenCore --------------------------------------------------------------------------

double PunchTweenCore::Shake(double t, int swings, double elasticity) {
  if (!(t > 0.0) || t >= 1.0 || swings < 1) return 0.0;
  const int segments = swings + 1;
  const double x = t * segments;
  const int segment = std::min(static_cast<int>(x), segments - 1);
  auto key = [&](int i) {
    if (i <= 0 || i > swings) return 0.0;
    const double amplitude = static_cast<double>(swings - i + 1) / swings;
    return i % 2 == 1 ? amplitude : -amplitude * elasticity;
  };
  const double a = key(segment);
  const double b = key(segment + 1);
  const double s = (1.0 - std::cos((x - segment) * kPi)) / 2.0;
  return a + (b - a) * s;
}

bool PunchTweenCore::Startup() {
  if (!TargetAlive()) return false;
  // Read when the tween starts, not when it is made; the shake is added to this value and returns
  // to it.
  if (get) start_ = get();
  return true;
}

bool PunchTweenCore::ApplyCycle(std::int64_t, double cycleTime) {
  if (!TargetAlive()) return false;
  // Rounded to whole swings: vibrato 10 over 0.3 seconds gives 3.
  const int swings = std::max(1, static_cast<int>(vibrato * duration + 0.5));
  const double s = Shake(EasedProgress(cycleTime), swings, elasticity);
  if (set) set(start_ + punch * s);
  return true;
}

// --- SequenceCore ----------------------------------------------------------------------------

bool SequenceCore::Editable(const char* operation) const {
  if (killed || !NeverRun() || nested()) {
    Log::Warning(std::string("Sequence ") + operation +
                 " refused: the sequence has started, was killed or sits inside another sequence");
    return false;
  }
  return true;
}

void SequenceCore::Place(Item item, double end) {
  // Keeps the items sorted by start, which MoveTimeline needs to stop early; equal starts stay in
  // the order they were added.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](double start, const Item& other) { return start < other.start; });
  items_.insert(at, std::move(item));
  duration = std::max(duration, end);
}

void SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
  if (!Editable("Insert")) return;
  if (!tween || tween.get() == this || tween->killed || tween->nested() || !tween->NeverRun()) {
    Log::Warning("Sequence: only a tween that has not run yet and is in no other sequence can be added");
    return;
  }
  if (tween->loops < 0) {
    Log::Warning("Sequence: a tween looping forever plays once inside a sequence");
    tween->loops = 1;
  }
  if (!std::isfinite(at) || at < 0.0) at = 0.0;
  // From here on the tween counts as nested: it refuses to be killed alone or put into another
  // sequence.
  tween->SetParent(shared_from_this());
  // The tween's span is measured now to set the sequence's length, so its settings belong before
  // this call.
  Place(Item{at, tween, {}}, at + tween->span());
  lastPlaced_ = at;
}

void SequenceCore::AppendCallback(std::function<void()> callback) {
  if (!Editable("AppendCallback")) return;
  const double at = duration;
  // A callback takes no time, so the duration stays as it is and the next Append lands on the same
  // moment.
  Place(Item{at, nullptr, std::move(callback)}, at);
  lastPlaced_ = at;
}

void SequenceCore::AppendInterval(double seconds) {
  if (!Editable("AppendInterval")) return;
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  // An interval leaves no item, only a longer duration: after a 0.3 tween, an interval of 0.2
  // starts at 0.3 and the sequence lasts 0.5.
  lastPlaced_ = duration;
  duration += seconds;
}

void SequenceCore::PrependInterval(double seconds) {
  if (!Editable("PrependInterval")) return;
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  // All starts move by the same amount, so the order stays sorted.
  for (Item& item : items_) item.start += seconds;
  lastPlaced_ += seconds;
  duration += seconds;
}

bool SequenceCore::Targets(const Object* object) const {
  if (TweenCore::Targets(object)) return true;
  // Nested sequences are searched too, as Targets calls itself down the tree.
  return std::any_of(items_.begin(), items_.end(),
                     [&](const Item& item) { return item.tween && item.tween->Targets(object); });
}

void SequenceCore::DieSilently() {
  killed = true;
  for (Item& item : items_) {
    if (item.tween) item.tween->DieSilently();
  }
}

void SequenceCore::KillNested() {
  for (Item& item : items_) {
    if (!item.tween || item.tween->killed) continue;
    // The flag is set directly because Kill refuses nested tweens. One that completed earlier is
    // still not killed, so its onKill comes here, when the whole sequence ends.
    item.tween->killed = true;
    item.tween->KillNested();
    Call(item.tween->onKill);
  }
}

// Example with duration 1 and Restart, stepping from 0.9 to 2.1: the timeline runs to 1, back to
// 0, to 1 and back again, then to 0.1. With Yoyo it runs to 1, back to 0, then to 0.1.
bool SequenceCore::ApplyCycle(std::int64_t cycle, double cycleTime) {
  if (!TargetAlive()) return false;
  const bool yoyo = loopType == LoopType::Yoyo;
  // Cycles passed since the last step are played out first, so their callbacks and ends show.
  while (cycle_ < cycle) {
    const bool forward = !(yoyo && cycle_ % 2 == 1);
    if (!MoveTimeline(forward ? duration : 0.0)) return false;
    // Killed by a callback is not a failure: false would mean a lost target.
    if (killed) return true;
    ++cycle_;
    if (!yoyo) {
      if (!MoveTimeline(0.0)) return false;
      if (killed) return true;
      fresh_ = true;
    }
  }
  cycle_ = cycle;  // a sequence inside a sequence goes back when its parent rewinds
  // The sequence's ease bends its whole timeline; overshoot is cut off at both ends.
  const double at = duration > 0.0 ? std::clamp(EasedProgress(cycleTime) * duration, 0.0, duration) : 0.0;
  return MoveTimeline(at);
}

bool SequenceCore::MoveTimeline(double to) {
  to = std::clamp(to, 0.0, duration);
  const bool forward = fresh_ || to >= time_;
  const double from = fresh_ ? kBeforeStart : time_;
  time_ = to;
  fresh_ = false;
  if (forward) {
    // By start time, so of two tweens on one value the later one has the last word.
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const Item& item = items_[i];
      if (item.start > to + kEps) break;
      if (!item.tween) {
        // Fires only when its start lies after the old time and up to the new one, so once in each
        // forward pass.
        if (item.start > from + kEps) Call(item.callback);
      } else {
        const double span = item.tween->span();
        // A tween that was already over is left alone; showing its end again would overwrite what
        // a later tween did to the same value.
        if (from - item.start >= span - kEps && item.tween->atEnd()) continue;
        if (!item.tween->GotoNested(std::clamp(to - item.start, 0.0, span), true)) return false;
      }
      if (killed) return true;
    }
    return true;
  }
  // Going back, the order is reversed, so of two tweens on one value the earlier one has the last
  // word. Callbacks are not called on the way back.
  for (std::size_t i = items_.size(); i-- > 0;) {
    const Item& item = items_[i];
    if (!item.tween) continue;
    const double span = item.tween->span();
    // Still over at the new time, so it keeps showing its end.
    if (item.start + span < to - kEps) continue;
    if (from - item.start <= kEps && item.tween->atStart()) continue;
    if (!item.tween->GotoNested(std::clamp(to - item.start, 0.0, span), false)) return false;
    if (killed) return true;
  }
  // Back at the start, the next move counts as a new pass and fires callbacks at 0 again.
  if (to <= kEps) fresh_ = true;
  return true;
}

}  // namespace lumidell::platform::tween_detail
