#pragma once
// The game's music and sound effects, and the player's two sound switches ("music_audio",
// "sfx_audio" in the preference store: 1 on, anything else off, absent counts as on). One
// instance, made in the first scene and kept for the whole run, reached through Instance(world).
// Sound goes to the World's audio back-end; without one everything stays silent.
//
// A music change fades the old music down at 0.3 volume a second (game time, frame by frame),
// switches the clip, and fades the new one up to 0.5; asking for the clip already held changes
// nothing, so a scene whose music is already playing does not restart it.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"
#include "platform/engine/routine.h"
#include "platform/ui/event_handlers.h"

namespace lumidell {

namespace platform {
class IAudioBackend;
class IPreferences;
}  // namespace platform

class AudioController final : public platform::Component {
 public:
  static constexpr const char* kMusicKey = "music_audio";
  static constexpr const char* kSfxKey = "sfx_audio";
  static constexpr double kVolume = 0.5;
  static constexpr double kFadePerSecond = 0.3;

  // Every effect clip of the game, by the names it is played by.
  static const std::vector<std::string>& GameplayClipNames();

  // `preferences` must outlive the controller. `soundGameplays`: the effect clips that can be
  // played by name.
  explicit AudioController(platform::IPreferences& preferences,
                           std::vector<std::string> soundGameplays = GameplayClipNames());
  ~AudioController() override;

  // The kept instance of `world`, or nullptr before the first one wakes and once it is being
  // destroyed.
  static AudioController* Instance(const platform::World& world);

  bool isSfxMute = false;
  bool isMusicMute = false;
  std::vector<std::string> soundGameplays;

  bool Music() const;
  // Stores 1 or 0 and starts or stops the music source at once.
  void SetMusic(bool on);
  bool SFX() const;
  // Stores 1 or 0; effects already playing go on.
  void SetSFX(bool on);

  // One shot at volume 0.5 unless effects are off.
  void PlaySfx(const std::string& clip);
  // Every clip of soundGameplays of that name, through PlaySfx; an unknown name plays nothing.
  void PlaySoundGamePlay(const std::string& soundName);
  // Changes the music to `clip`, unless the source already holds a clip of that name.
  void PlayMusic(const std::string& clip, bool isLoop);

 protected:
  void Awake() override;
  void Start() override;

 private:
  platform::KeptInstance<AudioController, platform::KeepRule::FirstWins> instance_;
  platform::Routine ChangeMusic(std::string clip, bool isLoop);

  platform::IPreferences& preferences_;
  platform::IAudioBackend* audio_ = nullptr;
  bool kept_ = false;
};

// On a button: shrinks it by 0.1 while pressed (unless isNotScale) and plays btnClickAudio when
// it is clicked, through the kept AudioController (silent while effects are off).
class ButtonClickAudio final : public platform::Component,
                               public platform::IPointerDownHandler,
                               public platform::IPointerUpHandler,
                               public platform::IPointerClickHandler {
 public:
  static constexpr const char* kDefaultClip = "sfx_button";

  std::string btnClickAudio = kDefaultClip;  // "" for a silent button
  bool isNotScale = false;
  platform::Vec3 baseScale{1.0, 1.0, 1.0};

  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnPointerClick(platform::PointerEventData& eventData) override;

 protected:
  void Start() override;
};

}  // namespace lumidell
