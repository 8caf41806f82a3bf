/*
 * Links nested coroutine frames into one task and passes control between them. Awaiting an inner
 * routine records the outer one as its parent and makes the inner frame the task's leaf; finishing
 * normally moves the leaf back. Waits go through SuspendRoutine to the task's scheduler, while
 * handles watch the task weakly.
 */
#include "platform/engine/routine.h"

#include <exception>
#include <string>

#include "platform/base/log.h"
#include "platform/engine/routine_scheduler.h"

namespace lumidell::platform {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::CallAwaiter::await_suspend(RoutineCoroutine parent) noexcept {
  RoutineCoroutine child = routine.handle_;
  RoutinePromise& promise = child.promise();
  // The inner routine needs the task too: SuspendRoutine drops the wait of a routine without one,
  // so nothing would resume it.
  promise.task_ = parent.promise().task_;
  promise.parent_ = parent;
  if (promise.task_) promise.task_->leaf = child;
  return child;
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineCoroutine self) noexcept {
  RoutinePromise& promise = self.promise();
  // An inner routine hands control back to the one awaiting it, unless the whole routine is
  // being stopped: then the scheduler gets control and destroys the stack from the root.
  if (promise.parent_ && promise.task_ && !promise.task_->stopRequested) {
    promise.task_->leaf = promise.parent_;
    return promise.parent_;
  }
  return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() noexcept {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("A routine stopped on an exception: " + what);
  // Set before the final suspend, so FinalAwaiter does not resume the awaiting parent as if the
  // inner routine had ended normally.
  if (task_) task_->stopRequested = true;
}

void SuspendRoutine(RoutineCoroutine routine, RoutineWait wait) {
  RoutineTask* task = routine.promise().task_;
  if (task) task->scheduler->Suspend(*task, std::move(wait));
}

bool RoutineHandle::IsRunning() const {
  auto task = task_.lock();
  return task && !task->finished;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
  auto t = task.lock();
  // An empty handle or an ended routine counts as ready, so the awaiting routine carries on
  // without suspending.
  return !t || t->finished;
}

void RoutineHandle::Awaiter::await_suspend(RoutineCoroutine h) const {
  SuspendRoutine(h, RoutineWait{RoutineWait::Kind::Routine, 0.0, {}, task});
}

}  // namespace lumidell::platform
