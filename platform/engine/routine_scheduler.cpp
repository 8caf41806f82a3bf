/*
 * Drives started coroutines as tasks, from one suspension to the next. Start runs a routine's
 * first part at once; Suspend records what it waits for, and the two passes ask Ready and call
 * Resume once the wait is over. Finish ends a task, completed or stopped, but its entry stays in
 * tasks_ until a pass or teardown removes it, so indices hold while callbacks start and stop
 * routines. Delayed calls in calls_ are marked and removed the same way.
 */
#include "platform/engine/routine_scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/world.h"

namespace lumidell::platform {

namespace {

constexpr double kTimeEpsilon = FrameTime::kEpsilon;

// Negative, NaN and infinite durations all become 0, so such a wait ends at the next frame pass
// instead of never.
double SecondsOrZero(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

}  // namespace

RoutineScheduler::RoutineScheduler(World& world) : world_(world) {}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

double RoutineScheduler::ScaledNow() const { return world_.time().time(); }

double RoutineScheduler::RealNow() const { return world_.time().realtimeSinceStartup(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  auto task = std::make_shared<RoutineTask>(*this, owner, std::move(routine));
  // Linked before Resume below, because the body runs inside that call; the task is listed before
  // it too, so a StopAll from the body finds it.
  task->root.handle_.promise().task_ = task.get();
  task->leaf = task->root.handle_;
  tasks_.push_back(task);
  Resume(*task);
  return RoutineHandle(task);
}

void RoutineScheduler::Stop(const RoutineHandle& handle, const Component& owner) {
  auto task = handle.task_.lock();
  if (task && task->owner == &owner) Stop(*task);
}

void RoutineScheduler::StopAll(const Component& owner) {
  // By index with a held reference: stopping runs frame destructors, which may start routines.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    std::shared_ptr<RoutineTask> task = tasks_[i];
    if (task->owner == &owner) Stop(*task);
  }
}

void RoutineScheduler::Stop(RoutineTask& task) {
  if (task.finished) return;
  if (task.running) {
    // It is on the stack (it stopped itself, or its own code deactivated its object): it ends
    // when it next suspends.
    task.stopRequested = true;
    return;
  }
  Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
  if (task.finished) return;
  // Set before the frame is destroyed, so a destructor that stops this same routine returns at the
  // check above.
  task.finished = true;
  task.leaf = {};
  task.wait = {};
  World::CallbackScope scope(world_);
  Routine gone = std::move(task.root);
}

void RoutineScheduler::Resume(RoutineTask& task) {
  task.running = true;
  {
    World::CallbackScope scope(world_);
    task.leaf.resume();
  }
  task.running = false;
  if (task.stopRequested || task.root.handle_.done()) Finish(task);
}

void RoutineScheduler::Suspend(RoutineTask& task, RoutineWait wait) {
  using Kind = RoutineWait::Kind;
  task.wait = std::move(wait);
  // Ready wants a later pass than the one stored: a NextFrame wait begun in frame pass 5 stores 5
  // and is ready in pass 6. An EndOfFrame wait begun before a frame's end pass is ready in that
  // very pass, because the pass raises its counter first.
  task.waitSerial = task.wait.kind == Kind::EndOfFrame ? endOfFramePasses_ : framePasses_;
  if (task.wait.kind == Kind::ScaledSeconds) task.waitUntil = ScaledNow() + SecondsOrZero(task.wait.seconds);
  if (task.wait.kind == Kind::RealSeconds) task.waitUntil = RealNow() + SecondsOrZero(task.wait.seconds);
}

bool RoutineScheduler::CheckPredicate(RoutineTask& task) {
  auto predicate = task.wait.predicate;
  if (!predicate) return true;
  // Counts as running: a predicate that stops its own routine must not free the frame whose
  // locals it may be reading.
  task.running = true;
  bool result;
  {
    World::CallbackScope scope(world_);
    result = predicate();
  }
  task.running = false;
  return result;
}

bool RoutineScheduler::Ready(RoutineTask& task, bool endOfFramePass) {
  using Kind = RoutineWait::Kind;
  const Kind kind = task.wait.kind;
  if (endOfFramePass) return kind == Kind::EndOfFrame && task.waitSerial < endOfFramePasses_;
  if (kind == Kind::EndOfFrame || task.waitSerial >= framePasses_) return false;
  switch (kind) {
    case Kind::NextFrame: return true;
    // A wait of 2.5 s begun at 10.0 ends in the first pass whose clock reads 12.5, less the
    // tolerance for rounding.
    case Kind::ScaledSeconds: return ScaledNow() >= task.waitUntil - kTimeEpsilon;
    case Kind::RealSeconds: return RealNow() >= task.waitUntil - kTimeEpsilon;
    case Kind::Until: return CheckPredicate(task);
    // An empty predicate ends the wait. It is tested here because CheckPredicate answers true for
    // it, which the negation would turn into an endless wait.
    case Kind::While: return !task.wait.predicate || !CheckPredicate(task);
    case Kind::Routine: {
      auto other = task.wait.routine.lock();
      // An awaited routine that stands earlier in tasks_ and ends in this pass lets the waiter go
      // on in the same pass; one that stands later ends too late for that.
      return !other || other->finished;
    }
    case Kind::EndOfFrame: return false;
  }
  return false;
}

void RoutineScheduler::RunFramePass() {
  ++framePasses_;
  // Routines started during the pass have run their first part already and wait for a later one.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<RoutineTask> task = tasks_[i];
    if (task->finished || task->running) continue;
    const bool ready = Ready(*task, false);
    // Set when the predicate run by Ready stopped its own routine; the body must not go on.
    if (task->stopRequested) {
      Finish(*task);
    } else if (ready && !task->finished) {
      Resume(*task);
    }
  }

