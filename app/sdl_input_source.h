#pragma once
// The SDL event queue as an input source: mouse (pointer 0, hovering), touch fingers (pointers
// 1 and up), keys and typed text. Positions are turned into the renderer's output pixels, which
// differ from window coordinates on high-density screens. A quit request (the window's close
// button) goes to the callback.

#include <functional>
#include <map>

#include "platform/ui/input_event.h"

namespace lumidell::app {

class SdlInputSource final : public platform::IInputSource {
 public:
  struct WindowHooks {
    std::function<void()> quit;
    std::function<void(bool)> focus;  // gained or lost
    std::function<void(bool)> pause;  // minimised or restored
  };
  explicit SdlInputSource(WindowHooks hooks) : hooks_(std::move(hooks)) {}

  void Poll(std::vector<platform::InputEvent>& events) override;

 private:
  int PointerIdOfFinger(long long finger);

  WindowHooks hooks_;
  std::map<long long, int> fingers_;
};

// For runs without a window: nothing ever happens.
class NoInputSource final : public platform::IInputSource {
 public:
  void Poll(std::vector<platform::InputEvent>&) override {}
};

}  // namespace lumidell::app
