/*
 * Logs each music or effect call with its raw arguments, then lets BasicAudioBackend act on it, so
 * the state changes just as in a silent run. Update is not overridden and leaves no entry.
 */
#include "platform/audio/recording_audio_backend.h"

#include <sstream>

namespace lumidell::platform {

// Numbers use the stream's default format, so 2.0 prints as 2. A fade-in prints seconds before
// volume, and neither fade prints the clip, though the entry holds it.
std::string Describe(const AudioCall& call) {
  std::ostringstream out;
  switch (call.kind) {
    case AudioCall::Kind::SetMusicClip: out << "SetMusicClip " << call.clip << (call.loop ? " loop" : " once"); break;
    case AudioCall::Kind::PlayMusic: out << "PlayMusic " << call.clip; break;
    case AudioCall::Kind::StopMusic: out << "StopMusic"; break;
    case AudioCall::Kind::SetMusicVolume: out << "SetMusicVolume " << call.volume; break;
    case AudioCall::Kind::FadeMusicIn: out << "FadeMusicIn " << call.seconds << " " << call.volume; break;
    case AudioCall::Kind::FadeMusicOut: out << "FadeMusicOut " << call.seconds; break;
    case AudioCall::Kind::PlayEffect: out << "PlayEffect " << call.clip << " " << call.volume; break;
  }
  return out.str();
}

void RecordingAudioBackend::SetMusicClip(const std::string& clip, bool loop) {
  calls_.push_back({AudioCall::Kind::SetMusicClip, clip, 0.0, 0.0, loop});
  BasicAudioBackend::SetMusicClip(clip, loop);
}

void RecordingAudioBackend::PlayMusic() {
  // The held clip is logged even when it is empty, in which case the base class starts nothing.
  calls_.push_back({AudioCall::Kind::PlayMusic, musicClip(), 0.0, 0.0, false});
  BasicAudioBackend::PlayMusic();
}

void RecordingAudioBackend::StopMusic() {
  // A fade that runs out stops the music inside the base class without calling StopMusic, so it
  // adds no entry here.
  calls_.push_back({AudioCall::Kind::StopMusic, {}, 0.0, 0.0, false});
  BasicAudioBackend::StopMusic();
}

void RecordingAudioBackend::SetMusicVolume(double volume) {
  // Logged before clamping: after a call with 1.5 the entry says 1.5 while musicVolume() returns
  // 1.
  calls_.push_back({AudioCall::Kind::SetMusicVolume, {}, volume, 0.0, false});
  BasicAudioBackend::SetMusicVolume(volume);
}

void RecordingAudioBackend::FadeMusicIn(double seconds, double volume) {
  // The entry's fields run clip, volume, seconds, loop, so the two numbers swap places against the
  // parameters.
  calls_.push_back({AudioCall::Kind::FadeMusicIn, musicClip(), volume, seconds, false});
  BasicAudioBackend::FadeMusicIn(seconds, volume);
}

void RecordingAudioBackend::FadeMusicOut(double seconds) {
  calls_.push_back({AudioCall::Kind::FadeMusicOut, musicClip(), 0.0, seconds, false});
  BasicAudioBackend::FadeMusicOut(seconds);
}

void RecordingAudioBackend::PlayEffect(const std::string& clip, double volume) {
  calls_.push_back({AudioCall::Kind::PlayEffect, clip, volume, 0.0, false});
  BasicAudioBackend::PlayEffect(clip, volume);
}

std::vector<std::string> RecordingAudioBackend::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(calls_.size());
  for (const AudioCall& call : calls_) lines.push_back(Describe(call));
  return lines;
}

// Repeats are kept, and so are empty names, which the base class ignores.
std::vector<std::string> RecordingAudioBackend::effects() const {
  std::vector<std::string> clips;
  for (const AudioCall& call : calls_) {
    if (call.kind == AudioCall::Kind::PlayEffect) clips.push_back(call.clip);
  }
  return clips;
}

}  // namespace lumidell::platform
