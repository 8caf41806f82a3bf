/*
 * Builds and runs the settings panel and the pop-ups around it: rating, feedback, newsletter and
 * bulk download. The Build and Spawn functions make an object tree and store pointers to its parts
 * in a controller, whose handlers then switch those parts. The settings controller sits on a
 * holder above the panel it switches, so hiding the panel leaves the controller running. The
 * services (links, device, URL opener) are passed on by value from the settings to what they open.
 * Closing is delayed by an animation, so flags and an opening count keep late taps and late
 * callbacks from acting twice.
 */
#include "shell/panels/settings_panel.h"

#include <string>
#include <utility>

#include "core/app/audio_controller.h"
#include "core/app/localization.h"
#include "core/data/data_controller.h"
#include "core/ports/translations.h"
#include "core/services/database_controller.h"
#include "core/ui/gray_all_image.h"
#include "decoration/bundles/bundlewick.h"
#include "decoration/bundles/download_all.h"
#include "platform/anim/animator.h"
#include "platform/base/device_info.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/base/url_opener.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/json/json_value.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shell/panels/account_panels.h"
#include "shell/panels/base_panel.h"
#include "shell/panels/feedback_mail.h"
#include "shell/panels/language_panel_port.h"
#include "shell/panels/panel_protocol.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {
namespace {

using platform::GameObject;
using platform::Vec2;

// The settings sit over the display's menus; what they open sits over them.
constexpr int kSettingOrder = 30;
constexpr int kOverSettingOrder = 40;
constexpr double kRowWidth = 760.0;

// Callers treat the service as optional: without it, reads fall back to a default and saves are
// skipped.
platform::IPreferences* Preferences(platform::World& world) { return world.services().Get<platform::IPreferences>(); }

void PlayPopUp(platform::World& world, const std::string& clip) {
  if (AudioController* audio = AudioController::Instance(world)) audio->PlaySfx(clip);
}

// Accepts null, so callers can switch a part that was not wired up without checking it first.
void SetActive(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// The button's label shows the key's text in the player's language, also after a switch.
platform::Button& Labelled(platform::Button& button, const char* key) {
  // The buttons passed here are made with an empty label, so this binding is what puts the text on
  // them. A button with no text below it is left as it is.
  if (auto* label = button.gameObject().GetComponentInChildren<platform::Text>(true)) BindKey(*label, key);
  return button;
}

// A panel frame whose title follows the language.
theme::PanelFrame TitledFrame(GameObject& parent, std::string name, const char* titleKey, Vec2 cardSize, int order) {
  theme::PanelFrame frame =
      theme::BuildPanelFrame(parent, std::move(name), {.title = "", .cardSize = cardSize, .sortingOrder = order});
  if (frame.title) BindKey(*frame.title, titleKey);
  return frame;
}

// A text that follows the language.
platform::Text& AddKeyText(GameObject& object, const char* key, theme::TextStyle style,
                           platform::TextAnchor anchor = platform::TextAnchor::MiddleCenter) {
  platform::Text& text = theme::AddText(object, "", style, anchor);
  BindKey(text, key);
  return text;
}

// A panel built by another builder, lifted over the settings.
void RaiseOverSettings(GameObject& panelRoot) {
  // Replaces whatever order the other builder chose with 40, above the settings' 30; a root
  // without a Canvas keeps its order.
  if (auto* layer = panelRoot.GetComponent<platform::Canvas>()) layer->SetSortingOrder(kOverSettingOrder);
}

// A switch: one button with an "On" and an "Off" look, of which the panel shows one.
platform::Button& MakeSwitch(GameObject& parent, const std::string& name, Vec2 at, GameObject** on, GameObject** off) {
  // The two looks are children of the one button and are returned through `on` and `off`. Neither
  // is hidden here: SetSoundBtn picks the one to show when Init opens the panel.
  platform::Button& button = theme::MakeButton(parent, name, at, {220.0, 96.0}, "", theme::ButtonStyle::Secondary);
  auto look = [&](const char* lookName, platform::Color face, const char* labelKey) -> GameObject* {
    GameObject& go = theme::Stretch(button.gameObject(), lookName, 6.0);
    // The look covers the button, so it takes no raycasts and leaves the tap to the button behind
    // it.
    theme::Fill(go, face, theme::radii::kMedium).SetRaycastTarget(false);
    platform::Text& text = AddKeyText(go, labelKey, theme::TextStyle::Button);
    text.SetColor(theme::colors::kInkOnColor);
    text.SetRaycastTarget(false);
    return &go;
  };
  *on = look((name + "On").c_str(), theme::colors::kPrimary, "txt_on");
  *off = look((name + "Off").c_str(), theme::colors::kInkSoft, "txt_off");
  return button;
}

// The row's object is named `name` + "Row" and is not returned. BuildSettingPanel finds it again
// by that name, so "Music" here must match "MusicRow" there, and this call has to come before the
// Find.
void RowLabel(GameObject& parent, const std::string& name, double y, const char* key) {
  GameObject& row = theme::Place(parent, name + "Row", {0.0, y}, {kRowWidth, 120.0});
  theme::Fill(row, theme::colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
  GameObject& label = theme::Place(row, "Label", {-140.0, 0.0}, {440.0, 90.0});
  // An empty key gives a blank label that is not bound to the language. The account row uses this,
  // as its own buttons and name fill the space.
  if (*key) {
    AddKeyText(label, key, theme::TextStyle::Heading, platform::TextAnchor::MiddleLeft);
  } else {
    theme::AddText(label, "", theme::TextStyle::Heading, platform::TextAnchor::MiddleLeft);
  }
}

}  // namespace

// A missing opener and a failed opening both end in a warning, so callers get no result and simply
// carry on.
void OpenLink(platform::IUrlOpener* opener, const std::string& link) {
  if (!opener) {
    platform::Log::Warning("Link: no opener on this device for " + link);
    return;
  }
  if (auto opened = opener->Open(link); !opened) platform::Log::Warning("Link not opened: " + opened.message());
}

// Collects what is known and leaves the rest empty, so the link keeps its shape. With no user id,
// device "d1", model "m" and version "1.2" the subject ends in "id____d1___m___1.2": the
// separators still stand, and the fields can be told apart by position.
std::string FeedbackMail(platform::World& world, const SettingServices& services) {
  FeedbackMailFields fields;
  fields.address = services.links.feedbackAddress;
  // The user id is read only from loaded data; before the load it stays empty.
  if (const DataController* data = DataController::Instance(world); data && data->HasLoadedData()) {
    fields.userId = data->GetGameData().userID.value_or("");
  }
  if (services.device) {
    fields.deviceId = services.device->UniqueId();
    fields.model = services.device->Model();
    fields.appVersion = services.device->AppVersion();
  }
  fields.body = GameText(world, kContactTextKey);
  return FeedbackMailLink(fields);
}

// --- settings ------------------------------------------------------------------------------------

bool SettingPanelController::IsOpen() const { return settingPanel && settingPanel->activeSelf(); }

// The place for the pop-ups: beside the holder, under the same parent. A holder that has no parent
// serves as the place itself.
GameObject& SettingPanelController::Parent() {
  GameObject* parent = gameObject().parent();
  return parent ? *parent : gameObject();
}

// Opens the panel, or refreshes it when it is already open. Raising openings_ and clearing
// closing_ calls off a close that is still waiting: its callback finds a newer count and leaves
// the panel up.
void SettingPanelController::Init() {
  if (!settingPanel) return;
  ++openings_;
  closing_ = false;
  settingPanel->SetActive(true);
  const DataController* data = DataController::Instance(world());
  // The dot needs a data controller whose CheckVersion returns false; without a controller it
  // stays hidden.
  SetActive(newVersionNotification, data && !data->CheckVersion());
  PlayAppear(*settingPanel);
  PlayPopUp(world(), popUpClip);
  SetSoundBtn();
  // Forgets the type shown last, so the next call sets the buttons on every opening. Otherwise an
  // unchanged login would hit the early return.
  shownLoginType_ = -1;
  ShowLoginState();
  // The two buttons share one spot and open the same store link, so only one is switched on.
  SetActive(BtnNewversion1, true);
  SetActive(BtnNewversion2, false);
}

// Runs on each Update while the panel is open, so it returns early unless the stored type has
// changed. That way the buttons are set and the user name is asked for once per change, not once
// per frame. Only type 1 counts as logged in; a missing service or key reads as 0, which shows the
// login button.
void SettingPanelController::ShowLoginState() {
  const platform::IPreferences* preferences = Preferences(world());
  const int loginType = preferences ? preferences->GetInt(DatabaseController::LOGIN_TYPE, 0) : 0;
  if (loginType == shownLoginType_) return;
  shownLoginType_ = loginType;
  const bool loggedIn = loginType == 1;
  SetActive(btnLogin, !loggedIn);
  SetActive(btnLogOut, loggedIn);
  if (loggedIn) {
    if (DatabaseController* cloud = DatabaseController::Instance(world())) cloud->GetSocialUserName();
  }
}

void SettingPanelController::Update() {
  // The login and logout handlers get no answer back, so watching the stored type is how an open
  // panel notices that either went through.
  if (IsOpen()) ShowLoginState();
}

// Reads the state from the audio controller, not from the buttons, so the switches show what is
// really set. With no controller both show as off.
void SettingPanelController::SetSoundBtn() {
  const AudioController* audio = AudioController::Instance(world());
  const bool music = audio && audio->Music();
  const bool sfx = audio && audio->SFX();
  SetActive(musicSliderOn, music);
  SetActive(musicSliderOff, !music);
  SetActive(sfxSliderOn, sfx);
  SetActive(sfxSliderOff, !sfx);
}

void SettingPanelController::OnMusicSlideValueChanged() {
  // The button carries no value, so the new state is the opposite of the current one. SetSoundBtn
  // has to come last, or it would show the state from before the change.
  if (AudioController* audio = AudioController::Instance(world())) audio->SetMusic(!audio->Music());
  if (platform::IPreferences* preferences = Preferences(world())) (void)preferences->Save();
  SetSoundBtn();
}

void SettingPanelController::OnSfxSlideValueChanged() {
  // Flips the sound effects in the same three steps as the music, leaving the music as it is.
  if (AudioController* audio = AudioController::Instance(world())) audio->SetSFX(!audio->SFX());
  if (platform::IPreferences* preferences = Preferences(world())) (void)preferences->Save();
  SetSoundBtn();
}

void SettingPanelController::OnClickLanguageBtn() {
  // Looked up at each click, so an opener that is plugged in after the panel was built is still
  // found.
  if (ILanguagePanelOpener* languages = world().parts().Get<ILanguagePanelOpener>()) {
    languages->OpenLanguagePanel(Parent());
  } else {
    platform::Log::Info("Settings: there is no language panel to open");
  }
}

void SettingPanelController::OnClickRateUs() {
  // While the earlier pop-up still exists, another tap does not make a second one.
  if (rateUs_.get()) return;
  rateUs_ = RateUsController::Spawn(Parent(), services_);
}

// Opens the rating only when none is stored, whereas OnClickRateUs opens it in any case. A missing
// key, a stored 0 and a missing preferences service all count as not rated yet.
void SettingPanelController::OnOpenRateUs() {
  const platform::IPreferences* preferences = Preferences(world());
  if (preferences && preferences->HasKey(kRatingKey) && preferences->GetInt(kRatingKey, 0) != 0) return;
  OnClickRateUs();
}

void SettingPanelController::OnBtnGiftCodeClick() {
  if (giftCode_.get()) return;
  GiftCodePanelController& panel = BuildGiftCodePanel(Parent());
  RaiseOverSettings(panel.gameObject());
  // The panel pays the code once; the settings close and the reward panel shows what came.
  const platform::WeakRef<SettingPanelController> self(*this);
  // The gift panel hangs under the parent, not under the settings, and may outlive them, so the
  // callback checks a weak reference before it touches anything.
  panel.onGranted = [self](const std::vector<KeyValue>& granted) {
    SettingPanelController* settings = self.get();
    if (!settings) return;
    settings->OnClickClose();
    // showGift is optional, and an empty grant closes the settings without showing a reward.
    if (settings->showGift && !granted.empty()) settings->showGift(granted);
  };
  giftCode_ = panel;
}

void SettingPanelController::OnClickContactUs() {
  platform::Log::Info(GameText(world(), kContactTextKey));
  OpenLink(services_.opener, FeedbackMail(world(), services_));
}

void SettingPanelController::OnClickNewVersion() { OpenLink(services_.opener, services_.links.StoreUrl()); }

void SettingPanelController::OnDownloadAllAsset() {
  Bundlewick* bundles = Bundlewick::Instance(world());
  // With no bundle list, no connection or no download panel, nothing starts and the settings stay
  // open.
  if (!bundles || !bundles->hasInternet || !downloadAll) {
    platform::Log::Info("Settings: no connection; nothing is downloaded");
    return;
  }
  // Every room bundle the versions text names.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [name, version] : bundles->Versions) list.push_back(name);
  // The names travel as JSON text and must be in place before the call below, which takes no
  // argument. Bundles named a and b give ["a","b"]; their versions are left out.
  downloadAll->txtLink = list.dump();
  downloadAll->DownloadAllAsset();
  OnClickClose();
}

void SettingPanelController::OnClickLogin() {
  if (DatabaseController* cloud = DatabaseController::Instance(world())) cloud->LoginWithSocial(false, false);
}

void SettingPanelController::OnClickLogOut() {
  // This only asks for confirmation. The account row changes later, when ShowLoginState sees
  // another login type stored.
  LogOutController& confirmation = BuildLogOutPanel(Parent());
  RaiseOverSettings(confirmation.gameObject());
}

void SettingPanelController::OnClickSubscribe() { (void)BuildSubscribePanel(Parent(), services_); }

void SettingPanelController::OnClickClose() { OnHide(); }

void SettingPanelController::OnHide() {
  // A second close during the wait would replay the animation and queue another callback, and a
  // hidden panel has nothing to close.
  if (!IsOpen() || closing_) return;
  closing_ = true;
  // Closed as a scene panel closes, unless it was opened again before the panel went.
  if (auto* animator = settingPanel->GetComponent<platform::Animator>()) animator->Play(ui::kDisappearState);
  const platform::WeakRef<SettingPanelController> self(*this);
  const int opening = openings_;
  world().Invoke(gameObject(), panel_close::kSetting.wait, [self, opening] {
    SettingPanelController* settings = self.get();
    // Nothing is left to do if the controller is gone, the panel is gone or Init has run since.
    // Closed at opening 3 and opened again within the wait, the count is 4: the callback for 3
    // returns and the panel stays. A close of opening 4 then has its own callback with its own
    // full wait.
    if (!settings || settings->openings_ != opening || !settings->settingPanel) return;
    settings->settingPanel->SetActive(false);
    settings->closing_ = false;
  });
}

// Passes over a panel that is already being destroyed, so callers do not get one that is about to
// vanish; null when no other is found.
SettingPanelController* FindSettingPanel(platform::World& world) {
  for (SettingPanelController* settings : world.FindObjectsOfType<SettingPanelController>()) {
    if (!settings->isBeingDestroyed()) return settings;
  }
  return nullptr;
}

// Returns with the panel hidden, and nothing shows until Init is called. The handlers hold the
// controller by reference, which relies on their buttons hanging below the holder that carries it.
SettingPanelController& BuildSettingPanel(GameObject& canvas, SettingServices services) {
  GameObject& holder = theme::Stretch(canvas, "SettingPanelController");
  auto& settings = holder.AddComponent<SettingPanelController>(std::move(services));
  theme::PanelFrame frame = TitledFrame(holder, "settingPanel", "txt_settings", {900.0, 1240.0}, kSettingOrder);
  GameObject& content = *frame.content;
  settings.settingPanel = frame.root;

  RowLabel(content, "Music", 440.0, "txt_music");
  MakeSwitch(*content.Find("MusicRow"), "btnMusic", {230.0, 0.0}, &settings.musicSliderOn, &settings.musicSliderOff)
      .onClick.Add(settings, [&settings] { settings.OnMusicSlideValueChanged(); });
  RowLabel(content, "Sound", 300.0, "txt_sound");
  MakeSwitch(*content.Find("SoundRow"), "btnSfx", {230.0, 0.0}, &settings.sfxSliderOn, &settings.sfxSliderOff)
      .onClick.Add(settings, [&settings] { settings.OnSfxSlideValueChanged(); });

  // The account: log in, or the picture and the way out.
  RowLabel(content, "Account", 140.0, "");
  GameObject& account = *content.Find("AccountRow");
  platform::Button& login =
      Labelled(theme::MakeButton(account, "btnLogin", {0.0, 0.0}, {560.0, 100.0}, "", theme::ButtonStyle::Primary),
               "txt_log_in");
  login.onClick.Add(settings, [&settings] { settings.OnClickLogin(); });
  settings.btnLogin = &login.gameObject();
  GameObject& loggedIn = theme::Stretch(account, "LoggedIn");
  BuildProfilePicture(loggedIn, {-320.0, 0.0}, 100.0);
  GameObject& name = theme::Place(loggedIn, "txtUserName", {-130.0, 0.0}, {250.0, 90.0});
  settings.txtUserName = &AddKeyText(name, "txt_logged_in", theme::TextStyle::Body, platform::TextAnchor::MiddleLeft);
  Labelled(theme::MakeButton(loggedIn, "btnLogOut", {205.0, 0.0}, {320.0, 96.0}, "", theme::ButtonStyle::Danger),
           "txt_log_out")
      .onClick.Add(settings, [&settings] { settings.OnClickLogOut(); });
  // This is the whole logged-in group, not just the button, so ShowLoginState switches the
  // picture, the name and the button together. It shares the row with the login button and starts
  // hidden.
  settings.btnLogOut = &loggedIn;
  loggedIn.SetActive(false);

  // The rest, two to a row.
  const Vec2 size{370.0, 110.0};
  // With centres at -195 and 195 the 370 wide buttons span -380 to -10 and 10 to 380, which fills
  // the 760 of kRowWidth and leaves a gap of 20.
  auto button = [&](const char* buttonName, Vec2 at, const char* labelKey) -> platform::Button& {
    return Labelled(theme::MakeButton(content, buttonName, at, size, "", theme::ButtonStyle::Secondary), labelKey);
  };
  button("btnLanguage", {-195.0, -30.0}, "txt_language").onClick.Add(settings, [&settings] {
    settings.OnClickLanguageBtn();
  });
  button("btnRateUs", {195.0, -30.0}, "txt_rate_us").onClick.Add(settings, [&settings] { settings.OnClickRateUs(); });
  button("btnGiftCode", {-195.0, -170.0}, "txt_gift_code").onClick.Add(settings, [&settings] {
    settings.OnBtnGiftCodeClick();
  });
  button("btnContactUs", {195.0, -170.0}, "txt_contact_us").onClick.Add(settings, [&settings] {
    settings.OnClickContactUs();
  });
  platform::Button& newVersion = button("BtnNewversion1", {-195.0, -310.0}, "txt_new_version");
  newVersion.onClick.Add(settings, [&settings] { settings.OnClickNewVersion(); });
  settings.BtnNewversion1 = &newVersion.gameObject();
  platform::Button& newVersionAlt = button("BtnNewversion2", {-195.0, -310.0}, "txt_update");
  newVersionAlt.onClick.Add(settings, [&settings] { settings.OnClickNewVersion(); });
  settings.BtnNewversion2 = &newVersionAlt.gameObject();
  newVersionAlt.gameObject().SetActive(false);
  // Centred 20 inside the version button's top right corner, which lies at -195 + 185 = -10 and
  // -310 + 55 = -255. It is a child of the content, not of a button, so it shows with either of
  // the two version buttons.
  GameObject& dot = theme::Place(content, "newVersionNotification", {-30.0, -275.0}, {44.0, 44.0});
  theme::Fill(dot, theme::colors::kInkOnColor, 22.0).SetRaycastTarget(false);
  theme::Fill(theme::Stretch(dot, "Dot", 6.0), theme::colors::kDanger, 16.0).SetRaycastTarget(false);
  settings.newVersionNotification = &dot;
  button("btnDownloadAll", {195.0, -310.0}, "txt_download_all").onClick.Add(settings, [&settings] {
    settings.OnDownloadAllAsset();
  });
  button("btnSubscribe", {0.0, -450.0}, "txt_newsletter").onClick.Add(settings, [&settings] {
    settings.OnClickSubscribe();
  });

  frame.close->onClick.Add(settings, [&settings] { settings.OnClickClose(); });
  theme::AddPanelAnimator(*frame.root);
  frame.root->SetActive(false);
  return settings;
}

// --- rating --------------------------------------------------------------------------------------

RateUsController& RateUsController::Spawn(GameObject& parent, SettingServices services) {
  theme::PanelFrame frame = TitledFrame(parent, "RateUs", "txt_rate_title", {900.0, 760.0}, kOverSettingOrder);
  // Unlike the settings, this frame is left switched on: Start does the opening that Init does
  // there.
  auto& panel = frame.root->AddComponent<RateUsController>(std::move(services));
  panel.panelType = PanelType::RateUsController;
  GameObject& page = theme::Stretch(*frame.content, "Type1");
  panel.Type1 = &page;
  GameObject& ask = theme::Place(page, "Text", {0.0, 180.0}, {760.0, 110.0});
  AddKeyText(ask, "txt_rate_ask", theme::TextStyle::Body);
  for (int star = 1; star <= 5; ++star) {
    // Centres the five on 0: the stars land at -300, -150, 0, 150 and 300, with 20 between buttons
    // 130 wide.
    const double x = (star - 3) * 150.0;
    platform::Button& tap = theme::MakeButton(page, "btnStar" + std::to_string(star), {x, 20.0}, {130.0, 130.0}, "",
                                              theme::ButtonStyle::Secondary);
    // Each button holds a faded star and a bright one at the same place. Only the bright one is
    // kept in `stars`, so hiding it uncovers the faded one.
    GameObject& unlit = theme::Place(tap.gameObject(), "Unlit", {0.0, 4.0}, {96.0, 96.0});
    auto& unlitImage = unlit.AddComponent<platform::Image>();
    unlitImage.SetEmoji("\xE2\xAD\x90");  // the same star, faded
    unlitImage.SetColor(platform::Color::White().WithAlpha(0.25f));
    unlitImage.SetRaycastTarget(false);
    GameObject& lit = theme::Place(tap.gameObject(), "Star", {0.0, 4.0}, {96.0, 96.0});
    auto& litImage = lit.AddComponent<platform::Image>();
    litImage.SetEmoji("\xE2\xAD\x90");  // star
    litImage.SetRaycastTarget(false);
    // Added in order, so star n is stars[n - 1]; OnClickStar counts on this.
    panel.stars.push_back(&lit);
    // `star` is captured by value, because the loop variable is gone by the time of a tap.
    tap.onClick.Add(panel, [&panel, star] { panel.OnClickStar(star); });
  }
  platform::Button& toStore =
      Labelled(theme::MakeButton(page, "continueBtn", {0.0, -170.0}, {520.0, theme::metrics::kButtonHeight}, "",
                                 theme::ButtonStyle::Primary),
               "txt_rate_store");
  toStore.onClick.Add(panel, [&panel] { panel.OnClickContinue(); });
  panel.continueBtn = &toStore.gameObject();
  // Same place and same handler as the store button, with another label. The chosen star decides
  // which of the two shows, and OnClickContinue branches on that same number.
  platform::Button& toFeedback =
      Labelled(theme::MakeButton(page, "continueFeedBackBtn", {0.0, -170.0}, {520.0, theme::metrics::kButtonHeight}, "",
                                 theme::ButtonStyle::Primary),
               "txt_continue");
  toFeedback.onClick.Add(panel, [&panel] { panel.OnClickContinue(); });
  panel.continueFeedBackBtn = &toFeedback.gameObject();
  frame.close->onClick.Add(panel, [&panel] { panel.OnClickClose(); });
  theme::AddPanelAnimator(*frame.root);
  return panel;
}

void RateUsController::Start() {
  PlayAppear(gameObject());
  PlayPopUp(world(), popUpClip);
  currentStar = 0;
  OnShow(PanelType::RateUsController);
  SetActive(Type1, true);
  // Both ways on stay hidden until a star is tapped, so these buttons cannot send a rating of 0.
  SetActive(continueBtn, false);
  SetActive(continueFeedBackBtn, false);
  // The row starts fully lit although currentStar is 0; a star past the fifth would be hidden.
  for (std::size_t i = 0; i < stars.size(); ++i) SetActive(stars[i], i < 5);
  // The fifth star glows faintly until a star is chosen.
  if (stars.size() >= 5 && stars[4]) {
    if (auto* image = stars[4]->GetComponent<platform::Image>())
      image->SetColor(platform::Color::White().WithAlpha(0.47f));
  }
}

void RateUsController::OnClickStar(int star) {
  if (closing_) return;
  currentStar = star;
  // For star 3 the indices 0, 1 and 2 are lit and 3 and 4 go out. A later tap on a lower or higher
  // star sets the whole row again.
  for (std::size_t i = 0; i < stars.size(); ++i) SetActive(stars[i], static_cast<int>(i) < star);
  // Takes back the faint glow from Start even when the fifth star is now hidden, so that a later
  // tap on it shows it in full.
  if (stars.size() >= 5 && stars[4]) {
    if (auto* image = stars[4]->GetComponent<platform::Image>()) image->SetColor(platform::Color::White());
  }
  // One of the two is on after each tap: five stars lead to the store, one to four to the
  // feedback.
  SetActive(continueBtn, star == 5);
  SetActive(continueFeedBackBtn, star != 5);
}

// A failed save is logged and the flow goes on; without the service nothing is stored.
// OnOpenRateUs reads this value to decide whether to ask again.
void RateUsController::StoreRating(int given) {
  if (platform::IPreferences* preferences = Preferences(world())) {
    preferences->SetInt(kRatingKey, given);
    if (auto saved = preferences->Save(); !saved) platform::Log::Warning("Rating not saved: " + saved.message());
  }
}

void RateUsController::OpenFeedback() {
  // The feedback goes beside this panel, not inside it, because the callers close this panel right
  // after.
  GameObject* parent = gameObject().parent();
  (void)FeedbackController::Spawn(parent ? *parent : gameObject(), services_);
}

void RateUsController::OnClickContinue() {
  if (closing_) return;
  // Stored before the branch, so the rating is kept whether or not the store link opens.
  StoreRating(currentStar);
  if (currentStar > 4) {
    OpenLink(services_.opener, services_.links.StoreUrl());
  } else {
    OpenFeedback();
  }
  OnHide();
}

// Rates five in one step, whatever star is currently chosen.
void RateUsController::OnClick5Stars() {
  if (closing_) return;
  StoreRating(5);
  OpenLink(services_.opener, services_.links.StoreUrl());
  OnHide();
}

// Goes to the feedback without storing a rating, so any stored value stays as it was.
void RateUsController::OnClick4Stars() {
  if (closing_) return;
  OpenFeedback();
  OnHide();
}

void RateUsController::OnClickClose() {
  if (closing_) return;
  OnHide();
}

void RateUsController::OnHide() {
  if (closing_) return;
  // Set before the closing starts and not cleared again here, so taps on the stars and buttons do
  // nothing while the panel leaves.
  closing_ = true;
  // The base is named outright: a plain OnHide would come back to this method and stop at the
  // check above.
  BasePanel::OnHide();
  ClosePanel(gameObject(), panel_close::kRateUs);
}

// --- feedback ------------------------------------------------------------------------------------

FeedbackController& FeedbackController::Spawn(GameObject& parent, SettingServices services) {
  theme::PanelFrame frame = TitledFrame(parent, "Feedback", "txt_feedback_title", {900.0, 700.0}, kOverSettingOrder);
  auto& panel = frame.root->AddComponent<FeedbackController>(std::move(services));
  GameObject& text = theme::Place(*frame.content, "Text", {0.0, 110.0}, {760.0, 220.0});
  AddKeyText(text, "txt_feedback_ask", theme::TextStyle::Body);
  Labelled(theme::MakeButton(*frame.content, "btnSendEmail", {0.0, -160.0}, {520.0, theme::metrics::kButtonHeight}, ""),
           "txt_send_mail")
      .onClick.Add(panel, [&panel] { panel.OnClickSendEmail(); });
  frame.close->onClick.Add(panel, [&panel] { panel.OnClickClose(); });
  theme::AddPanelAnimator(*frame.root);
  return panel;
}

void FeedbackController::Start() {
  PlayPopUp(world(), popUpClip);
  PlayAppear(gameObject());
}

void FeedbackController::OnClickSendEmail() {
  if (closing_) return;
  // Set first, so another tap before the object is gone cannot open a second mail. This path
  // destroys the panel at once, while OnClickClose goes through ClosePanel.
  closing_ = true;
  platform::Log::Info(GameText(world(), kContactTextKey));
  OpenLink(services_.opener, FeedbackMail(world(), services_));
  world().Destroy(gameObject());
}

void FeedbackController::OnClickClose() {
  if (closing_) return;
  closing_ = true;
  ClosePanel(gameObject(), panel_close::kFeedback);
}

// --- newsletter ----------------------------------------------------------------------------------

void SubscribePanelController::Start() {
  PlayAppear(gameObject());
  // Brings the button in line with the toggle as it stands when the panel starts.
  ToggleValueChange();
}

void SubscribePanelController::ToggleValueChange() {
  if (!sendGiftBtn) return;
  // A missing toggle counts as no consent, which leaves the button locked and grey.
  const bool consent = toggle && toggle->isOn();
  sendGiftBtn->SetInteractable(consent);
  // Greyed while it cannot send.
  auto* grey = sendGiftBtn->gameObject().GetComponent<ui::GrayAllImage>();
  // Added on the first call and found again on later ones, since this runs from the builder, from
  // Start and on each change of the toggle.
  if (!grey) grey = &sendGiftBtn->gameObject().AddComponent<ui::GrayAllImage>();
  if (consent) {
    grey->UndoGray();
  } else {
    grey->DoGray();
  }
}

void SubscribePanelController::OnClickSendGift() {
  // Consent is checked again here and not left to the button's state, so a direct call without it
  // opens nothing.
  if (!toggle || !toggle->isOn()) return;
  OpenLink(services_.opener, services_.links.subscribeUrl);
}

// Asks for no consent, so the policy can be read before the box is ticked.
void SubscribePanelController::OnClickUrl() { OpenLink(services_.opener, services_.links.privacyUrl); }

void SubscribePanelController::OnClickClose() { ClosePanel(gameObject(), panel_close::kPopup); }

SubscribePanelController& BuildSubscribePanel(GameObject& canvas, SettingServices services) {
  theme::PanelFrame frame = TitledFrame(canvas, "SubscribePanel", "txt_newsletter", {900.0, 820.0}, kOverSettingOrder);
  auto& panel = frame.root->AddComponent<SubscribePanelController>(std::move(services));
  GameObject& text = theme::Place(*frame.content, "Text", {0.0, 200.0}, {760.0, 160.0});
  AddKeyText(text, "txt_newsletter_detail", theme::TextStyle::Body);

  GameObject& consent = theme::Place(*frame.content, "Consent", {0.0, 40.0}, {kRowWidth, 110.0});
  GameObject& tick = theme::Place(consent, "toggle", {-320.0, 0.0}, {80.0, 80.0});
  theme::Fill(tick, theme::colors::kFrameLight, 20.0);
  platform::Image& mark = theme::Fill(theme::Stretch(tick, "Mark", 14.0), theme::colors::kPrimary, 12.0);
  auto& toggle = tick.AddComponent<platform::Toggle>();
  toggle.SetTargetGraphic(tick.GetComponent<platform::Image>());
  toggle.SetGraphic(&mark);
  // Starts unticked, so consent has to come from the player. No event is sent: sendGiftBtn is not
  // set yet and ToggleValueChange would return at once, so the builder calls it at the end
  // instead.
  toggle.SetIsOnWithoutNotify(false);
  GameObject& label = theme::Place(consent, "Label", {60.0, 0.0}, {620.0, 100.0});
  AddKeyText(label, "txt_newsletter_consent", theme::TextStyle::Body, platform::TextAnchor::MiddleLeft);
  panel.toggle = &toggle;
  toggle.onValueChanged.Add(panel, [&panel](bool) { panel.ToggleValueChange(); });

  platform::Button& send =
      Labelled(theme::MakeButton(*frame.content, "sendGiftBtn", {0.0, -120.0}, {520.0, theme::metrics::kButtonHeight},
                                 "", theme::ButtonStyle::Primary),
               "txt_sign_up");
  send.onClick.Add(panel, [&panel] { panel.OnClickSendGift(); });
  panel.sendGiftBtn = &send;
  Labelled(
      theme::MakeButton(*frame.content, "btnPrivacy", {0.0, -260.0}, {520.0, 90.0}, "", theme::ButtonStyle::Secondary),
      "txt_privacy_policy")
      .onClick.Add(panel, [&panel] { panel.OnClickUrl(); });
  frame.close->onClick.Add(panel, [&panel] { panel.OnClickClose(); });
  theme::AddPanelAnimator(*frame.root);
  panel.ToggleValueChange();
  return panel;
}

// --- download all --------------------------------------------------------------------------------

DownloadAll& BuildDownloadAllPanel(GameObject& canvas, platform::IPreferences& preferences) {
  theme::PanelFrame frame = TitledFrame(canvas, "DownloadAll", "txt_downloading", {960.0, 560.0}, kOverSettingOrder);
  auto& panel = frame.root->AddComponent<DownloadAll>(preferences);
  GameObject& name = theme::Place(*frame.content, "txtName", {0.0, 90.0}, {834.0, 80.0});
  panel.txtName = &theme::AddText(name, "", theme::TextStyle::Body);
  GameObject& track = theme::Place(*frame.content, "Track", {0.0, -40.0}, {834.0, 60.0});
  theme::Fill(track, theme::colors::kPaperDeep, 30.0).SetRaycastTarget(false);
  // The bar grows from the track's left end.
  GameObject& bar = theme::Place(track, "imgProgress", {0.0, 0.0}, {0.0, 60.0});
  // With anchors and pivot at x = 0 the left edge stays put while the width grows from 0; a
  // centred pivot would spread the bar both ways.
  bar.SetAnchorMin({0.0, 0.5});
  bar.SetAnchorMax({0.0, 0.5});
  bar.SetPivot({0.0, 0.5});
  bar.SetAnchoredPosition({0.0, 0.0});
  panel.imgProgress = &theme::Fill(bar, theme::colors::kPrimary, 30.0);
  panel.imgProgress->SetRaycastTarget(false);
  frame.close->onClick.Add(panel, [&panel] { ClosePanel(panel.gameObject(), panel_close::kScenePanel); });
  // Done: the bar full, then the panel goes by itself.
  panel.onFetched = [&panel] {
    // 834 is the track's own width, set outright so the bar ends full whatever width it had
    // before. The callback is stored in the panel it refers to.
    if (panel.imgProgress) panel.imgProgress->gameObject().SetSizeDelta({834.0, 60.0});
    ClosePanel(panel.gameObject(), panel_close::kScenePanel);
  };
  theme::AddPanelAnimator(*frame.root);
  frame.root->SetActive(false);
  return panel;
}

}  // namespace lumidell::shell
