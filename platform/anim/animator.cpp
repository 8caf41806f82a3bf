/*
 * Plays named states over scaled frame time. Begin resets the clock, the event mark and the
 * serial, and Update then advances time, drives the object, fires the events passed and finally
 * reports the end. Callbacks may start another state or add states in the middle of a step, so
 * Update works on a copy of the state and gives up the step once the serial has moved.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/frame_time.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell::platform {

namespace {

// A big time step passes a short looping state many times; its events fire for this many loops.
constexpr std::int64_t kMaxLoopsPerStep = 8;

}  // namespace

Animator::Animator(std::vector<AnimatorState> states) {
  for (AnimatorState& state : states) AddState(std::move(state));
}

int Animator::Find(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Animator::HasState(std::string_view name) const { return Find(name) >= 0; }

// Replacing a state keeps its index, so current_ stays valid even when the state playing now is
// replaced.
void Animator::AddState(AnimatorState state) {
  if (state.name.empty()) {
    Log::Warning("Animator: a state without a name is not added");
    return;
  }
  if (!std::isfinite(state.length) || state.length < 0.0) {
    Log::Warning("Animator state '" + state.name + "': length " + std::to_string(state.length) + " refused; it is 0");
    state.length = 0.0;
  }
  for (AnimatorEvent& event : state.events) {
    event.normalizedTime = std::isfinite(event.normalizedTime) ? std::clamp(event.normalizedTime, 0.0, 1.0) : 0.0;
  }
  // Update fires events in list order, so they must be sorted by time; the stable sort keeps
  // events of equal time in the order given.
  std::stable_sort(state.events.begin(), state.events.end(),
                   [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.normalizedTime < b.normalizedTime; });
  const int at = Find(state.name);
  if (at >= 0) {
    states_[static_cast<std::size_t>(at)] = std::move(state);
    return;
  }
  if (default_.empty()) default_ = state.name;
  states_.push_back(std::move(state));
}

Status Animator::SetDefaultState(std::string_view name) {
  if (!HasState(name)) {
    std::string message = "Animator: no state '" + std::string(name) + "' to make the default";
    Log::Error(message);
    return Error{std::move(message)};
  }
  default_ = std::string(name);
  return Status::Ok();
}

void Animator::Play(std::string_view name) {
  const int index = Find(name);
  if (index < 0) {
    Log::Warning("Animator on '" + gameObject().name() + "' has no state '" + std::string(name) + "'");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Debug("Animator on '" + gameObject().name() + "' is not playing; '" + std::string(name) + "' ignored");
    return;
  }
  Begin(index);
}

const std::string& Animator::currentStateName() const {
  // A reference is returned, so the empty name has to outlive the call.
  static const std::string kNone;
  return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kNone;
}

double Animator::currentStateLength() const {
  return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].length : 0.0;
}

// Needs current_ >= 0. A looping state of 0.5 s at time 0.6 gives 1.2, which normalizedTime wraps
// to 0.2.
double Animator::Cycles() const {
  const AnimatorState& state = states_[static_cast<std::size_t>(current_)];
  // Returns exactly 1.0 at the end, so an event at 1.0 still fires and rounding does not cost an
  // extra frame.
  if (!state.loop && (ended_ || time_ >= state.length - FrameTime::kEpsilon)) return 1.0;
  if (!(state.length > 0.0)) return 1.0;
  return time_ / state.length;
}

double Animator::normalizedTime() const {
  if (current_ < 0) return 0.0;
  const double cycles = Cycles();
  if (!states_[static_cast<std::size_t>(current_)].loop) return std::min(cycles, 1.0);
  return cycles - std::floor(cycles);
}

void Animator::Drive(double normalized) {
  const auto& drive = states_[static_cast<std::size_t>(current_)].drive;
  if (!drive) return;
  // The callback may add or replace states, which would destroy the function while it runs.
  const auto copy = drive;
  copy(gameObject(), normalized);
}

void Animator::Begin(int index) {
  current_ = index;
  time_ = 0.0;
  lastCycles_ = -1.0;
  ended_ = false;
  ++serial_;
  beganInFrame_ = world().time().frameCount();
  // Comes last, so a Play made inside the callback is not overwritten by this start.
  Drive(0.0);
}

void Animator::OnEnable() {
  const int index = Find(default_);
  if (index >= 0) Begin(index);
}

void Animator::Update() {
  if (current_ < 0 || ended_) return;
  // A state begun during this frame runs from the next one, so it lasts its full length.
  if (beganInFrame_ >= world().time().frameCount()) return;
  const std::uint64_t serial = serial_;
  // A copy: callbacks may add states, or replace this one.
  const AnimatorState state = states_[static_cast<std::size_t>(current_)];

  time_ += world().time().deltaTime();
  const double from = lastCycles_;
  const double to = Cycles();
  // Stored before any callback runs; written later, it would overwrite the -1 set by a Play from a
  // callback.
  lastCycles_ = to;

  Drive(normalizedTime());
  if (serial_ != serial) return;

  if (!state.events.empty()) {
    const std::int64_t first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(from)));
    const std::int64_t last =
        state.loop ? std::min(static_cast<std::int64_t>(std::floor(to)), first + kMaxLoopsPerStep) : 0;
    for (std::int64_t loop = first; loop <= last; ++loop) {
      for (const AnimatorEvent& event : state.events) {
        const double at = static_cast<double>(loop) + event.normalizedTime;
        // The window is open at from and closed at to, so no event fires twice. Going from 0.9 to
        // 1.2, events at 0.95 and 0.1 (1.1 in the second loop) fire. The initial -1 lets an event
        // at 0 fire on the first step.
        if (at <= from || at > to) continue;
        onEvent.Emit(state.name, event.name);
        if (serial_ != serial) return;
      }
    }
  }

  if (!state.loop && to >= 1.0) {
    // Set before the signal, because a handler may Play again and Begin must have the last word on
    // ended_.
    ended_ = true;
    onStateEnd.Emit(state.name);
  }
}

}  // namespace lumidell::platform
