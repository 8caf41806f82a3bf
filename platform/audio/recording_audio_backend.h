#pragma once
// A back-end for tests: silent, with the state of BasicAudioBackend, and a record of every
// call it was given, with the values as given.

#include <string>
#include <vector>

#include "platform/audio/basic_audio_backend.h"

namespace lumidell::platform {

struct AudioCall {
  enum class Kind { SetMusicClip, PlayMusic, StopMusic, SetMusicVolume, FadeMusicIn, FadeMusicOut, PlayEffect };
  Kind kind = Kind::PlayEffect;
  std::string clip;      // SetMusicClip, PlayEffect, and the clip held at PlayMusic
  double volume = 0.0;   // SetMusicVolume, FadeMusicIn, PlayEffect
  double seconds = 0.0;  // the fades
  bool loop = false;     // SetMusicClip

  bool operator==(const AudioCall&) const = default;
};

// "PlayEffect sfx_merge_0 0.5", "FadeMusicOut 2", "SetMusicClip music_main loop"...
std::string Describe(const AudioCall& call);

class RecordingAudioBackend final : public BasicAudioBackend {
 public:
  void SetMusicClip(const std::string& clip, bool loop) override;
  void PlayMusic() override;
  void StopMusic() override;
  void SetMusicVolume(double volume) override;
  void FadeMusicIn(double seconds, double volume) override;
  void FadeMusicOut(double seconds) override;
  void PlayEffect(const std::string& clip, double volume) override;

  const std::vector<AudioCall>& calls() const { return calls_; }
  // Every call through Describe.
  std::vector<std::string> Lines() const;
  // The clips of the PlayEffect calls, in order.
  std::vector<std::string> effects() const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<AudioCall> calls_;
};

}  // namespace lumidell::platform
