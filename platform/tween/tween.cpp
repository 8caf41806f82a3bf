/*
 * Forwards the calls on tween and sequence handles to the cores that do the work. Each call locks
 * the handle's weak pointer first and does nothing when the core is gone; the setters still return
 * the handle, so a chain of calls runs on. Settings are written straight into the core's fields,
 * while killing and laying out a timeline go through the core's own methods, which refuse what is
 * not allowed.
 */
#include "platform/tween/tween.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/weak_ref.h"
#include "platform/tween/tween_core.h"

namespace lumidell::platform {

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease) {
  if (auto core = core_.lock()) core->ease = ease;
  return self();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
  if (auto core = core_.lock()) {
    if (loops < 0 && core->nested()) {
      Log::Warning("A tween inside a sequence cannot loop forever; its loops are left as they were");
    } else {
      core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
      core->loopType = type;
    }
  }
  return self();
}

template <class Self>
Self& TweenControls<Self>::SetDelay(double seconds) {
  // An infinite delay would never run out, so whatever is not finite and positive counts as none.
  if (auto core = core_.lock()) core->delay = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
  return self();
}

template <class Self>
Self& TweenControls<Self>::SetUpdate(bool ignoreTimeScale) {
  if (auto core = core_.lock()) core->ignoreTimeScale = ignoreTimeScale;
  return self();
}

template <class Self>
Self& TweenControls<Self>::SetTarget(const Object& target) {
  if (auto core = core_.lock()) {
    core->target = WeakRef<const Object>(target);
    // Kept beside the reference so that Targets never matches a tween that was given no target.
    core->hasTarget = true;
  }
  return self();
}

template <class Self>
Self& TweenControls<Self>::SetId(std::string id) {
  if (auto core = core_.lock()) core->id = std::move(id);
  return self();
}

template <class Self>
Self& TweenControls<Self>::OnStart(std::function<void()> callback) {
  // There is one slot for each event: a second call replaces the first callback.
  if (auto core = core_.lock()) core->onStart = std::move(callback);
  return self();
}

template <class Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> callback) {
  if (auto core = core_.lock()) core->onUpdate = std::move(callback);
  return self();
}

template <class Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> callback) {
  if (auto core = core_.lock()) core->onComplete = std::move(callback);
  return self();
}

template <class Self>
Self& TweenControls<Self>::OnKill(std::function<void()> callback) {
  if (auto core = core_.lock()) core->onKill = std::move(callback);
  return self();
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
  if (auto core = core_.lock()) core->Kill(complete);
}

template <class Self>
void TweenControls<Self>::Complete() {
  Kill(true);
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
  auto core = core_.lock();
  // A nested tween is judged by its outermost sequence, since reaching its own end does not kill
  // it.
  return core && !core->Root().killed;
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
  auto core = core_.lock();
  if (!core) return false;
  const tween_detail::TweenCore& root = core->Root();
  // For a nested tween this is the sequence's start, so it holds even before the tween's own turn
  // has come.
  return !root.killed && root.started;
}

// The member bodies are in this .cpp, so both handle types must be instantiated here to match the
// extern declarations.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

std::shared_ptr<tween_detail::SequenceCore> Sequence::Core() const {
  // The cast is unchecked and relies on a Sequence handle pointing at a SequenceCore; a released
  // core gives null, which the callers test.
  return std::static_pointer_cast<tween_detail::SequenceCore>(core_.lock());
}

Sequence& Sequence::Append(const Tween& tween) {
  if (auto core = Core()) core->Append(tween.core_.lock());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto core = Core()) core->Join(tween.core_.lock());
  return *this;
}

Sequence& Sequence::Insert(double seconds, const Tween& tween) {
  // A handle with no tween behind it passes null, which the core refuses with a warning.
  if (auto core = Core()) core->Insert(seconds, tween.core_.lock());
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto core = Core()) core->AppendCallback(std::move(callback));
  return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
  if (auto core = Core()) core->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
  if (auto core = Core()) core->PrependInterval(seconds);
  return *this;
}

}  // namespace lumidell::platform
