#pragma once
// The base of every behaviour on a game object. The world calls the hooks in the engine's order:
//
// - Awake: once, when the component is added to an object that is active in the hierarchy, or
//   else when its object first becomes so. Awake runs even when `enabled` is false. A scene's
//   objects wake together after its builder has made all of them.
// - OnEnable: each time the component becomes active-and-enabled (after Awake the first time).
// - Start: once, before the first Update, at the start-up step of the next frame that begins
//   with the component active-and-enabled (so objects made during an Update start next frame).
// - Update: every frame while active-and-enabled, after Start.
// - OnDisable: each time it stops being active-and-enabled, including before it is destroyed.
// - OnDestroy: once, when destroyed, only for a component that was awake.
//
// Routines started here stop when the object leaves the active hierarchy or the component is
// destroyed; disabling the component alone does not stop them.

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace lumidell::platform {

class GameObject;
class World;

class Component : public Object {
 public:
  virtual ~Component() = default;

  // Set by AddComponent once the component is made: constructors must not use it (Awake can).
  GameObject& gameObject() const { return *gameObject_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Awake, enabled, on an object active in the hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const { return live_; }
  // The world has begun destroying it or its object (its OnDisable and OnDestroy run or have
  // run); it is still in memory until the end of that destroy.
  bool isBeingDestroyed() const;

  // Runs the routine up to its first co_await now. On an inactive object nothing runs: the
  // routine is dropped with a warning and the handle is empty.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;

  void CallAwake();
  // Delivers OnEnable/OnDisable when the active-and-enabled state has changed.
  void RefreshLive();
  void CallStart();
  void CallUpdate();
  void CallOnDestroy();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool live_ = false;
  bool destroying_ = false;
  int liveSlot_ = -1;  // place in the world's list of live components
};

}  // namespace lumidell::platform
