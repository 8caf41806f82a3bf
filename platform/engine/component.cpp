/*
 * Turns changes of a component's flags into hook calls. SetEnabled and the game object both go
 * through RefreshLive, which calls a hook only when the wanted state differs from live_. Each hook
 * runs inside a World::CallbackScope. The component must be attached first, since nearly
 * everything here goes through gameObject_.
 */
#include "platform/engine/component.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell::platform {

World& Component::world() const { return gameObject_->world(); }

// gameObject_ is still null before the component is attached.
bool Component::isBeingDestroyed() const { return destroying_ || (gameObject_ && gameObject_->destroying_); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshLive();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!gameObject_->activeInHierarchy() || destroying_) {
    Log::Warning("Routine not started: game object '" + gameObject_->name() + "' is inactive");
    return {};
  }
  return world().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { world().routines().Stop(handle, *this); }

void Component::StopAllCoroutines() { world().routines().StopAll(*this); }

void Component::CallAwake() {
  if (awake_) return;
  // Set before the hook so that Awake cannot run twice. If Awake calls SetEnabled(false), live_ is
  // still false, so neither OnEnable nor OnDisable follows.
  awake_ = true;
  World::CallbackScope scope(world());
  Awake();
}

void Component::RefreshLive() {
  // The one place that decides the state; a change to any of these inputs needs a RefreshLive call
  // to take effect.
  const bool live = enabled_ && awake_ && !destroying_ && gameObject_->activeInHierarchy();
  if (live == live_) return;
  // Set first: a hook that flips the state again sees where things stand.
  live_ = live;
  World& w = world();
  World::CallbackScope scope(w);
  if (live) {
    w.RegisterLive(*this);
    OnEnable();
  } else {
    w.UnregisterLive(*this);
    OnDisable();
  }
}

void Component::CallStart() {
  started_ = true;
  World::CallbackScope scope(world());
  Start();
}

void Component::CallUpdate() {
  World::CallbackScope scope(world());
  Update();
}

void Component::CallOnDestroy() {
  if (!awake_) return;
  World::CallbackScope scope(world());
  OnDestroy();
}

}  // namespace lumidell::platform
