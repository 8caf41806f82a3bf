#pragma once
// The two bases of managers kept across scene changes. PersistentSingleton keeps the first
// instance and removes any later copy; PersistentHumbleSingleton keeps the newest and removes
// the older ones. Instance() of either makes one when none exists.
//
// As with Singleton, the registration is a weak handle checked against the World asked about,
// so it goes empty with its object or its World and Worlds side by side do not mix.

#include <string>
#include <typeinfo>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/weak_ref.h"
#include "platform/engine/world.h"

namespace lumidell::hollern::tools {

namespace singleton_detail {

template <class T>
T* Live(const platform::WeakRef<T>& ref, const platform::World& world) {
  T* registered = ref.get();
  return registered && &registered->world() == &world ? registered : nullptr;
}

// A new kept root object carrying a T: what Instance() makes when there is none.
template <class T>
T& MakeKept(platform::World& world) {
  platform::GameObject& holder = world.CreateGameObject(typeid(T).name());
  return holder.AddComponent<T>();
}

}  // namespace singleton_detail

template <class T>
class PersistentSingleton : public platform::Component {
 public:
  // The registered instance, else the first live T of the loaded scenes, else a new one.
  static T* Instance(platform::World& world) {
    if (T* registered = singleton_detail::Live(instance_, world)) return registered;
    if (T* found = world.FindObjectOfType<T>()) {
      instance_ = *found;
      return found;
    }
    return &singleton_detail::MakeKept<T>(world);
  }

  bool enabledAsInstance() const { return _enabled; }

 protected:
  PersistentSingleton() = default;

  // Subclasses that wake themselves call this first.
  void Awake() override {
    T* registered = singleton_detail::Live(instance_, world());
    if (!registered) {
      instance_ = static_cast<T&>(*this);
      world().DontDestroyOnLoad(gameObject().root());
      _enabled = true;
    } else if (registered != this) {
      world().Destroy(gameObject());
    }
  }

 private:
  static inline platform::WeakRef<T> instance_;
  bool _enabled = false;
};

template <class T>
class PersistentHumbleSingleton : public platform::Component {
 public:
  static T* Instance(platform::World& world) {
    if (T* registered = singleton_detail::Live(instance_, world)) return registered;
    if (T* found = world.FindObjectOfType<T>()) {
      instance_ = *found;
      return found;
    }
    return &singleton_detail::MakeKept<T>(world);
  }

  // Game time since start-up when this instance was set up.
  double InitializationTime = 0.0;

 protected:
  PersistentHumbleSingleton() = default;

  void Awake() override {
    platform::World& w = world();
    InitializationTime = w.time().time();
    w.DontDestroyOnLoad(gameObject().root());
    for (T* other : w.FindObjectsOfType<T>()) {
      if (other != this && other->InitializationTime < InitializationTime) w.Destroy(other->gameObject());
    }
    if (!singleton_detail::Live(instance_, w)) instance_ = static_cast<T&>(*this);
  }

 private:
  static inline platform::WeakRef<T> instance_;
};

}  // namespace lumidell::hollern::tools
