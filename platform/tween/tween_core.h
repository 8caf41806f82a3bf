#pragma once
// The insides of a tween, shared by the handles and the manager; game code uses tween.h.
//
// Timing: a tween waits its delay, then runs `loops` cycles of `duration` seconds (forever with
// -1). Its position is the time spent past the delay. A root tween is moved by the manager once
// a frame; a tween inside a sequence is moved by that sequence to a time on its timeline.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/engine/object.h"
#include "platform/engine/weak_ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/loop_type.h"

namespace lumidell::platform::tween_detail {

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  explicit TweenCore(Ease defaultEase) : ease(defaultEase) {}
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // --- settings -----------------------------------------------------------------------------
  double delay = 0.0;
  double duration = 0.0;  // one cycle
  int loops = 1;          // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease;
  bool ignoreTimeScale = false;
  std::string id;
  WeakRef<const Object> target;
  bool hasTarget = false;
  std::function<void()> onStart, onUpdate, onComplete, onKill;
  std::int64_t createdFrame = 0;

  // --- state --------------------------------------------------------------------------------
  bool killed = false;
  bool started = false;  // past its delay, start values taken
  bool completed = false;

  bool nested() const { return !parent_.expired(); }
  bool NeverRun() const { return !started && delayElapsed_ == 0.0; }
  // The outermost sequence holding this tween, or the tween itself.
  const TweenCore& Root() const;
  // Its own target, or that of any tween inside it.
  virtual bool Targets(const Object* object) const;

  // A root's step of one frame.
  void Advance(double seconds);
  // Kill from a handle or the manager; with `complete`, first to its end with OnComplete.
  void Kill(bool complete);
  // Its target is gone: it ends without calling anything, so no callback reaches freed memory.
  virtual void DieSilently();

  // A tween inside a sequence, moved to `local` seconds after its place on the timeline (its
  // delay included). False when a target is gone.
  bool GotoNested(double local, bool forward);
  double span() const { return delay + duration * static_cast<double>(loops < 0 ? 1 : loops); }
  bool atEnd() const { return atEnd_; }
  bool atStart() const { return atStart_; }

  void SetParent(const std::shared_ptr<TweenCore>& parent) { parent_ = parent; }
  // Rings every OnKill inside a sequence that is killed the ordinary way.
  virtual void KillNested() {}

 protected:
  // Takes the start values. False when the target is gone.
  virtual bool Startup() { return TargetAlive(); }
  // Shows cycle `cycle` at `cycleTime` seconds into it (already mirrored for a backward
  // cycle). False when a target is gone.
  virtual bool ApplyCycle(std::int64_t cycle, double cycleTime) = 0;
  bool TargetAlive() const { return !hasTarget || static_cast<bool>(target); }
  double EasedProgress(double cycleTime) const;
  // A copy is called: the callback may replace itself through its handle.
  static void Call(const std::function<void()>& callback);

 private:
  bool Begin();
  // Moves to `position` seconds past the delay; sets `reachedEnd` at the last cycle's end.
  bool GotoPosition(double position, bool& reachedEnd);
  bool ShowCycleEnd(std::int64_t cycle);
  void Finish();

  std::weak_ptr<TweenCore> parent_;
  double delayElapsed_ = 0.0;
  double position_ = 0.0;
  bool atEnd_ = false;
  bool atStart_ = true;
};

// A tween of one value read and written through functions: positions, scales, alphas, fills,
// colours and the plain value tweens all use it.
template <class V>
class ValueTweenCore final : public TweenCore {
 public:
  using Lerp = V (*)(const V&, const V&, double);

  ValueTweenCore(Ease defaultEase, Lerp lerp) : TweenCore(defaultEase), lerp_(lerp) {}

  std::function<V()> get;  // read once at the start, unless `from` was given
  std::function<void(const V&)> set;
  V from{};
  V to{};
  bool fromGiven = false;

 protected:
  bool Startup() override {
    if (!TargetAlive()) return false;
    if (!fromGiven && get) from = get();
    return true;
  }
  bool ApplyCycle(std::int64_t, double cycleTime) override {
    if (!TargetAlive()) return false;
    if (set) set(lerp_(from, to, EasedProgress(cycleTime)));
    return true;
  }

 private:
  Lerp lerp_;
};

// The scale shakes about its start value and comes back to it.
class PunchTweenCore final : public TweenCore {
 public:
  explicit PunchTweenCore(Ease defaultEase) : TweenCore(defaultEase) {}

  std::function<Vec3()> get;
  std::function<void(const Vec3&)> set;
  Vec3 punch;
  int vibrato = 10;
  double elasticity = 1.0;

  // The offset, as a share of the punch, at progress t: out to 1, back past the start by
  // `elasticity`, smaller each swing, and 0 at the end.
  static double Shake(double t, int swings, double elasticity);

 protected:
  bool Startup() override;
  bool ApplyCycle(std::int64_t cycle, double cycleTime) override;

 private:
  Vec3 start_;
};

// Waits its duration and does nothing else: delayed calls.
class IntervalCore final : public TweenCore {
 public:
  explicit IntervalCore(Ease defaultEase) : TweenCore(defaultEase) {}

 protected:
  bool ApplyCycle(std::int64_t, double) override { return TargetAlive(); }
};

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() : TweenCore(Ease::Linear) {}

  struct Item {
    double start = 0.0;
    std::shared_ptr<TweenCore> tween;  // or else a callback
    std::function<void()> callback;
  };

  // Each refuses (logged) a sequence that already runs or sits in another sequence, and a tween
  // that cannot go into one.
  void Insert(double at, const std::shared_ptr<TweenCore>& tween);
  void Append(const std::shared_ptr<TweenCore>& tween) { Insert(duration, tween); }
  void Join(const std::shared_ptr<TweenCore>& tween) { Insert(lastPlaced_, tween); }
  void AppendCallback(std::function<void()> callback);
  void AppendInterval(double seconds);
  void PrependInterval(double seconds);

  bool Targets(const Object* object) const override;
  void DieSilently() override;
  void KillNested() override;

 protected:
  bool ApplyCycle(std::int64_t cycle, double cycleTime) override;

 private:
  bool Editable(const char* operation) const;
  void Place(Item item, double end);
  // Moves the timeline to `to`, bringing along every tween and callback it passes.
  bool MoveTimeline(double to);

  std::vector<Item> items_;  // by start time, then in the order added
  double lastPlaced_ = 0.0;
  double time_ = 0.0;
  bool fresh_ = true;  // nothing of this cycle shown yet: callbacks at 0 are still due
  std::int64_t cycle_ = 0;
};

}  // namespace lumidell::platform::tween_detail
