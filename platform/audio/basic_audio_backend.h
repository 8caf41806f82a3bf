#pragma once
// The state every back-end keeps (the music source's clip, loop flag, volume, play state and
// fade), with no device behind it: on its own it is the silent back-end of headless runs.
// Back-ends that make sound derive from it and are told each change through the Device* hooks.

#include <string>

#include "platform/audio/audio_backend.h"

namespace lumidell::platform {

class BasicAudioBackend : public IAudioBackend {
 public:
  BasicAudioBackend() = default;
  ~BasicAudioBackend() override = default;
  BasicAudioBackend(const BasicAudioBackend&) = delete;
  BasicAudioBackend& operator=(const BasicAudioBackend&) = delete;

  void SetMusicClip(const std::string& clip, bool loop) override;
  void PlayMusic() override;
  void StopMusic() override;
  bool isMusicPlaying() const override { return playing_; }
  const std::string& musicClip() const override { return clip_; }
  bool musicLoops() const override { return loop_; }
  void SetMusicVolume(double volume) override;
  double musicVolume() const override { return volume_; }
  void FadeMusicIn(double seconds, double volume) override;
  void FadeMusicOut(double seconds) override;
  void PlayEffect(const std::string& clip, double volume) override;
  void Update(double seconds) override;
  bool hasDevice() const override { return false; }

  bool isFading() const { return fade_.active; }

 protected:
  virtual void DeviceStartMusic(const std::string& /*clip*/, bool /*loop*/, double /*volume*/) {}
  virtual void DeviceStopMusic() {}
  virtual void DeviceMusicVolume(double /*volume*/) {}
  virtual void DevicePlayEffect(const std::string& /*clip*/, double /*volume*/) {}

 private:
  struct Fade {
    bool active = false;
    double from = 0.0;
    double to = 0.0;
    double seconds = 0.0;
    double elapsed = 0.0;
    bool stopAtEnd = false;
  };

  void ApplyVolume(double volume);
  void StopNow();
  void StartFade(double to, double seconds, bool stopAtEnd);

  std::string clip_;
  bool loop_ = true;
  bool playing_ = false;
  double volume_ = 1.0;
  Fade fade_;
};

}  // namespace lumidell::platform
