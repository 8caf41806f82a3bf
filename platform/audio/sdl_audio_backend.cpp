/*
 * Plays music and effects on SDL_mixer channels, driven by the Device hooks of BasicAudioBackend,
 * which holds the state and runs the fades. Clips are decoded on first use and cached by name,
 * failures included. The constructor claims the process-wide mixer and opens the device; if either
 * step fails, open_ stays false and the hooks make no sound while the state is still kept.
 */
#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/base/asset_store.h"
#include "platform/base/log.h"

namespace lumidell::platform {

namespace {

constexpr int kMusicChannel = 0;
// One channel for music leaves 15 for effects.
constexpr int kChannels = 16;
constexpr int kEffectsGroup = 1;

// The mixer is one per process: the back-end that opened it owns it.
std::atomic<bool> mixerTaken{false};

// Maps 0..1 onto the mixer's integer scale, where the maximum is 128: 0.5 becomes 64.
int MixerVolume(double volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)); }

// Without slashes the name stays a single path component when Load builds the asset path from it.
bool PlainName(const std::string& clip) {
  if (clip.empty() || clip.front() == '.') return false;
  return std::all_of(clip.begin(), clip.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

}  // namespace

void SdlAudioBackend::FreeChunk::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

SdlAudioBackend::SdlAudioBackend(const IAssetSource& assets) : assets_(assets) {
  // The exchange tests and claims in one step, so two back-ends built at once cannot both win. The
  // loser leaves the flag set, since it belongs to the other.
  if (mixerTaken.exchange(true)) {
    Log::Warning("Audio: another back-end already drives the mixer; this one stays silent");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); the game plays silent");
    // Each failure undoes the steps before it, so a later back-end can try again.
    mixerTaken = false;
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("Audio: the audio device did not open (") + Mix_GetError() + "); the game plays silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerTaken = false;
    return;
  }
  Mix_AllocateChannels(kChannels);
  // Keeps channel 0 out of the mixer's own choice of a free channel.
  Mix_ReserveChannels(1);
  Mix_GroupChannels(kMusicChannel + 1, kChannels - 1, kEffectsGroup);
  open_ = true;
  Log::Info("Audio: device open");
}

SdlAudioBackend::~SdlAudioBackend() {
  // A silent back-end owns nothing here and must not release the mixer another one may be using.
  if (!open_) return;
  Mix_HaltChannel(-1);
  // Chunks go before the device they were converted for.
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixerTaken = false;
}

bool SdlAudioBackend::isMusicPlaying() const {
  if (!BasicAudioBackend::isMusicPlaying()) return false;
  // A missing clip never played on the device; the source still counts as playing it.
  if (!open_ || musicLoops()) return true;
  // The base flag stays set when a clip that does not loop plays out, so the channel itself is
  // asked.
  auto it = clips_.find(musicClip());
  return it == clips_.end() || !it->second || Mix_Playing(kMusicChannel) != 0;
}

Result<SdlAudioBackend::Chunk> SdlAudioBackend::Load(const std::string& clip) const {
  if (!PlainName(clip)) return Error{"Audio: clip name '" + clip + "' refused"};
  Result<std::string> bytes = assets_.LoadBytes("Sounds/" + clip + ".wav");
  if (!bytes) return Error{"Audio: clip '" + clip + "' not loaded: " + bytes.message(), bytes.error().kind};
  // The size is cast to int below, so a larger one would not fit.
  if (bytes->size() > static_cast<std::size_t>(INT32_MAX)) return Error{"Audio: clip '" + clip + "' is too big"};
  // The stream reads from bytes without copying, so bytes must outlive the decoding.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  if (!rw) return Error{std::string("Audio: clip '") + clip + "' not read: " + SDL_GetError()};
  // The 1 makes the mixer close the stream, whether or not decoding succeeds.
  Chunk chunk(Mix_LoadWAV_RW(rw, 1));
  if (!chunk) return Error{"Audio: clip '" + clip + "' not decoded: " + Mix_GetError()};
  return chunk;
}

Status SdlAudioBackend::LoadClip(const std::string& clip) {
  if (!open_) return Error{"Audio: no device to load '" + clip + "' for"};
  auto it = clips_.find(clip);
  if (it != clips_.end()) {
    if (it->second) return Status::Ok();
    return Error{"Audio: clip '" + clip + "' could not be loaded"};
  }
  Result<Chunk> loaded = Load(clip);
  if (!loaded) {
    Log::Warning(loaded.message());
    // The null entry remembers the failure, so the file is not read or logged again.
    clips_.emplace(clip, nullptr);
    return loaded.error();
  }
  clips_.emplace(clip, std::move(loaded).value());
  return Status::Ok();
}

// Returns null for a clip that failed or when no device is open. The chunk stays owned by clips_,
// so callers must not free it.
Mix_Chunk* SdlAudioBackend::Clip(const std::string& clip) {
  if (!open_) return nullptr;
  (void)LoadClip(clip);
  auto it = clips_.find(clip);
  return it == clips_.end() ? nullptr : it->second.get();
}

void SdlAudioBackend::DeviceStartMusic(const std::string& clip, bool loop, double volume) {
  Mix_Chunk* chunk = Clip(clip);
  if (!chunk) return;
  Mix_HaltChannel(kMusicChannel);
  Mix_Volume(kMusicChannel, MixerVolume(volume));
  // A loop count of -1 repeats without end; 0 plays once.
  if (Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) < 0) {
    Log::Warning("Audio: music '" + clip + "' did not start: " + Mix_GetError());
  }
}

void SdlAudioBackend::DeviceStopMusic() {
  if (open_) Mix_HaltChannel(kMusicChannel);
}

void SdlAudioBackend::DeviceMusicVolume(double volume) {
  if (open_) Mix_Volume(kMusicChannel, MixerVolume(volume));
}

void SdlAudioBackend::DevicePlayEffect(const std::string& clip, double volume) {
  Mix_Chunk* chunk = Clip(clip);
  if (!chunk) return;
  int channel = Mix_GroupAvailable(kEffectsGroup);
  // With all effect channels busy, the effect running longest is cut off to make room for the new
  // one.
  if (channel < 0) channel = Mix_GroupOldest(kEffectsGroup);
  if (channel < 0) return;
  // The volume is set on the channel before it starts, so the effect never blares at the last one.
  Mix_HaltChannel(channel);
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, chunk, 0) < 0) {
    Log::Warning("Audio: effect '" + clip + "' did not start: " + Mix_GetError());
  }
}

}  // namespace lumidell::platform