  // Calls are tried in the order they were made, not by due time, and ones added by a callback
  // wait for the next pass.
  const std::size_t calls = calls_.size();
  for (std::size_t i = 0; i < calls; ++i) {
    DelayedCall& call = calls_[i];
    if (call.done) continue;
    if (!call.owner) {
      call.done = true;
      continue;
    }
    if (call.serial >= framePasses_) continue;
    const double now = call.realtime ? RealNow() : ScaledNow();
    if (now < call.until - kTimeEpsilon) continue;
    call.done = true;
    std::function<void()> callback = std::move(call.callback);  // `call` may move as calls are added
    World::CallbackScope scope(world_);
    callback();
  }
  std::erase_if(calls_, [](const DelayedCall& c) { return c.done; });
  std::erase_if(tasks_, [](const auto& t) { return t->finished; });
}

void RoutineScheduler::RunEndOfFramePass() {
  ++endOfFramePasses_;
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<RoutineTask> task = tasks_[i];
    if (!task->finished && !task->running && Ready(*task, true)) Resume(*task);
  }
  std::erase_if(tasks_, [](const auto& t) { return t->finished; });
}

InvokeHandle RoutineScheduler::Invoke(const Object& owner, double seconds, std::function<void()> callback,
                                      bool ignoreTimeScale) {
  if (!callback) return {};
  const double now = ignoreTimeScale ? RealNow() : ScaledNow();
  const std::uint64_t id = ++lastInvokeId_;
  calls_.push_back(DelayedCall{id, WeakRef<const Object>(owner), now + SecondsOrZero(seconds), ignoreTimeScale,
                               framePasses_, std::move(callback)});
  return InvokeHandle{id};
}

void RoutineScheduler::CancelInvoke(InvokeHandle handle) {
  // Only marks the call, as this may run inside the loop of RunFramePass; an empty handle matches
  // nothing.
  for (auto& call : calls_) {
    if (call.id == handle.id) call.done = true;
  }
}

void RoutineScheduler::CancelInvokes(const Object& owner) {
  for (auto& call : calls_) {
    if (call.owner.get() == &owner) call.done = true;
  }
}

void RoutineScheduler::StopEverything() {
  // The size is read anew each round, so routines started by frame destructors are ended as well.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    std::shared_ptr<RoutineTask> task = tasks_[i];
    task->stopRequested = false;
    task->running = false;
    Finish(*task);
  }
  tasks_.clear();
  calls_.clear();
}

}  // namespace lumidell::platform
