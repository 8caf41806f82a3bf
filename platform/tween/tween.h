#pragma once
// Handles to running tweens, made by the TweenManager:
//
//   tweens.DOScale(icon, {1.2, 1.2, 1.0}, 0.3).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// A handle does not own its tween. Once the tween has ended (completed, killed, or its target
// destroyed) every call on the handle does nothing and IsActive() is false, so a handle kept in
// a field is always safe to use.
//
// Settings are meant for the frame the tween is made in, before it first runs; a tween inside a
// sequence plays on the sequence's clock, so its own SetUpdate does nothing there.
//
// Callbacks, in order: OnStart once when its delay is over; OnUpdate after every step that moved
// it; OnComplete once at the end of its last loop; OnKill when it ends for any reason (after
// OnComplete). A tween whose target is destroyed ends without calling any of them.

#include <functional>
#include <memory>
#include <string>

#include "platform/tween/ease.h"
#include "platform/tween/loop_type.h"

namespace lumidell::platform {

class Object;
class TweenManager;

namespace tween_detail {
class TweenCore;
class SequenceCore;
}  // namespace tween_detail

template <class Self>
class TweenControls {
 public:
  // Tweens start with Ease::OutQuad, sequences and punches with Ease::Linear.
  Self& SetEase(Ease ease);
  // `loops` cycles (-1: forever; 0 counts as 1).
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  Self& SetDelay(double seconds);
  // True: the tween runs on real time, through a time scale of 0.
  Self& SetUpdate(bool ignoreTimeScale);
  // What TweenManager::Kill(target) finds it by. Once the target is destroyed the tween ends
  // with it; move, scale and punch tweens have their object as target from the start.
  Self& SetTarget(const Object& target);
  // What TweenManager::Kill(id) finds it by; several tweens may share one.
  Self& SetId(std::string id);
  Self& OnStart(std::function<void()> callback);
  Self& OnUpdate(std::function<void()> callback);
  Self& OnComplete(std::function<void()> callback);
  Self& OnKill(std::function<void()> callback);

  // Without `complete` the values stay where they are and OnComplete is not called; with it the
  // tween jumps to its end first (a tween looping forever to the end of its current cycle).
  // A tween inside a sequence is only killed with its sequence.
  void Kill(bool complete = false);
  // The same as Kill(true).
  void Complete();

  // Not yet ended (for a tween inside a sequence: its sequence has not ended).
  bool IsActive() const;
  // Active and past its delay.
  bool IsPlaying() const;

 protected:
  TweenControls() = default;
  explicit TweenControls(std::weak_ptr<tween_detail::TweenCore> core) : core_(std::move(core)) {}
  ~TweenControls() = default;

  Self& self() { return static_cast<Self&>(*this); }

  std::weak_ptr<tween_detail::TweenCore> core_;
};

class Sequence;

class Tween : public TweenControls<Tween> {
 public:
  // An empty handle: does nothing, never active.
  Tween() = default;

 private:
  friend class Sequence;
  friend class TweenManager;
  explicit Tween(std::weak_ptr<tween_detail::TweenCore> core) : TweenControls(std::move(core)) {}
};

// Tweens and callbacks laid out on one timeline. Build it in the frame it is made in: once it
// has started (or was put into another sequence) it cannot be changed. A tween goes into at
// most one sequence, before it has run.
class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;

  // At the end of everything placed so far.
  Sequence& Append(const Tween& tween);
  Sequence& Append(const Sequence& sequence) { return Append(sequence.AsTween()); }
  // At the start of the tween, callback or interval placed last.
  Sequence& Join(const Tween& tween);
  Sequence& Join(const Sequence& sequence) { return Join(sequence.AsTween()); }
  // At `seconds` from the start of the sequence; the sequence grows to hold it.
  Sequence& Insert(double seconds, const Tween& tween);
  Sequence& Insert(double seconds, const Sequence& sequence) { return Insert(seconds, sequence.AsTween()); }
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& AppendInterval(double seconds);
  // Moves everything placed so far later by `seconds`.
  Sequence& PrependInterval(double seconds);

  // The same sequence seen as a plain handle.
  Tween AsTween() const { return Tween(core_); }
  operator Tween() const { return AsTween(); }  // NOLINT(google-explicit-constructor)

 private:
  friend class TweenManager;
  explicit Sequence(std::weak_ptr<tween_detail::TweenCore> core) : TweenControls(std::move(core)) {}
  std::shared_ptr<tween_detail::SequenceCore> Core() const;
};

extern template class TweenControls<Tween>;
extern template class TweenControls<Sequence>;

}  // namespace lumidell::platform
