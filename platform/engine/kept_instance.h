#pragma once
// The one instance of a game manager in a world (the data controller, the scene controller, the
// game clock...). The manager holds a KeptInstance member and claims it when it wakes or starts;
// the world's part registry keeps the claim under the manager's class, so two worlds side by
// side each have their own, and nothing outlives its world.
//
// The rule says what a second copy (the first scene loaded again) does:
// - FirstWins: the copy does not get the slot while the first one lives; Claim answers false and
//   the manager decides whether the copy stays inert or destroys itself.
// - LastWins: the copy takes the slot over.
// Once the kept manager is being destroyed the slot is empty, and the next claim wins.

#include <concepts>

#include "platform/engine/component.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/world.h"

namespace lumidell::platform {

enum class KeepRule { FirstWins, LastWins };

template <class T, KeepRule Rule>
class KeptInstance {
 public:
  // True when `self` is the kept instance after the call.
  bool Claim(T& self) {
    static_assert(std::derived_from<T, Component>, "a kept instance is a component of its world");
    PartRegistry& parts = self.world().parts();
    const T* kept = parts.GetPlugged<T>();
    if (kept == &self) return true;
    if (Rule == KeepRule::FirstWins && kept != nullptr) return false;
    plug_ = parts.Plug<T>(self);
    return true;
  }
  // The kept T of `world`; nullptr before one claims it and once it is being destroyed.
  static T* Of(const World& world) { return world.parts().GetPlugged<T>(); }

 private:
  PartPlug plug_;
};

}  // namespace lumidell::platform
