#pragma once
// An animation-state player: named states with a length in seconds, played by name.
//
// - On enable the animator starts its default state (the first one added unless set), as an
//   engine's does at its entry state; Play while the animator is not active-and-enabled is
//   ignored (logged at debug level), so a "Disappear" asked of a hidden panel never shows when
//   it opens again.
// - Time runs on the frame's scaled time in Update, from the frame after the state began.
// - A state may drive its object through `drive`, called with the normalized time when the
//   state begins and at every step until it ends, so a panel visibly grows or fades.
// - Events fire when the normalized time passes them (every loop for a looping state);
//   onStateEnd fires once when a non-looping state reaches its end. A looping state never ends.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/engine/component.h"
#include "platform/engine/signal.h"

namespace lumidell::platform {

class GameObject;

struct AnimatorEvent {
  std::string name;
  double normalizedTime = 0.0;  // 0..1 in the state
};

struct AnimatorState {
  std::string name;
  double length = 0.0;  // seconds; 0 ends at the first step
  bool loop = false;
  std::vector<AnimatorEvent> events;
  std::function<void(GameObject&, double normalizedTime)> drive;
};

class Animator final : public Component {
 public:
  Animator() = default;
  // The first state is the default one.
  explicit Animator(std::vector<AnimatorState> states);

  // Replaces a state of the same name.
  void AddState(AnimatorState state);
  Status SetDefaultState(std::string_view name);
  bool HasState(std::string_view name) const;

  // Starts `name` from its beginning, also when it is the state playing now. An unknown name
  // is logged and changes nothing.
  void Play(std::string_view name);

  // "" before any state has played.
  const std::string& currentStateName() const;
  // The length in seconds of the current state; 0 before any state has played.
  double currentStateLength() const;
  bool IsName(std::string_view name) const { return !name.empty() && currentStateName() == name; }
  // 0..1: held at 1 once a non-looping state has ended; the share of the current loop for a
  // looping one.
  double normalizedTime() const;

  // The state that ended.
  Signal<const std::string&> onStateEnd;
  // The state and the event.
  Signal<const std::string&, const std::string&> onEvent;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  int Find(std::string_view name) const;
  void Begin(int index);
  double Cycles() const;  // normalized time without wrapping or holding
  void Drive(double normalized);

  std::vector<AnimatorState> states_;
  std::string default_;
  int current_ = -1;
  double time_ = 0.0;
  double lastCycles_ = -1.0;  // before the state's first step
  bool ended_ = false;
  std::int64_t beganInFrame_ = -1;
  std::uint64_t serial_ = 0;  // moves on at every Begin, so a callback's Play ends the old step
};

}  // namespace lumidell::platform
