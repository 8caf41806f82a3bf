/*
 * Drives the world's one music source and its effects, and keeps the player's two sound switches
 * in the preferences. Awake settles which copy is the kept one; any other copy stays without a
 * back-end, and its play methods return early. Effects are fired at once, while a music change
 * runs as a coroutine over many frames. The button component at the end reaches the kept
 * controller through Instance.
 */
#include "core/app/audio_controller.h"

#include "platform/audio/audio_backend.h"
#include "platform/audio/world_audio.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell {
namespace {

using platform::Log;

}  // namespace

const std::vector<std::string>& AudioController::GameplayClipNames() {
  static const std::vector<std::string> names = {
      "base_button",           "sfx_merge_0",       "sfx_bubble_spawn",
      "sfx_bubble_break",      "sfx_bubble_get",    "sfx_cowebbed_break",
      "sfx_spawn_manual",      "sfx_spawn_auto",    "sfx_collect_coins",
      "sfx_collect_energy",    "sfx_collect_gems",  "sfx_collect_experience",
      "sfx_activate_timeskip", "sfx_oven_complete", "sfx_gem_get",
      "sfx_lv_up_available",   "sfx_lv_up",         "sfx_task_complete",
      "sfx_item_select",       "sfx_item_confirm",  "sfx_transition",
      "sfx_merge_01",          "sfx_merge_02",      "sfx_merge_03",
      "sfx_merge_04",          "sfx_merge_05",      "sfx_merge_06",
      "sfx_merge_07",          "sfx_merge_08",
  };
  return names;
}

AudioController::AudioController(platform::IPreferences& preferences, std::vector<std::string> clips)
    : soundGameplays(std::move(clips)), preferences_(preferences) {}

AudioController::~AudioController() = default;

AudioController* AudioController::Instance(const platform::World& world) {
  return platform::KeptInstance<AudioController, platform::KeepRule::FirstWins>::Of(world);
}

void AudioController::Awake() {
  // A later copy (the first scene loaded again) stays inert: the music source is the World's
  // one, and only the kept controller may drive it.
  if (!instance_.Claim(*this)) return;
  kept_ = true;
  // Only an object without a parent is marked to outlive its scene here; a child depends on what
  // happens to its parent.
  if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
  audio_ = platform::WorldAudio::Of(world());
  if (!audio_) Log::Warning("AudioController: the world has no audio back-end; the game is silent");
  isMusicMute = !Music();
  isSfxMute = !SFX();
  // The first music then fades in like every later change.
  if (audio_ && !audio_->isMusicPlaying()) audio_->SetMusicVolume(0.0);
}

// Relies on Awake having set kept_, audio_ and isMusicMute.
void AudioController::Start() {
  if (kept_ && audio_ && !isMusicMute) audio_->PlayMusic();
}

bool AudioController::Music() const { return preferences_.GetInt(kMusicKey, 1) == 1; }

void AudioController::SetMusic(bool on) {
  preferences_.SetInt(kMusicKey, on ? 1 : 0);
  // Stored before the check below, so the choice is remembered even without a back-end. A running
  // ChangeMusic also reads this flag when it swaps the clip.
  isMusicMute = !on;
  if (!kept_ || !audio_) return;
  if (on) {
    audio_->PlayMusic();
  } else {
    audio_->StopMusic();
  }
}

bool AudioController::SFX() const { return preferences_.GetInt(kSfxKey, 1) == 1; }

void AudioController::SetSFX(bool on) {
  preferences_.SetInt(kSfxKey, on ? 1 : 0);
  isSfxMute = !on;
}

void AudioController::PlaySfx(const std::string& clip) {
  if (isSfxMute || !kept_ || !audio_ || clip.empty()) return;
  audio_->PlayEffect(clip, kVolume);
}

void AudioController::PlaySoundGamePlay(const std::string& soundName) {
  if (isSfxMute) return;
  // The loop does not stop at the first match, so a name listed twice is played twice.
  for (const std::string& clip : soundGameplays) {
    if (clip == soundName) PlaySfx(clip);
  }
}

void AudioController::PlayMusic(const std::string& clip, bool isLoop) {
  if (!kept_ || !audio_ || audio_->musicClip() == clip) return;
  StartCoroutine(ChangeMusic(clip, isLoop));
}

// The clip name is taken by value because the coroutine outlives the call, and a reference could
// dangle after the first wait. PlayMusic has checked audio_ before starting it, so it is not null
// here.
platform::Routine AudioController::ChangeMusic(std::string clip, bool isLoop) {
  // Two changes close together run side by side on the one source, as they would on a phone:
  // the one asked for last sets its clip last and so is the one that stays.
  platform::IAudioBackend& audio = *audio_;
  if (audio.isMusicPlaying()) {
    // From 0.5 at 0.3 a second the fade-out takes about 1.7 seconds. With no music playing it is
    // skipped and the new clip starts at the current volume.
    while (audio.musicVolume() > 0.0) {
      audio.SetMusicVolume(audio.musicVolume() - kFadePerSecond * world().time().deltaTime());
      co_await platform::NextFrame{};
    }
  }
  audio.SetMusicClip(clip, isLoop);
  // While muted the clip is still swapped and the volume still raised, so SetMusic(true) later
  // starts the right music at full level.
  if (!isMusicMute) audio.PlayMusic();
  while (audio.musicVolume() <= kVolume) {
    audio.SetMusicVolume(audio.musicVolume() + kFadePerSecond * world().time().deltaTime());
    co_await platform::NextFrame{};
  }
  // The loop ends only once the volume has passed 0.5, for example 0.498 + 0.005 = 0.503, so it is
  // set back to the exact value.
  audio.SetMusicVolume(kVolume);
}

void ButtonClickAudio::Start() { baseScale = gameObject().localScale(); }

void ButtonClickAudio::OnPointerDown(platform::PointerEventData&) {
  // Computed from the scale saved in Start, not the current one, so repeated presses do not shrink
  // the button further: 1.0 goes to 0.9 and stays there until release.
  if (!isNotScale) gameObject().SetLocalScale(baseScale - platform::Vec3{0.1, 0.1, 0.1});
}

void ButtonClickAudio::OnPointerUp(platform::PointerEventData&) {
  if (!isNotScale) gameObject().SetLocalScale(baseScale);
}

void ButtonClickAudio::OnPointerClick(platform::PointerEventData&) {
  if (btnClickAudio.empty()) return;
  if (AudioController* audio = AudioController::Instance(world())) audio->PlaySfx(btnClickAudio);
}

}  // namespace lumidell
