/*
 * Ties a back-end to a World for as long as this object lives: the constructor registers it and
 * hooks the late update, and the destructor undoes both.
 */
#include "platform/audio/world_audio.h"

#include "platform/engine/world.h"

namespace lumidell::platform {

WorldAudio::WorldAudio(World& world, IAudioBackend& backend) : world_(world), backend_(backend) {
  world_.services().Set<IAudioBackend>(&backend_);
  hook_ = world_.onLateUpdate.Add([this] { backend_.Update(world_.time().unscaledDeltaTime()); });
}

WorldAudio::~WorldAudio() {
  world_.onLateUpdate.Remove(hook_);
  // A different back-end registered in the meantime stays in place.
  if (world_.services().Get<IAudioBackend>() == &backend_) world_.services().Remove<IAudioBackend>();
}

IAudioBackend* WorldAudio::Of(World& world) { return world.services().Get<IAudioBackend>(); }

}  // namespace lumidell::platform
