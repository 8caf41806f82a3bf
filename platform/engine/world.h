#pragma once
// The one engine instance: scenes and their objects, routines and delayed calls, frame time,
// pending destroys and the platform services. There are no globals: everything reaches the
// world through the object it is on (gameObject().world()), so tests run several side by side.
//
// One frame (Tick), in this order:
//   1. onPreUpdate (input and other per-frame polls of later modules)
//   2. frame time
//   3. scene step (queued loads and unloads)
//   4. Start of components that became active-and-enabled since
//   5. routine pass (NextFrame, timed waits, predicates), then delayed calls
//   6. Update, then onLateUpdate (tweens and other per-frame animation of later modules)
//   7. end-of-frame routines
//   8. pending destroys
//   9. onRender
//
// Destroy is deferred to step 8 of the frame (or the first frame at least `delay` seconds of
// scaled time later). An object marked for destroy keeps working until then. Destroying an
// object: first OnDisable top-down through its subtree (as a deactivation does), routines
// stopped, then OnDestroy top-down, then every handle to the subtree goes empty and its memory
// is released, children and components before their owner.
//
// DestroyImmediate does that at once, but only from the outside (tests, teardown): called from
// any hook, routine or callback it is turned into a Destroy, because the object asking is often
// the one on the stack.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/clock.h"
#include "platform/engine/frame_time.h"
#include "platform/engine/game_object.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/service_registry.h"
#include "platform/engine/signal.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform {

class World {
 public:
  explicit World(const IMonotonicClock& clock);
  // Destroys every object, kept ones included, with their OnDisable and OnDestroy.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  FrameTime& time() { return time_; }
  const FrameTime& time() const { return time_; }
  SceneManager& scenes() { return *scenes_; }
  const SceneManager& scenes() const { return *scenes_; }
  ServiceRegistry& services() { return services_; }
  // The scene parts plugged in by port, and the kept managers.
  PartRegistry& parts() { return parts_; }
  const PartRegistry& parts() const { return parts_; }

  // A new root, active itself, in the scene being built or else the active scene.
  GameObject& CreateGameObject(std::string name);

  void Destroy(GameObject& object, double delaySeconds = 0.0);
  void Destroy(Component& component, double delaySeconds = 0.0);
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);

  // Keeps a root object (and its subtree) across Single loads. Non-root objects are refused
  // with a warning.
  void DontDestroyOnLoad(GameObject& object);

  // The first component of type T on an object active in the hierarchy: loaded scenes in load
  // order, then the kept objects, each tree depth first.
  template <class T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    ForEachObject([&](const GameObject& go) {
      if (go.activeInHierarchy()) found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> all;
    ForEachObject([&](const GameObject& go) {
      if (!go.activeInHierarchy()) return true;
      for (const auto& c : go.components_) {
        if (auto* found = dynamic_cast<T*>(c.get())) all.push_back(found);
      }
      return true;
    });
    return all;
  }

  // The first object active in the hierarchy with this name, in the order of FindObjectOfType;
  // null when there is none.
  GameObject* FindActiveObject(std::string_view name) const;

  // Calls `callback` once after `seconds` (scaled unless ignoreTimeScale), in the routine pass
  // of a later frame. It is dropped unrun if `owner` is destroyed first; deactivating the
  // owner does not cancel it.
  InvokeHandle Invoke(const Object& owner, double seconds, std::function<void()> callback,
                      bool ignoreTimeScale = false);
  void CancelInvoke(InvokeHandle handle);
  // Drops every delayed call still pending for `owner` (an object put back in a pool must not be
  // called back for its previous life).
  void CancelInvokes(const Object& owner);

  Signal<> onPreUpdate;
  // After Update, with this frame's time: what animates values the game set in Update.
  Signal<> onLateUpdate;
  Signal<> onRender;

  // Runs one frame. Calling it from inside a frame or a callback is refused (logged).
  void Tick();

 private:
  friend class Component;
  friend class GameObject;
  friend class RoutineScheduler;
  friend class SceneManager;

  // Marks the time the engine spends in game code, where DestroyImmediate must not free.
  class CallbackScope {
   public:
    explicit CallbackScope(World& world) : world_(world) { ++world_.callbackDepth_; }
    ~CallbackScope() { --world_.callbackDepth_; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

   private:
    World& world_;
  };

  struct PendingDestroy {
    WeakRef<GameObject> object;
    WeakRef<Component> component;
    double until;
    bool done = false;
  };

  RoutineScheduler& routines() { return *routines_; }
  std::int64_t tickIndex() const { return tickIndex_; }
  void ForEachObject(const std::function<bool(const GameObject&)>& visit) const;

  void RegisterLive(Component& component);
  void UnregisterLive(Component& component);
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void RunStarts();
  void RunUpdates();
  void RunDestroys();

  FrameTime time_;
  ServiceRegistry services_;
  PartRegistry parts_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<Component*> live_;  // active-and-enabled components; null where one left
  std::vector<PendingDestroy> pendingDestroys_;
  std::int64_t tickIndex_ = 0;
  int callbackDepth_ = 0;
  bool ticking_ = false;
};

}  // namespace lumidell::platform
