#pragma once
// Runs the world's routines and delayed calls. Engine-internal: game code starts routines with
// Component::StartCoroutine and delayed calls with World::Invoke.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform {

class Component;
class RoutineScheduler;
class World;

// One started routine with the stack of routines it is awaiting in place.
class RoutineTask {
 public:
  RoutineTask(RoutineScheduler& runBy, Component& startedBy, Routine routine)
      : scheduler(&runBy), owner(&startedBy), root(std::move(routine)) {}

  RoutineScheduler* scheduler;
  Component* owner;  // valid while not finished: a component stops its routines before it goes
  Routine root;
  RoutineCoroutine leaf;  // the innermost routine, the one to resume
  RoutineWait wait;
  std::uint64_t waitSerial = 0;  // pass counter when the wait began
  double waitUntil = 0.0;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

// A delayed call; it identifies the call for CancelInvoke.
struct InvokeHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  // Only stops a routine that `owner` started.
  void Stop(const RoutineHandle& handle, const Component& owner);
  void StopAll(const Component& owner);

  InvokeHandle Invoke(const Object& owner, double seconds, std::function<void()> callback, bool ignoreTimeScale);
  void CancelInvoke(InvokeHandle handle);
  void CancelInvokes(const Object& owner);

  // The frame's routine pass (NextFrame, timed waits, predicates, awaited routines, then
  // delayed calls) and its end-of-frame pass.
  void RunFramePass();
  void RunEndOfFramePass();

  void Suspend(RoutineTask& task, RoutineWait wait);
  // Teardown: stops everything still running.
  void StopEverything();

 private:
  struct DelayedCall {
    std::uint64_t id;
    WeakRef<const Object> owner;
    double until;
    bool realtime;
    std::uint64_t serial;
    std::function<void()> callback;
    bool done = false;
  };

  bool Ready(RoutineTask& task, bool endOfFramePass);
  bool CheckPredicate(RoutineTask& task);
  void Resume(RoutineTask& task);
  void Stop(RoutineTask& task);
  void Finish(RoutineTask& task);
  double ScaledNow() const;
  double RealNow() const;

  World& world_;
  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  std::vector<DelayedCall> calls_;
  std::uint64_t framePasses_ = 0;
  std::uint64_t endOfFramePasses_ = 0;
  std::uint64_t lastInvokeId_ = 0;
};

}  // namespace lumidell::platform
