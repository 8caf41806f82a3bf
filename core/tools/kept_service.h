#pragma once
// One instance of T per World, made on first use and kept for the whole run: a component on an
// object of its own that survives scene changes and goes with the World. It takes the same
// per-World slot as the game's managers, so it is the same object for every caller of that World
// and a fresh one for the next World (each test starts empty).

#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"
#include "platform/engine/world.h"

namespace lumidell::hollern::tools {

template <class T>
class KeptService : public platform::Component {
  using Slot = platform::KeptInstance<T, platform::KeepRule::FirstWins>;

 public:
  // The instance of `world`, made now when there is none yet.
  static T& Of(platform::World& world) {
    if (T* existing = Slot::Of(world)) return *existing;
    platform::GameObject& holder = world.CreateGameObject(T::kObjectName);
    world.DontDestroyOnLoad(holder);
    T& made = holder.AddComponent<T>();
    static_cast<KeptService&>(made).slot_.Claim(made);
    return made;
  }
  // The instance of `world` if one was made, else null (nothing is made).
  static T* Find(const platform::World& world) { return Slot::Of(world); }

 protected:
  KeptService() = default;

 private:
  Slot slot_;
};

}  // namespace lumidell::hollern::tools
