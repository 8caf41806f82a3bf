#pragma once
// Plays a parsed script on a running world, one step after each frame. Taps and drags become
// the pointer events a desktop mouse gives (pointer 0: move there, press, then release on the
// next frame; a drag moves in kDragSteps frames), queued on a scripted source that the world's
// Input polls, so they reach the game through the same Input and event system as the player's.
// Waits count the world's clock. Board cells are found on the board on screen (the first active
// BoardController in play), values in the loaded player's data, objects by name among the
// active ones; typein sets the text of an object's input field directly, as typing would end.
//
// A command that cannot act (no board, no object of that name, no player loaded, a picture that
// could not be saved) and an expectation that does not hold end the script with kRunFailed and a
// message naming the line.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/play_script.h"
#include "app/pointer_gestures.h"
#include "platform/base/result.h"
#include "platform/ui/input_event.h"

namespace lumidell::platform {
class Input;
class World;
}  // namespace lumidell::platform

namespace lumidell::app {

// Where a screenshot command gets its picture: the next frame drawn, written as a PNG.
class IFrameCapture {
 public:
  virtual ~IFrameCapture() = default;
  // `done` is called once, with how the writing went, after that frame was drawn.
  virtual void CaptureNextFrame(std::filesystem::path path, std::function<void(platform::Status)> done) = 0;
};

// The device's input with a script's events put in its place: the device is still polled (the
// window keeps answering, its close button still quits), but what it reports is dropped, so a
// stray mouse cannot change a scripted run.
class PlayInputSource final : public platform::IInputSource {
 public:
  explicit PlayInputSource(std::unique_ptr<platform::IInputSource> device) : device_(std::move(device)) {}
  platform::ScriptedInputSource& script() { return script_; }
  void Poll(std::vector<platform::InputEvent>& events) override;

 private:
  std::unique_ptr<platform::IInputSource> device_;
  platform::ScriptedInputSource script_;
  std::vector<platform::InputEvent> dropped_;
};

class ScriptPlayer {
 public:
  static constexpr int kRunFailed = 3;
  static constexpr int kDragSteps = PointerGestures::kDragSteps;
  // A drawn frame always comes; this only stops a run whose drawing never does.
  static constexpr int kCaptureFrames = 10;

  ScriptPlayer(PlayScript script, platform::World& world, platform::Input& input,
               platform::ScriptedInputSource& pointer, IFrameCapture* capture);

  // What `advance` calls to move the device clock; false: the run has no clock of its own.
  void SetClockAdvance(std::function<bool(double)> advance) { advance_ = std::move(advance); }

  // Called after every frame. False once the script has ended, played through or failed.
  bool AfterFrame();
  // The run stopped (a quit, a frame limit): a script not yet through fails.
  void RunEnded();

  bool finished() const { return finished_; }
  // 0 when the script played through (or is still playing), else kRunFailed.
  int exitCode() const { return failure_.empty() ? 0 : kRunFailed; }
  const std::string& failure() const { return failure_; }

 private:
  // Runs one command; false when it failed.
  bool Start(const play::Command& command);
  bool Fail(int line, const std::string& why);
  void QueueTap(platform::Vec2 screen);
  void QueueDrag(platform::Vec2 from, platform::Vec2 to);
  std::optional<platform::Vec2> CellOnScreen(int line, Point cell);
  std::optional<platform::Vec2> ObjectOnScreen(int line, const std::string& name);
  bool Check(int line, const play::Expect& expect);
  bool TypeInto(int line, const play::TypeIn& typeIn);
  double Now() const;

  PlayScript script_;
  platform::World& world_;
  platform::Input& input_;
  platform::ScriptedInputSource& pointer_;
  IFrameCapture* capture_;
  std::function<bool(double)> advance_;
  std::size_t next_ = 0;
  int line_ = 0;  // of the command in progress
  PointerGestures gestures_;
  std::optional<double> waitUntil_;
  struct PendingGone {
    std::string name;
    double until = 0.0;
  };
  std::optional<PendingGone> waitGone_;
  struct PendingCapture {
    std::shared_ptr<std::optional<platform::Status>> result;
    int frames = 0;
  };
  std::optional<PendingCapture> capturing_;
  bool finished_ = false;
  std::string failure_;
};

}  // namespace lumidell::app
