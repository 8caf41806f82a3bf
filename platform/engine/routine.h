#pragma once
// Resumable routines on C++20 coroutines, run by the world's frame loop.
//
//   Routine Blink(GameObject& go) {
//     go.SetActive(false);
//     co_await WaitForSeconds{0.5};
//     go.SetActive(true);
//   }
//   component.StartCoroutine(Blink(go));
//
// The rules the game relies on:
// - StartCoroutine runs the routine at once, up to its first co_await.
// - A routine belongs to the component that started it; it stops when that component's object
//   leaves the active hierarchy or the component is destroyed. Stopping destroys the coroutine
//   frame at once, or when it next suspends if the routine stops itself.
// - Every wait suspends at least until a later pass: NextFrame, the timed waits and the
//   predicates are checked in the frame's routine pass (before Update), EndOfFrame after Update.
// - `co_await SomeRoutine()` (or `co_await std::move(named)`) runs the inner routine in place,
//   like a call, and carries on when it ends; `co_await handle` waits for a routine started
//   elsewhere to end or stop.
// - Lambdas that are coroutines must not capture what dies before the routine: pass by value.

#include <coroutine>
#include <functional>
#include <memory>

namespace lumidell::platform {

class RoutineTask;
class RoutinePromise;
class RoutineScheduler;
struct RoutineWait;
using RoutineCoroutine = std::coroutine_handle<RoutinePromise>;

class [[nodiscard]] Routine {
 public:
  using promise_type = RoutinePromise;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // False for a default-made or finished routine.
  bool valid() const { return handle_ && !handle_.done(); }

  struct CallAwaiter {
    Routine& routine;
    bool await_ready() const noexcept { return !routine.valid(); }
    std::coroutine_handle<> await_suspend(RoutineCoroutine parent) noexcept;
    void await_resume() const noexcept {}
  };
  CallAwaiter operator co_await() && noexcept { return CallAwaiter{*this}; }

 private:
  friend class RoutinePromise;
  friend class RoutineScheduler;
  explicit Routine(RoutineCoroutine handle) : handle_(handle) {}

  RoutineCoroutine handle_;
};

class RoutinePromise {
 public:
  Routine get_return_object() noexcept { return Routine(RoutineCoroutine::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(RoutineCoroutine self) noexcept;
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  // The game does not throw; should a routine do so anyway, it is logged and stopped.
  void unhandled_exception() noexcept;

 private:
  friend class Routine;
  friend class RoutineScheduler;
  friend void SuspendRoutine(RoutineCoroutine routine, RoutineWait wait);
  RoutineTask* task_ = nullptr;
  RoutineCoroutine parent_;
};

// What a suspended routine waits for; built by the awaitables below.
struct RoutineWait {
  enum class Kind { NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until, While, Routine };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> predicate;
  std::weak_ptr<RoutineTask> routine;
};

// Hands the wait to the scheduler of the routine being suspended.
void SuspendRoutine(RoutineCoroutine routine, RoutineWait wait);

template <RoutineWait::Kind K>
struct BasicWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineCoroutine h) const { SuspendRoutine(h, RoutineWait{K}); }
  void await_resume() const noexcept {}
};

// Resume at the next routine pass (the next frame's, when suspended from a routine or Update).
struct NextFrame : BasicWait<RoutineWait::Kind::NextFrame> {};
// Resume after this frame's Update pass, before destroys and rendering.
struct EndOfFrame : BasicWait<RoutineWait::Kind::EndOfFrame> {};

// Scaled time: never ends while the time scale is 0.
struct WaitForSeconds {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineCoroutine h) const {
    SuspendRoutine(h, RoutineWait{RoutineWait::Kind::ScaledSeconds, seconds});
  }
  void await_resume() const noexcept {}
};

// Real time from the world's clock, untouched by the time scale and the per-frame cap.
struct WaitForSecondsRealtime {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineCoroutine h) const {
    SuspendRoutine(h, RoutineWait{RoutineWait::Kind::RealSeconds, seconds});
  }
  void await_resume() const noexcept {}
};

// Checked once per routine pass, from the next one on.
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineCoroutine h) const {
    SuspendRoutine(h, RoutineWait{RoutineWait::Kind::Until, 0.0, predicate});
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineCoroutine h) const {
    SuspendRoutine(h, RoutineWait{RoutineWait::Kind::While, 0.0, predicate});
  }
  void await_resume() const noexcept {}
};

// A started routine, as StartCoroutine returns it. It does not own the routine: copies are
// cheap, and a handle to a routine that ended or was stopped just reports it is not running.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }

  struct Awaiter {
    std::weak_ptr<RoutineTask> task;
    bool await_ready() const noexcept;
    void await_suspend(RoutineCoroutine h) const;
    void await_resume() const noexcept {}
  };
  // Waits until that routine has ended or was stopped.
  Awaiter operator co_await() const noexcept { return Awaiter{task_}; }

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : task_(std::move(task)) {}

  std::weak_ptr<RoutineTask> task_;
};

}  // namespace lumidell::platform
