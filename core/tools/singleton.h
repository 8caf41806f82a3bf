#pragma once
// The base of scene-bound managers of which one instance is meant to exist (the object pool,
// the resource catalogue, the tutorial driver). Every instance registers itself when it wakes,
// so the one made last wins and nothing is removed. Instance() answers the registered one while
// it is alive; only when there is none does it look for one by type, and keeps what it found.
//
// The registration is a weak handle: it goes empty when its object is destroyed, with its scene
// or with its World, so the next scene (or the next test's World) starts afresh. Instance()
// answers only what lives in the World asked about, so Worlds side by side do not mix.

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"
#include "platform/engine/world.h"

namespace lumidell::hollern::tools {

template <class T>
class Singleton : public platform::Component {
 public:
  // The registered instance of `world`; otherwise the first T on an object active in the
  // hierarchy of its loaded scenes, which is registered; nullptr when there is none (nothing
  // is created).
  static T* Instance(const platform::World& world) {
    if (T* registered = instance_.get(); registered && &registered->world() == &world) return registered;
    T* found = world.FindObjectOfType<T>();
    if (found) instance_ = *found;
    return found;
  }

 protected:
  Singleton() = default;

  // Subclasses that wake themselves call this first.
  void Awake() override { instance_ = static_cast<T&>(*this); }

 private:
  static inline platform::WeakRef<T> instance_;
};

}  // namespace lumidell::hollern::tools
