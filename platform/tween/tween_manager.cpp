/*
 * Builds tweens of several kinds, keeps them in roots_ and moves them from the world's late
 * update. Each factory makes a core, registers it through Track and returns a handle to it; the
 * core first moves in a later frame, so it can be set up until then. Step advances what is in
 * roots_, and a core that was killed or placed in a sequence stays listed there until Sweep drops
 * it. Callbacks run by a step or a kill may add or kill tweens, so both loops are written to stand
 * changes to roots_ while they run.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_core.h"

namespace lumidell::platform {

namespace {

using tween_detail::TweenCore;

// std::lerp gives exactly b at t = 1 and extrapolates outside 0..1: from 0 to 10, t = 1.1 gives
// 11, which an overshooting ease needs.
double LerpDouble(const double& a, const double& b, double t) { return std::lerp(a, b, t); }

Vec3 LerpVec3(const Vec3& a, const Vec3& b, double t) {
  return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}

TweenRgba LerpRgba(const TweenRgba& a, const TweenRgba& b, double t) {
  return {std::lerp(a.r, b.r, t), std::lerp(a.g, b.g, t), std::lerp(a.b, b.b, t), std::lerp(a.a, b.a, t)};
}

// Keeps negative, infinite and NaN durations out of the cores: -1 is logged and becomes 0, while
// 0.25 passes unchanged.
double Seconds(double seconds) {
  if (std::isfinite(seconds) && seconds >= 0.0) return seconds;
  Log::Warning("Tween duration " + std::to_string(seconds) + " refused; it runs for 0 s");
  return 0.0;
}

}  // namespace

TweenManager::TweenManager(World& world) : world_(world) {
  if (world_.services().Get<TweenManager>()) {
    Log::Warning("A second TweenManager replaces the first in the world's services");
  }
  // Of() now finds this manager, but an earlier one keeps its own hook and goes on moving its own
  // tweens.
  world_.services().Set<TweenManager>(this);
  hook_ = world_.onLateUpdate.Add([this] { Step(); });
}

TweenManager::~TweenManager() {
  // The hook captures `this`, so it must be gone before the manager is.
  world_.onLateUpdate.Remove(hook_);
  // A later manager may have taken the place in the services; its registration must stay.
  if (world_.services().Get<TweenManager>() == this) world_.services().Remove<TweenManager>();
  // What the tweens would call back into is going away with the world: they end in silence.
  for (const auto& core : roots_) core->DieSilently();
}

TweenManager* TweenManager::Of(World& world) { return world.services().Get<TweenManager>(); }

// The frame stamped here is what Step compares to hold a new tween back. The push may reallocate
// roots_, even in the middle of a Step.
template <class Core>
std::shared_ptr<Core> TweenManager::Track(std::shared_ptr<Core> core) {
  core->createdFrame = world_.time().frameCount();
  roots_.push_back(core);
  return core;
}

// The member pointers choose which property is tweened. Both closures hold a weak reference, so
// the tween does not keep the object alive, and a write after its destruction does nothing.
Tween TweenManager::Transform(GameObject& object, Vec3 (GameObject::*get)() const, void (GameObject::*set)(Vec3),
                              Vec3 to, double seconds) {
  auto core = Track(std::make_shared<tween_detail::ValueTweenCore<Vec3>>(Ease::OutQuad, &LerpVec3));
  WeakRef<GameObject> ref(object);
  core->get = [ref, get] {
    GameObject* go = ref.get();
    return go ? (go->*get)() : Vec3{};
  };
  core->set = [ref, set](const Vec3& value) {
    if (GameObject* go = ref.get()) (go->*set)(value);
  };
  core->to = to;
  core->duration = Seconds(seconds);
  core->target = WeakRef<const Object>(object);
  core->hasTarget = true;
  return Tween(core);
}

Tween TweenManager::DOMove(GameObject& object, Vec3 to, double seconds) {
  return Transform(object, &GameObject::position, &GameObject::SetPosition, to, seconds);
}

Tween TweenManager::DOLocalMove(GameObject& object, Vec3 to, double seconds) {
  return Transform(object, &GameObject::localPosition, &GameObject::SetLocalPosition, to, seconds);
}

Tween TweenManager::DOScale(GameObject& object, Vec3 to, double seconds) {
  return Transform(object, &GameObject::localScale, &GameObject::SetLocalScale, to, seconds);
}

Tween TweenManager::DOScale(GameObject& object, double to, double seconds) {
  return DOScale(object, Vec3{to, to, to}, seconds);
}

Tween TweenManager::DOPunchScale(GameObject& object, Vec3 punch, double seconds, int vibrato, double elasticity) {
  auto core = Track(std::make_shared<tween_detail::PunchTweenCore>(Ease::Linear));
  WeakRef<GameObject> ref(object);
  core->get = [ref] {
    GameObject* go = ref.get();
    return go ? go->localScale() : Vec3{1.0, 1.0, 1.0};
  };
  core->set = [ref](const Vec3& value) {
    if (GameObject* go = ref.get()) go->SetLocalScale(value);
  };
  core->punch = punch;
  core->vibrato = std::max(1, vibrato);
  // std::clamp would hand a NaN straight back, so finiteness is tested first: 1.5 becomes 1, -0.2
  // becomes 0 and NaN becomes 1.
  core->elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0, 1.0) : 1.0;
  core->duration = Seconds(seconds);
  core->target = WeakRef<const Object>(object);
  core->hasTarget = true;
  return Tween(core);
}

Tween TweenManager::Accessor(const Object& owner, std::function<double()> get, std::function<void(double)> set,
                             double to, double seconds) {
  auto core = Track(std::make_shared<tween_detail::ValueTweenCore<double>>(Ease::OutQuad, &LerpDouble));
  core->get = std::move(get);
  // This wrapper is never empty, so the core's own test of `set` passes and an empty setter has to
  // be caught inside.
  core->set = [set = std::move(set)](const double& value) {
    if (set) set(value);
  };
  core->to = to;
  core->duration = Seconds(seconds);
  core->target = WeakRef<const Object>(owner);
  core->hasTarget = true;
  return Tween(core);
}

Tween TweenManager::DOFade(const Object& owner, std::function<double()> getAlpha, std::function<void(double)> setAlpha,
                           double to, double seconds) {
  return Accessor(owner, std::move(getAlpha), std::move(setAlpha), to, seconds);
}

Tween TweenManager::DOFillAmount(const Object& owner, std::function<double()> getFill,
                                 std::function<void(double)> setFill, double to, double seconds) {
  return Accessor(owner, std::move(getFill), std::move(setFill), to, seconds);
}

Tween TweenManager::DOColor(const Object& owner, std::function<TweenRgba()> getColor,
                            std::function<void(const TweenRgba&)> setColor, TweenRgba to, double seconds) {
  auto core = Track(std::make_shared<tween_detail::ValueTweenCore<TweenRgba>>(Ease::OutQuad, &LerpRgba));
  core->get = std::move(getColor);
  core->set = std::move(setColor);
  core->to = to;
  core->duration = Seconds(seconds);
  core->target = WeakRef<const Object>(owner);
  core->hasTarget = true;
  return Tween(core);
}

Tween TweenManager::To(std::string key, double from, double to, double seconds, std::function<void(double)> onStep) {
  auto core = Track(std::make_shared<tween_detail::ValueTweenCore<double>>(Ease::OutQuad, &LerpDouble));
  core->set = [step = std::move(onStep)](const double& value) {
    if (step) step(value);
  };
  core->from = from;
  // Stops Startup from replacing `from`; no getter is set here.
  core->fromGiven = true;
  core->to = to;
  core->duration = Seconds(seconds);
  core->id = std::move(key);
  return Tween(core);
}

Tween TweenManager::ToInt(std::string key, int from, int to, double seconds, std::function<void(int)> onStep) {
  return To(std::move(key), from, to, seconds, [step = std::move(onStep)](double value) {
    // An overshooting ease may pass the ends; the int must still hold the value.
    const double held = std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    // std::lround takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The same int may
    // be passed at several steps in a row.
    if (step) step(static_cast<int>(std::lround(held)));
  });
}

Sequence TweenManager::CreateSequence() { return Sequence(Track(std::make_shared<tween_detail::SequenceCore>())); }

Tween TweenManager::DelayedCall(double seconds, std::function<void()> callback, bool ignoreTimeScale) {
  auto core = Track(std::make_shared<tween_detail::IntervalCore>(Ease::Linear));
  core->duration = Seconds(seconds);
  // As the interval's OnComplete, the callback is dropped by a plain kill and run early by a kill
  // with `complete`.
  core->onComplete = std::move(callback);
  core->ignoreTimeScale = ignoreTimeScale;
  return Tween(core);
}

int TweenManager::KillMatching(const std::function<bool(const TweenCore&)>& match, bool complete) {
  // A copy: completions may start or kill other tweens.
  const std::vector<std::shared_ptr<TweenCore>> snapshot = roots_;
  int killed = 0;
  for (const auto& core : snapshot) {
    // Tested just before each kill, because a callback of an earlier one may have killed or nested
    // this core. Tweens inside a sequence are passed over: a match ends the whole sequence and
    // counts as one.
    if (core->killed || core->nested() || !match(*core)) continue;
    core->Kill(complete);
    ++killed;
  }
  // Erasing during a Step would shift the indexes it walks; Step sweeps at its own end.
  if (!stepping_) Sweep();
  return killed;
}

int TweenManager::Kill(const Object& target, bool complete) {
  return KillMatching([&](const TweenCore& core) { return core.Targets(&target); }, complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
  // Tweens without a key have an empty id, so an empty search would match all of them.
  if (id.empty()) return 0;
  return KillMatching([&](const TweenCore& core) { return core.id == id; }, complete);
}

int TweenManager::activeCount() const {
  return static_cast<int>(
      std::count_if(roots_.begin(), roots_.end(), [](const auto& core) { return !core->killed && !core->nested(); }));
}

void TweenManager::Step() {
  // A callback that raises the late update again must not move the tweens twice.
  if (stepping_) return;
  stepping_ = true;
  const FrameTime& time = world_.time();
  const std::int64_t frame = time.frameCount();
  // Tweens made during this pass wait for the next frame.
  const std::size_t count = roots_.size();
  // Goes by index because a callback that makes a tween may reallocate roots_, which would
  // invalidate iterators. The list cannot shrink here, so `count` stays in range.
  for (std::size_t i = 0; i < count; ++i) {
    // The copied pointer keeps the core alive and reachable through its callbacks.
    const std::shared_ptr<TweenCore> core = roots_[i];
    // A tween made in frame 7 is skipped in frame 7 and first moves in frame 8.
    if (core->killed || core->nested() || core->createdFrame >= frame) continue;
    core->Advance(core->ignoreTimeScale ? time.unscaledDeltaTime() : time.deltaTime());
  }
  stepping_ = false;
  Sweep();
}

// A nested core lives on through the pointer in its sequence's item; only the manager's share is
// released.
void TweenManager::Sweep() {
  std::erase_if(roots_, [](const auto& core) { return core->killed || core->nested(); });
}

}  // namespace lumidell::platform
