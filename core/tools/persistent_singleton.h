#pragma once
// The two bases of managers kept across scene changes. PersistentSingleton keeps the first
// instance and removes any later copy; PersistentHumbleSingleton keeps the newest and removes
// the older ones. Instance() of either makes one when none exists.
//
// As with Singleton, the registration is kept by the World (KeptInstance), so it goes with its
// object or its World, and Worlds side by side do not mix.

#include <typeinfo>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/kept_instance.h"
#include "platform/engine/world.h"

namespace lumidell::hollern::tools {

namespace singleton_detail {

// A new kept root object carrying a T: what Instance() makes when there is none.
template <class T>
T& MakeKept(platform::World& world) {
  platform::GameObject& holder = world.CreateGameObject(typeid(T).name());
  return holder.AddComponent<T>();
}

}  // namespace singleton_detail

template <class T>
class PersistentSingleton : public platform::Component {
  using Kept = platform::KeptInstance<T, platform::KeepRule::FirstWins>;

 public:
  // The registered instance, else the first live T of the loaded scenes, else a new one.
  static T* Instance(platform::World& world) {
    if (T* registered = Kept::Of(world)) return registered;
    if (T* found = world.FindObjectOfType<T>()) {
      static_cast<PersistentSingleton&>(*found).kept_.Claim(*found);
      return found;
    }
    return &singleton_detail::MakeKept<T>(world);
  }

  bool enabledAsInstance() const { return _enabled; }

 protected:
  PersistentSingleton() = default;

  // Subclasses that wake themselves call this first.
  void Awake() override {
    if (kept_.Claim(static_cast<T&>(*this))) {
      world().DontDestroyOnLoad(gameObject().root());
      _enabled = true;
    } else {
      world().Destroy(gameObject());
    }
  }

 private:
  Kept kept_;
  bool _enabled = false;
};

template <class T>
class PersistentHumbleSingleton : public platform::Component {
  using Kept = platform::KeptInstance<T, platform::KeepRule::LastWins>;

 public:
  static T* Instance(platform::World& world) {
    if (T* registered = Kept::Of(world)) return registered;
    if (T* found = world.FindObjectOfType<T>()) {
      static_cast<PersistentHumbleSingleton&>(*found).kept_.Claim(*found);
      return found;
    }
    return &singleton_detail::MakeKept<T>(world);
  }

  // Game time since start-up when this instance was set up.
  double InitializationTime = 0.0;

 protected:
  PersistentHumbleSingleton() = default;

  // The older copies go at the end of the frame; the registration stays with the one already
  // registered until then.
  void Awake() override {
    platform::World& w = world();
    InitializationTime = w.time().time();
    w.DontDestroyOnLoad(gameObject().root());
    for (T* other : w.FindObjectsOfType<T>()) {
      if (other != this && other->InitializationTime < InitializationTime) w.Destroy(other->gameObject());
    }
    if (!Kept::Of(w)) kept_.Claim(static_cast<T&>(*this));
  }

 private:
  Kept kept_;
};

}  // namespace lumidell::hollern::tools
