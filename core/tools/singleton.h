#pragma once
// The base of scene-bound managers of which one instance is meant to exist (the object pool,
// the resource catalogue, the tutorial driver). Every instance registers itself when it wakes,
// so the one made last wins and nothing is removed. Instance() answers the registered one while
// it is alive; only when there is none does it look for one by type, and keeps what it found.
//
// The registration is kept by the World (KeptInstance, last wins): it goes when its object is
// destroyed, with its scene or with its World, so the next scene (or the next test's World)
// starts afresh, and Worlds side by side do not mix.

#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"
#include "platform/engine/world.h"

namespace lumidell::hollern::tools {

template <class T>
class Singleton : public platform::Component {
 public:
  // The registered instance of `world`; otherwise the first T on an object active in the
  // hierarchy of its loaded scenes, which is registered; nullptr when there is none (nothing
  // is created).
  static T* Instance(const platform::World& world) {
    if (T* registered = Kept::Of(world)) return registered;
    T* found = world.FindObjectOfType<T>();
    if (found) static_cast<Singleton&>(*found).instance_.Claim(*found);
    return found;
  }

 protected:
  Singleton() = default;

  // Subclasses that wake themselves call this first.
  void Awake() override { instance_.Claim(static_cast<T&>(*this)); }

 private:
  using Kept = platform::KeptInstance<T, platform::KeepRule::LastWins>;
  Kept instance_;
};

}  // namespace lumidell::hollern::tools
