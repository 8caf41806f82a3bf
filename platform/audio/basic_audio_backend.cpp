/*
 * Keeps the music source's state and passes changes on to the Device hooks, which do nothing
 * unless a derived class overrides them. Fades start in StartFade and advance only in Update;
 * stopping, changing the clip or setting the volume cancels them.
 */
#include "platform/audio/basic_audio_backend.h"

#include <algorithm>
#include <cmath>

namespace lumidell::platform {

namespace {

// Frame steps do not sum exactly; a fade this close to its end has ended.
constexpr double kEpsilon = 1e-7;

// The finite check comes first because clamp would let NaN through; 1.5 becomes 1.
double HeldVolume(double volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0; }

double FadeSeconds(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

}  // namespace

void BasicAudioBackend::SetMusicClip(const std::string& clip, bool loop) {
  StopNow();
  clip_ = clip;
  loop_ = loop;
}

// A fade-in under way continues. A cancelled fade-out leaves the volume where it was, so music
// halfway down from 1 restarts at 0.5.
void BasicAudioBackend::PlayMusic() {
  if (clip_.empty()) return;
  // Asked to play, it must not be stopped by a fade-out still under way.
  if (fade_.stopAtEnd) fade_.active = false;
  playing_ = true;
  DeviceStartMusic(clip_, loop_, volume_);
}

void BasicAudioBackend::StopMusic() { StopNow(); }

void BasicAudioBackend::StopNow() {
  fade_.active = false;
  // The device is told to stop only if music was playing, but a fade is cancelled either way.
  if (!playing_) return;
  playing_ = false;
  DeviceStopMusic();
}

void BasicAudioBackend::SetMusicVolume(double volume) {
  fade_.active = false;
  ApplyVolume(HeldVolume(volume));
}

void BasicAudioBackend::ApplyVolume(double volume) {
  volume_ = volume;
  DeviceMusicVolume(volume);
}

void BasicAudioBackend::FadeMusicIn(double seconds, double volume) {
  if (clip_.empty()) return;
  // Music already playing fades from its present volume, so this also turns a fade-out around.
  if (!playing_) {
    ApplyVolume(0.0);
    playing_ = true;
    DeviceStartMusic(clip_, loop_, 0.0);
  }
  StartFade(HeldVolume(volume), seconds, false);
}

void BasicAudioBackend::FadeMusicOut(double seconds) {
  if (!playing_) return;
  StartFade(0.0, seconds, true);
}

void BasicAudioBackend::StartFade(double to, double seconds, bool stopAtEnd) {
  const double length = FadeSeconds(seconds);
  // Handled at once, so Update never divides by a zero length.
  if (length == 0.0) {
    fade_.active = false;
    ApplyVolume(to);
    if (stopAtEnd) StopNow();
    return;
  }
  fade_ = Fade{true, volume_, to, length, 0.0, stopAtEnd};
}

void BasicAudioBackend::Update(double seconds) {
  if (!fade_.active) return;
  if (std::isfinite(seconds) && seconds > 0.0) fade_.elapsed += seconds;
  const bool done = fade_.elapsed >= fade_.seconds - kEpsilon;
  // A fade from 0 to 0.8 over 2 seconds gives 0.2 after 0.5 seconds; the last step sets the target
  // exactly.
  ApplyVolume(done ? fade_.to : std::lerp(fade_.from, fade_.to, fade_.elapsed / fade_.seconds));
  if (!done) return;
  fade_.active = false;
  if (fade_.stopAtEnd) StopNow();
}

void BasicAudioBackend::PlayEffect(const std::string& clip, double volume) {
  if (clip.empty()) return;
  DevicePlayEffect(clip, HeldVolume(volume));
}

}  // namespace lumidell::platform
