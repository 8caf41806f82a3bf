#pragma once
// The settings panel of the home scene and the small panels it leads to: the rating panel with
// its stars, the feedback panel, the download-all panel and the subscribe consent panel. The
// settings panel lives in the scene (its inner `settingPanel` is shown and hidden); the others
// are made on demand under the settings panel's parent and removed when they close.
//
// The rating panel writes the stars the player gave into the preference "rating"; while that
// preference is absent or 0 the automatic prompt (after task "0_1_13" and after the room gift
// panel closes) opens it again. Five stars lead to the store page, fewer to the feedback panel.

#include <functional>
#include <string>
#include <vector>

#include "core/data/key_value.h"
#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"
#include "shell/panels/base_panel.h"

namespace lumidell {
class DownloadAll;
namespace platform {
class Button;
class GameObject;
class IDeviceInfo;
class IPreferences;
class IUrlOpener;
class Image;
class Text;
class Toggle;
}  // namespace platform
}  // namespace lumidell

namespace lumidell::shell {

class GiftCodePanelController;
class RateUsController;

// The addresses the panels open; settings of the game.
struct SettingsLinks {
  std::string feedbackAddress = "feedback@lumidell.example";
  std::string packageId = "com.lumidell.game";
  std::string subscribeUrl = "https://lumidell.example/subscribe";
  std::string privacyUrl = "https://lumidell.example/privacy";
  std::string StoreUrl() const { return "market://details?id=" + packageId; }
};

inline constexpr const char* kRatingKey = "rating";
inline constexpr const char* kContactTextKey = "setting_contactus_detail";
inline constexpr const char* kPopUpClip = "sfx_button";

// What the panels need beyond the world's services. Without an opener no link leaves the game
// (the attempt is logged).
struct SettingServices {
  platform::IUrlOpener* opener = nullptr;
  const platform::IDeviceInfo* device = nullptr;
  SettingsLinks links;
};

// Opens `link` through the opener; a refused or failed link is logged and nothing else happens.
void OpenLink(platform::IUrlOpener* opener, const std::string& link);

// The feedback mail of the loaded player on this device.
std::string FeedbackMail(platform::World& world, const SettingServices& services);

class SettingPanelController final : public platform::Component {
 public:
  explicit SettingPanelController(SettingServices services) : services_(std::move(services)) {}

  platform::GameObject* settingPanel = nullptr;
  platform::GameObject* btnLogin = nullptr;
  platform::GameObject* btnLogOut = nullptr;  // the logged-in button: opens the log-out confirmation
  platform::Text* txtUserName = nullptr;
  platform::GameObject* newVersionNotification = nullptr;
  platform::GameObject* BtnNewversion1 = nullptr;
  platform::GameObject* BtnNewversion2 = nullptr;
  platform::GameObject* musicSliderOn = nullptr;
  platform::GameObject* musicSliderOff = nullptr;
  platform::GameObject* sfxSliderOn = nullptr;
  platform::GameObject* sfxSliderOff = nullptr;
  DownloadAll* downloadAll = nullptr;
  std::string popUpClip = kPopUpClip;
  // Shows what a gift code granted (the home display's reward panel); the list is already paid.
  std::function<void(const std::vector<KeyValue>&)> showGift;

  void Init();
  void SetSoundBtn();
  void OnMusicSlideValueChanged();
  void OnSfxSlideValueChanged();
  void OnClickLanguageBtn();
  void OnClickRateUs();
  // The automatic prompt: nothing once "rating" holds a value other than 0, or while a rating
  // panel is open.
  void OnOpenRateUs();
  void OnBtnGiftCodeClick();
  void OnClickContactUs();
  void OnClickNewVersion();
  void OnDownloadAllAsset();
  void OnClickLogin();
  void OnClickLogOut();
  void OnClickSubscribe();
  void OnClickClose();
  void OnHide();

  bool IsOpen() const;
  const SettingServices& services() const { return services_; }

 protected:
  // While open, the log-in row follows the account (a log-in answers later, a log-out at once).
  void Update() override;

 private:
  void ShowLoginState();
  platform::GameObject& Parent();
  SettingServices services_;
  platform::WeakRef<RateUsController> rateUs_;
  platform::WeakRef<GiftCodePanelController> giftCode_;
  int shownLoginType_ = -1;
  int openings_ = 0;
  bool closing_ = false;
};

// Builds the settings object under `canvas` with its inner panel hidden.
SettingPanelController& BuildSettingPanel(platform::GameObject& canvas, SettingServices services);
// The settings of the scene `world` shows, if it has one.
SettingPanelController* FindSettingPanel(platform::World& world);

class FeedbackController;

class RateUsController final : public BasePanel {
 public:
  explicit RateUsController(SettingServices services) : services_(std::move(services)) {}

  // The lit stars, one per star value.
  std::vector<platform::GameObject*> stars;
  platform::GameObject* continueBtn = nullptr;
  platform::GameObject* continueFeedBackBtn = nullptr;
  platform::GameObject* Type1 = nullptr;
  std::string popUpClip = kPopUpClip;
  int currentStar = 0;

  static RateUsController& Spawn(platform::GameObject& parent, SettingServices services);
  void OnClickStar(int star);
  void OnClick5Stars();
  void OnClick4Stars();
  void OnClickContinue();
  void OnClickClose();
  void OnHide() override;

 protected:
  void Start() override;

 private:
  void StoreRating(int stars);
  void OpenFeedback();
  SettingServices services_;
  bool closing_ = false;
};

class FeedbackController final : public platform::Component {
 public:
  explicit FeedbackController(SettingServices services) : services_(std::move(services)) {}
  std::string popUpClip = kPopUpClip;

  static FeedbackController& Spawn(platform::GameObject& parent, SettingServices services);
  void OnClickSendEmail();
  void OnClickClose();

 protected:
  void Start() override;

 private:
  SettingServices services_;
  bool closing_ = false;
};

// The consent panel of the newsletter: its send button opens the subscribe page only while the
// consent toggle is on.
class SubscribePanelController final : public platform::Component {
 public:
  explicit SubscribePanelController(SettingServices services) : services_(std::move(services)) {}
  platform::Toggle* toggle = nullptr;
  platform::Button* sendGiftBtn = nullptr;

  void ToggleValueChange();
  void OnClickSendGift();
  void OnClickUrl();
  void OnClickClose();

 protected:
  void Start() override;

 private:
  SettingServices services_;
};
SubscribePanelController& BuildSubscribePanel(platform::GameObject& canvas, SettingServices services);

// The download-all panel: the bundle being fetched and a bar; hidden until the settings start it.
DownloadAll& BuildDownloadAllPanel(platform::GameObject& canvas, platform::IPreferences& preferences);

}  // namespace lumidell::shell
