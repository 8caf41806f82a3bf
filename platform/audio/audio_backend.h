#pragma once
// What the game plays sound through: one music source and one-shot effects, by clip name. The
// back-ends: SdlAudioBackend (a real device, silent when none opens), BasicAudioBackend
// (silence, for headless runs) and RecordingAudioBackend (tests read what it was told).
//
// Volumes are 0..1 and held there. Clip names are plain names ("sfx_merge_0"); a back-end that
// plays sound finds "Sounds/<name>.wav" among the packaged assets. A clip that cannot be found
// plays nothing (logged once), the music source still holds its name and reports it.

#include <string>

namespace lumidell::platform {

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;

  // --- the music source: one clip at a time -------------------------------------------------
  // Puts `clip` into the source, stopping what it played; it does not start it.
  virtual void SetMusicClip(const std::string& clip, bool loop) = 0;
  // Starts the clip the source holds from its beginning; nothing when it holds none.
  virtual void PlayMusic() = 0;
  virtual void StopMusic() = 0;
  virtual bool isMusicPlaying() const = 0;
  // "" when it holds none.
  virtual const std::string& musicClip() const = 0;
  virtual bool musicLoops() const = 0;
  // Ends a fade under way.
  virtual void SetMusicVolume(double volume) = 0;
  virtual double musicVolume() const = 0;
  // Starts the clip it holds unless it plays already (from volume 0 then), and raises the
  // volume to `volume` over `seconds`.
  virtual void FadeMusicIn(double seconds, double volume) = 0;
  // Lowers the volume to 0 over `seconds`, then stops the music; the volume stays at 0.
  virtual void FadeMusicOut(double seconds) = 0;

  // --- effects: one shot each, several at once ----------------------------------------------
  virtual void PlayEffect(const std::string& clip, double volume) = 0;

  // Moves fades on by `seconds` of real time; WorldAudio calls it once a frame.
  virtual void Update(double seconds) = 0;
  // False when no sound reaches a device; everything else behaves the same.
  virtual bool hasDevice() const = 0;
};

}  // namespace lumidell::platform
