#pragma once
// The tweens of one World. Make it after the World and drop it before; it registers itself in
// the world's services (TweenManager::Of) and moves every tween once a frame, after Update
// (World::onLateUpdate), by the frame's scaled time or, with SetUpdate(true), its real time.
//
// A tween made during a frame first moves in the next one, so a 0.5-s tween started at any
// point ends 0.5 s of frames later. Start values (a move's starting position...) are read when
// the tween first moves, after its delay, as a tween of the engine would.
//
// Values reached through functions (an image's alpha or fill, a colour) name the object that
// owns them: the tween is found by it and ends, without calling anything, once it is destroyed.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/geometry.h"
#include "platform/engine/object.h"
#include "platform/engine/signal.h"
#include "platform/tween/tween.h"

namespace lumidell::platform {

class GameObject;
class World;

// A colour as the tweens see it; DOColor converts from any type with r, g, b, a members.
struct TweenRgba {
  double r = 1.0;
  double g = 1.0;
  double b = 1.0;
  double a = 1.0;
};

class TweenManager {
 public:
  explicit TweenManager(World& world);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager registered on `world`, or nullptr.
  static TweenManager* Of(World& world);

  // --- tweens of an object's transform (the object is their target) -----------------------
  Tween DOMove(GameObject& object, Vec3 to, double seconds);
  Tween DOLocalMove(GameObject& object, Vec3 to, double seconds);
  Tween DOScale(GameObject& object, Vec3 to, double seconds);
  // The same scale on all three axes.
  Tween DOScale(GameObject& object, double to, double seconds);
  // The scale swings out by `punch` and back about where it was, `vibrato` swings a second
  // (at least one), each back-swing `elasticity` (0..1) as far as the swing before it, and ends
  // where it began.
  Tween DOPunchScale(GameObject& object, Vec3 punch, double seconds, int vibrato = 10, double elasticity = 1.0);

  // --- values reached through functions, owned by `owner` -----------------------------------
  Tween DOFade(const Object& owner, std::function<double()> getAlpha, std::function<void(double)> setAlpha, double to,
               double seconds);
  Tween DOFillAmount(const Object& owner, std::function<double()> getFill, std::function<void(double)> setFill,
                     double to, double seconds);
  Tween DOColor(const Object& owner, std::function<TweenRgba()> getColor,
                std::function<void(const TweenRgba&)> setColor, TweenRgba to, double seconds);
  template <class C>
  Tween DOColor(const Object& owner, std::type_identity_t<std::function<C()>> getColor,
                std::type_identity_t<std::function<void(const C&)>> setColor, C to, double seconds) {
    using Channel = decltype(C{}.r);
    auto in = [get = std::move(getColor)] {
      const C c = get();
      return TweenRgba{static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b),
                       static_cast<double>(c.a)};
    };
    auto out = [set = std::move(setColor)](const TweenRgba& v) {
      C c{};
      c.r = static_cast<Channel>(v.r);
      c.g = static_cast<Channel>(v.g);
      c.b = static_cast<Channel>(v.b);
      c.a = static_cast<Channel>(v.a);
      set(c);
    };
    return DOColor(owner, std::function<TweenRgba()>(std::move(in)),
                   std::function<void(const TweenRgba&)>(std::move(out)),
                   TweenRgba{static_cast<double>(to.r), static_cast<double>(to.g), static_cast<double>(to.b),
                             static_cast<double>(to.a)},
                   seconds);
  }

  // --- the UI's own values: anything with the accessors of an image, a text or a canvas group
  // An alpha: a graphic's (image, text) or a canvas group's.
  template <class G>
  requires std::derived_from<G, Object> && requires(G& g) { g.SetAlpha(g.alpha()); }
  Tween DOFade(G& target, double to, double seconds) {
    using Alpha = decltype(target.alpha());
    // The target is captured by reference: the tween checks it is alive before each use.
    return DOFade(
        target, [&target] { return static_cast<double>(target.alpha()); },
        [&target](double a) { target.SetAlpha(static_cast<Alpha>(a)); }, to, seconds);
  }
  // A graphic's colour.
  template <class G>
  requires std::derived_from<G, Object> && requires(G& g) { g.SetColor(g.color()); }
  Tween DOColor(G& target, decltype(std::declval<G&>().color()) to, double seconds) {
    using C = decltype(target.color());
    return DOColor<C>(
        target, [&target] { return target.color(); }, [&target](const C& c) { target.SetColor(c); }, to, seconds);
  }
  // An image's fill amount.
  template <class G>
  requires std::derived_from<G, Object> && requires(G& g) { g.SetFillAmount(g.fillAmount()); }
  Tween DOFillAmount(G& target, double to, double seconds) {
    return DOFillAmount(
        target, [&target] { return static_cast<double>(target.fillAmount()); },
        [&target](double f) { target.SetFillAmount(f); }, to, seconds);
  }

  // --- plain values -------------------------------------------------------------------------
  // From `from` to `to`, `onStep` called with the value at every step; `key` is the tween's id
  // (Kill(key) finds it), "" for none. Without a target: the callback must check what it
  // touches still exists.
  Tween To(std::string key, double from, double to, double seconds, std::function<void(double)> onStep);
  // Rounded to the nearest whole number at every step.
  Tween ToInt(std::string key, int from, int to, double seconds, std::function<void(int)> onStep);

  // An empty sequence, to fill in the same frame.
  Sequence CreateSequence();
  // Calls `callback` after `seconds`, by default of real time (it fires through a time scale
  // of 0). Give it a target with SetTarget so it is dropped with that object.
  Tween DelayedCall(double seconds, std::function<void()> callback, bool ignoreTimeScale = true);

  // Kills every tween whose target is `target` (or with a tween of that target inside it), or
  // whose id is `id`. Returns how many were killed.
  int Kill(const Object& target, bool complete = false);
  int Kill(std::string_view id, bool complete = false);

  // Tweens not yet ended, sequences counted once with what is inside them.
  int activeCount() const;

 private:
  template <class Core>
  std::shared_ptr<Core> Track(std::shared_ptr<Core> core);
  Tween Transform(GameObject& object, Vec3 (GameObject::*get)() const, void (GameObject::*set)(Vec3), Vec3 to,
                  double seconds);
  Tween Accessor(const Object& owner, std::function<double()> get, std::function<void(double)> set, double to,
                 double seconds);
  int KillMatching(const std::function<bool(const tween_detail::TweenCore&)>& match, bool complete);
  void Step();
  void Sweep();

  World& world_;
  std::vector<std::shared_ptr<tween_detail::TweenCore>> roots_;
  Signal<>::Id hook_ = 0;
  bool stepping_ = false;
};

}  // namespace lumidell::platform
