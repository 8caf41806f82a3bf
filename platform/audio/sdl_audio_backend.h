#pragma once
// Sound through SDL2_mixer. The music source is a reserved mixer channel; effects share the
// other channels, and when every one is busy the oldest effect gives way.
//
// When no audio device opens (none present, or a driver that refuses), it logs one warning and
// stays silent while keeping the state of BasicAudioBackend, so the game behaves the same. Only
// one back-end in a process drives the mixer; a second one stays silent.
//
// Clips are "Sounds/<name>.wav" of the asset source, loaded on first use and kept. A name with
// characters other than letters, digits, '_', '-' and '.' is refused; a missing or undecodable
// clip is logged once and plays nothing.

#include <map>
#include <memory>
#include <string>

#include "platform/audio/basic_audio_backend.h"
#include "platform/base/result.h"

struct Mix_Chunk;

namespace lumidell::platform {

class IAssetSource;

class SdlAudioBackend final : public BasicAudioBackend {
 public:
  // `assets` must outlive the back-end.
  explicit SdlAudioBackend(const IAssetSource& assets);
  // Stops every sound, frees the clips and closes the device.
  ~SdlAudioBackend() override;

  bool hasDevice() const override { return open_; }
  // A non-looping music clip stops playing when it ends.
  bool isMusicPlaying() const override;

  // Loads `clip` now (so its first play does not wait on the disk). Fails without a device.
  Status LoadClip(const std::string& clip);

 protected:
  void DeviceStartMusic(const std::string& clip, bool loop, double volume) override;
  void DeviceStopMusic() override;
  void DeviceMusicVolume(double volume) override;
  void DevicePlayEffect(const std::string& clip, double volume) override;

 private:
  struct FreeChunk {
    void operator()(Mix_Chunk* chunk) const;
  };
  using Chunk = std::unique_ptr<Mix_Chunk, FreeChunk>;

  // nullptr when the clip cannot be played; failures are remembered, so logged once.
  Mix_Chunk* Clip(const std::string& clip);
  Result<Chunk> Load(const std::string& clip) const;

  const IAssetSource& assets_;
  std::map<std::string, Chunk, std::less<>> clips_;
  bool open_ = false;
};

}  // namespace lumidell::platform
