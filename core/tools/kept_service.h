#pragma once
// One instance of T per World, made on first use and kept for the whole run: a component on an
// object of its own that survives scene changes and goes with the World. It is found through the
// world's services, so it is the same object for every caller of that World and a fresh one for
// the next World (each test starts empty). This is the one place such run-long state is reached.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/world.h"

namespace lumidell::hollern::tools {

template <class T>
class KeptService : public platform::Component {
 public:
  // The instance of `world`, made now when there is none yet.
  static T& Of(platform::World& world) {
    if (T* existing = world.services().Get<T>()) return *existing;
    platform::GameObject& holder = world.CreateGameObject(T::kObjectName);
    world.DontDestroyOnLoad(holder);
    T& made = holder.AddComponent<T>();
    world.services().Set<T>(&made);
    return made;
  }
  // The instance of `world` if one was made, else null (nothing is made).
  static T* Find(platform::World& world) { return world.services().Get<T>(); }

 protected:
  KeptService() = default;

  void OnDestroy() override {
    platform::ServiceRegistry& services = world().services();
    if (services.Get<T>() == static_cast<T*>(this)) services.Remove<T>();
  }
};

}  // namespace lumidell::hollern::tools
