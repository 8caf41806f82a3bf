#pragma once
// Puts an audio back-end on a World: registered in its services as IAudioBackend, and moved on
// once a frame by the frame's real time, so music fades go on while the game is paused. Make it
// after the World and the back-end, drop it before either.

#include "platform/audio/audio_backend.h"
#include "platform/engine/signal.h"

namespace lumidell::platform {

class World;

class WorldAudio {
 public:
  WorldAudio(World& world, IAudioBackend& backend);
  ~WorldAudio();
  WorldAudio(const WorldAudio&) = delete;
  WorldAudio& operator=(const WorldAudio&) = delete;

  // The back-end registered on `world`, or nullptr.
  static IAudioBackend* Of(World& world);

 private:
  World& world_;
  IAudioBackend& backend_;
  Signal<>::Id hook_ = 0;
};

}  // namespace lumidell::platform
