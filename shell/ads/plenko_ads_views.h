#pragma once
// The three faces of our own cross-promotion: the icon of the home screen, the full-screen
// picture and the full-screen rewarded video. While a full-screen view is up the game's time
// stands still (time scale 0); it runs again when the view closes or goes.
//
// Names a script can tap: "PlenkoAdsIcon" (the icon), the picture's "adsImage" and "closeBtn",
// the video's "installBtn" and "closeBtn" (shown once its countdown has ended).

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/render/texture.h"
#include "shell/ads/ads_campaign.h"

namespace lumidell::platform {
class AnimatedWebp;
class GameObject;
class Image;
class RawImage;
class Text;
class World;
}  // namespace lumidell::platform

namespace lumidell::shell {

class PlenkoAdsController;

inline constexpr int kPlenkoAdsSortingOrder = 900;
inline constexpr const char* kPlenkoAdsIconName = "PlenkoAdsIcon";

// A texture of the world's renderer, destroyed with its owner.
class OwnedTexture {
 public:
  OwnedTexture() = default;
  ~OwnedTexture() { Reset(); }
  OwnedTexture(const OwnedTexture&) = delete;
  OwnedTexture& operator=(const OwnedTexture&) = delete;
  void Reset(platform::World* world = nullptr, platform::TextureId id = {});
  platform::TextureId id() const { return id_; }

 private:
  platform::World* world_ = nullptr;
  platform::TextureId id_;
};

class PlenkoInterstitialAds final : public platform::Component {
 public:
  static PlenkoInterstitialAds& Spawn(platform::World& world, PlenkoAdsController& controller,
                                      const AdsElement& element);

  void Start() override;
  void OnDestroy() override;
  void OnClickAds();
  void OnClickClose();

  const AdsElement& adsData() const { return adsData_; }
  bool showsPicture() const { return texture_.id().value != 0; }

 private:
  AdsElement adsData_;
  PlenkoAdsController* controller_ = nullptr;
  platform::RawImage* adsImage_ = nullptr;
  OwnedTexture texture_;
  bool closed_ = false;
};

class PlenkoVideoAds final : public platform::Component {
 public:
  static constexpr float kWaitTime = 7.0f;

  static PlenkoVideoAds& Spawn(platform::World& world, PlenkoAdsController& controller, const AdsElement& element,
                               std::function<void()> onCloseAndReward, std::function<void()> onClose);
  ~PlenkoVideoAds() override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnClickAds();
  void OnClickClose();

  const AdsElement& adsData() const { return adsData_; }
  float eslapseTime() const { return eslapseTime_; }
  // The video was decoded and shown through the countdown (or to its end).
  bool videoPlayed() const;
  int framesShown() const { return framesShown_; }

 private:
  platform::Routine DelayEnableBtn();
  void ShowNextFrame();

  AdsElement adsData_;
  PlenkoAdsController* controller_ = nullptr;
  std::function<void()> onCloseAndReward_;
  std::function<void()> onClose_;
  platform::RawImage* video_ = nullptr;
  platform::GameObject* closeBtn_ = nullptr;
  platform::GameObject* installBtn_ = nullptr;
  platform::Text* countDownText_ = nullptr;
  platform::Image* countDownCircle_ = nullptr;
  std::unique_ptr<platform::AnimatedWebp> player_;
  OwnedTexture frame_;
  int previousEndMs_ = 0;
  double frameLength_ = 0.1;  // seconds of real time the frame on show lasts
  double intoFrame_ = 0.0;
  double playedSeconds_ = 0.0;
  bool playedToEnd_ = false;
  bool failed_ = false;
  int framesShown_ = 0;
  float eslapseTime_ = 0.0f;
  bool closed_ = false;
};

// The home screen's icon: hidden until, 1.5 s after its start, a cached icon is found and the
// player may see it (task "0_1_7" done, player class 3 or lower, online).
class PlenkoAdsIcon final : public platform::Component {
 public:
  void Start() override;
  void OnClickAds();

  bool shown() const;
  const AdsElement& adsData() const { return adsData_; }

 private:
  platform::Routine Appear();

  friend platform::GameObject& BuildPlenkoAdsIcon(platform::World& world);

  AdsElement adsData_;
  platform::GameObject* holder_ = nullptr;
  platform::RawImage* adsImage_ = nullptr;
  OwnedTexture texture_;
};

// The icon's holder on a canvas of its own in the scene being built, at the right of the home
// screen below the top bar.
platform::GameObject& BuildPlenkoAdsIcon(platform::World& world);

}  // namespace lumidell::shell
