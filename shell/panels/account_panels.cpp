/*
 * Builds the account pop-ups in code and turns their clicks into calls on the save data, the cloud
 * database controller and the gift code service. The builders place the widgets, add a controller
 * component and wire the buttons to it; the controllers look up their services at the moment of
 * use and cope with a missing one. The log-in dialog is built once and reused, answering through a
 * stored callback, while the other panels are built anew by their builders. The dialog, the
 * profile picture and the chooser's spawner plug into the world's parts to be reached from
 * outside. One-shot state guards against late clicks and answers.
 */
#include "shell/panels/account_panels.h"

#include <charconv>
#include <filesystem>

#include "board/ports/board_display.h"
#include "core/app/localization.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/game_rules.h"
#include "core/data/ingame_item_data.h"
#include "core/data/item_id.h"
#include "core/ports/translations.h"
#include "core/services/api_controller.h"
#include "core/services/database_controller.h"
#include "decoration/rewards/reward_grant.h"
#include "platform/anim/animator.h"
#include "platform/base/check.h"
#include "platform/base/file_io.h"
#include "platform/base/folder_entries.h"
#include "platform/base/guid.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shell/panels/panel_protocol.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {
namespace {

using platform::GameObject;
using platform::Vec2;

// The preference that records how the progress chooser ended: its continue button writes 1 and its
// close button writes 2. The profile picture is loaded for 1 alone, so 0 (unset) and 2 both leave
// the placeholder.
constexpr const char* kLoginType = DatabaseController::LOGIN_TYPE;
// The dialog is kept for the next question, so it is switched off rather than destroyed.
constexpr PanelCloseRule kDialogClose{0.2, PanelCloseAction::Deactivate};

// May be null, so callers test the result before reading or writing a preference.
platform::IPreferences* Preferences(platform::World& world) { return world.services().Get<platform::IPreferences>(); }

// A labelled text field on a well: the caption above, the field below.
// `captionKey` and `placeholderKey` are text keys (an empty one leaves the text as it is).
platform::InputField& MakeField(GameObject& parent, const std::string& name, Vec2 offset, const std::string& captionKey,
                                const std::string& placeholderKey, platform::Text** shown = nullptr) {
  // Offsets are centres. The well is 100 high, so its top lies 50 above `offset`; the caption is
  // 52 high and centred 78 above, so it starts at 52 and leaves a gap of 2. Changing either height
  // means changing the 78 as well.
  GameObject& captionObject = theme::Place(parent, name + "Caption", {offset.x, offset.y + 78.0}, {640.0, 52.0});
  platform::Text& caption =
      theme::AddText(captionObject, "", theme::TextStyle::Caption, platform::TextAnchor::MiddleLeft);
  if (!captionKey.empty()) BindKey(caption, captionKey);
  GameObject& well = theme::Place(parent, name, offset, {640.0, 100.0});
  theme::Fill(well, theme::colors::kFrameLight, theme::radii::kMedium);
  GameObject& inner = theme::Stretch(well, "Inner", 4.0);
  // The inner face takes no pointer hits, so a tap on it reaches the well beneath, which carries
  // the input field.
  theme::Fill(inner, theme::colors::kPaperDeep, theme::radii::kMedium - 4.0).SetRaycastTarget(false);
  GameObject& textObject = theme::Stretch(well, "Text", 28.0);
  platform::Text& text = theme::AddText(textObject, "", theme::TextStyle::Body, platform::TextAnchor::MiddleLeft);
  GameObject& placeholderObject = theme::Stretch(well, "Placeholder", 28.0);
  platform::Text& placeholder =
      theme::AddText(placeholderObject, "", theme::TextStyle::Body, platform::TextAnchor::MiddleLeft);
  if (!placeholderKey.empty()) BindKey(placeholder, placeholderKey);
  placeholder.SetColor(theme::colors::kInkSoft.WithAlpha(0.6f));
  auto& field = well.AddComponent<platform::InputField>();
  field.SetTextComponent(&text);
  field.SetPlaceholder(&placeholder);
  // Hands the typed text's widget to a caller that must restyle it, as the password field does to
  // hide its characters.
  if (shown) *shown = &text;
  return field;
}

// The button's label shows the key's text in the player's language, also after a switch.
platform::Button& Labelled(platform::Button& button, const char* key) {
  if (auto* label = button.gameObject().GetComponentInChildren<platform::Text>(true)) BindKey(*label, key);
  return button;
}

// Closes the panel of `component` as pop-ups close.
void Close(platform::Component& component, const PanelCloseRule& rule) { ClosePanel(component.gameObject(), rule); }

}  // namespace

// --- loading overlay --------------------------------------------------------------------------

GameObject& BuildLoadingOverlay(platform::World& world) {
  // The card and its face are taken out of raycasts and the shade is left as filled. Nothing here
  // closes the overlay: the caller gets the root and decides how long it stays.
  GameObject& root = platform::CreateCanvasRoot(world, "LoadingOverlay", kLoadingOverlayOrder);
  GameObject& shade = theme::Stretch(root, "Shade");
  theme::Fill(shade, theme::colors::kShade);
  theme::AddShadow(root, {0.0, 0.0}, {620.0, 220.0}, theme::radii::kLarge);
  GameObject& card = theme::Place(root, "Card", {0.0, 0.0}, {620.0, 220.0});
  theme::Fill(card, theme::colors::kFrame, theme::radii::kLarge).SetRaycastTarget(false);
  GameObject& face = theme::Stretch(card, "Face", theme::metrics::kFrameRim);
  theme::Fill(face, theme::colors::kPaper, theme::radii::kLarge - theme::metrics::kFrameRim).SetRaycastTarget(false);
  GameObject& label = theme::Stretch(face, "Label", 24.0);
  BindKey(theme::AddText(label, "", theme::TextStyle::Heading), "txt_connecting");
  return root;
}

// The log-in dialog is built at once, switched off, while the progress chooser is left to its
// spawner, because its number of columns is known only when it is asked for. The root's name
// matters: OpenLoginPrompt finds the screens by it.
GameObject& BuildAccountScreens(platform::World& world) {
  GameObject& root = platform::CreateCanvasRoot(world, kAccountScreensName, kAccountScreensOrder);
  BuildLoginDialog(root);
  root.AddComponent<AccountAlertSpawner>();
  return root;
}

// Returns false when the scene has no active account screens, in which case nothing is opened.
// Each successful call builds a new prompt under the screens' root.
bool OpenLoginPrompt(platform::World& world) {
  GameObject* screens = world.FindActiveObject(kAccountScreensName);
  if (!screens) {
    platform::Log::Warning("Login: this scene has no account screens to open the prompt on");
    return false;
  }
  BuildLoginPrompt(*screens);
  return true;
}

// --- log-in dialog ----------------------------------------------------------------------------

void LoginDialog::PlugIn() { plug_ = world().parts().Plug<ILoginPrompt>(*this); }

// A dialog that goes with its scene while it asks would leave the log-in waiting for good.
void LoginDialog::OnDestroy() {
  if (done_) Answer(std::nullopt);
}

// Takes over the callback and holds it in `done_`, which doubles as the sign that a question is
// open. It is called with the credentials on confirm, or with nullopt when the dialog is closed,
// replaced by a newer question or destroyed.
void LoginDialog::AskCredentials(std::function<void(std::optional<LoginCredentials>)> done) {
  // A question still open is answered as closed: only the newest one is shown.
  if (done_) Answer(std::nullopt);
  done_ = std::move(done);
  // The password and the last hint are cleared but the name is kept, so a second try needs only
  // the password again.
  if (loginPasswordInput) loginPasswordInput->SetText("");
  if (hint) hint->SetText("");
  gameObject().SetActive(true);
  PlayAppear(gameObject());
}

// The keyboard counts only while a question is open. Once answered, the dialog may still be active
// while it closes, and Return must not confirm again then.
void LoginDialog::Update() {
  if (!done_) return;
  const platform::Input* input = world().services().Get<platform::Input>();
  platform::EventSystem* events = world().services().Get<platform::EventSystem>();
  if (!input) return;
  if (input->GetKeyDown(platform::Key::Tab) && events && loginNameInput && loginPasswordInput) {
    // Tab moves from the name to the password; from the password, or when neither field has the
    // focus, it goes to the name.
    const bool onName = loginNameInput->isFocused();
    platform::InputField& next = onName ? *loginPasswordInput : *loginNameInput;
    events->SetSelectedGameObject(&next.gameObject());
  } else if (input->GetKeyDown(platform::Key::Return)) {
    OnClickConfirm();
  }
}

// `reason` is a text key, not finished text. Call it after AskCredentials, which empties the hint.
void LoginDialog::ShowReason(const std::string& reason) {
  if (hint) hint->SetText(GameText(world(), reason));
}

// Confirming with an empty name or password shows a hint and keeps the question open, so the
// callback is not used up by an incomplete entry.
void LoginDialog::OnClickConfirm() {
  if (!done_) return;
  const std::string name = loginNameInput ? loginNameInput->text() : "";
  const std::string password = loginPasswordInput ? loginPasswordInput->text() : "";
  if (name.empty() || password.empty()) {
    if (hint) hint->SetText(GameText(world(), "txt_login_missing"));
    return;
  }
  // Both texts are already copied, so the field can be emptied here; the password then does not
  // linger in a dialog that is merely switched off.
  if (loginPasswordInput) loginPasswordInput->SetText("");
  Answer(LoginCredentials{name, password});
  ClosePanel(gameObject(), kDialogClose);
}

void LoginDialog::OnClickClose() {
  if (!done_) return;
  Answer(std::nullopt);
  ClosePanel(gameObject(), kDialogClose);
}

// The callback is moved out and `done_` cleared before the call. So a question is answered once,
// and a callback that asks again at once stores its new question without having it wiped on
// return. The explicit null is needed because a moved-from std::function has an unspecified state.
void LoginDialog::Answer(std::optional<LoginCredentials> credentials) {
  auto done = std::move(done_);
  done_ = nullptr;
  if (done) done(std::move(credentials));
}

// Returns the dialog switched off; AskCredentials is what shows it. The caption keys, fields, hint
// and buttons are set up once here and serve every later question.
LoginDialog& BuildLoginDialog(GameObject& canvas) {
  theme::PanelFrame frame = theme::BuildPanelFrame(
      canvas, "LoginDialog", {.title = "", .cardSize = {860.0, 860.0}, .sortingOrder = kLoginDialogOrder});
  if (frame.title) BindKey(*frame.title, "txt_log_in");
  GameObject& content = *frame.content;
  GameObject& intro = theme::Place(content, "Intro", {0.0, 250.0}, {700.0, 110.0});
  BindKey(theme::AddText(intro, "", theme::TextStyle::Body), "txt_login_intro");
  auto& dialog = frame.root->AddComponent<LoginDialog>();
  // Plugged in by the builder because the root is switched off before this function returns, yet
  // the log-in must be able to find the dialog in that state.
  dialog.PlugIn();
  dialog.loginNameInput = &MakeField(content, "loginNameInput", {0.0, 80.0}, "txt_name", "txt_your_name");
  dialog.loginNameInput->SetCharacterLimit(static_cast<int>(64));
  // The password's own text stays invisible; a row of dots stands in for it.
  platform::Text* typed = nullptr;
  dialog.loginPasswordInput =
      &MakeField(content, "loginPasswordInput", {0.0, -110.0}, "txt_password", "txt_your_password", &typed);
  dialog.loginPasswordInput->SetCharacterLimit(128);
  typed->SetColor(theme::colors::kInk.WithAlpha(0.0f));
  GameObject& dotsObject = theme::Stretch(*content.Find("loginPasswordInput"), "Dots", 28.0);
  platform::Text& dots = theme::AddText(dotsObject, "", theme::TextStyle::Body, platform::TextAnchor::MiddleLeft);
  // The field still edits the real text; this listener only redraws the row of dots over it. The
  // dots are part of the dialog's own content, and the listener is registered with the dialog, so
  // the captured reference belongs to the same panel.
  dialog.loginPasswordInput->onValueChanged.Add(dialog, [&dots](const std::string& text) {
    std::string shown;
    for (char c : text) {
      // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
      // skipped. For "é", bytes 0xC3 0xA9, the first gives 0xC0 under the mask and adds a dot, the
      // second gives 0x80 and adds none.
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) shown += "•";
    }
    dots.SetText(shown);
  });
  GameObject& hintObject = theme::Place(content, "Hint", {0.0, -215.0}, {700.0, 50.0});
  dialog.hint = &theme::AddText(hintObject, "", theme::TextStyle::Caption);
  dialog.hint->SetColor(theme::colors::kDanger);
  dialog.loginConfirmBtn = &Labelled(
      theme::MakeButton(content, "loginConfirmBtn", {0.0, -310.0}, {520.0, theme::metrics::kButtonHeight}, ""),
      "txt_log_in");
  dialog.loginConfirmBtn->onClick.Add(dialog, [&dialog] { dialog.OnClickConfirm(); });
  frame.close->onClick.Add(dialog, [&dialog] { dialog.OnClickClose(); });
  theme::AddPanelAnimator(*frame.root);
  frame.root->SetActive(false);
  return dialog;
}

// --- log-in prompt and login reward -------------------------------------------------------------

void LoginPanelController::OnClickLogIn() {
  // Without a cloud controller no log-in starts, but the prompt still closes.
  if (DatabaseController* cloud = DatabaseController::Instance(world())) cloud->LoginWithSocial(false, false);
  Close(*this, panel_close::kLogin);
}

// Pays the login reward once per save: `hasClaimLoginReward` must still be 0, and it is set before
// anything is paid, so a second press while the panel closes pays nothing. The panel closes in
// either case, also when the data is not loaded yet.
void LoginPanelController::OnClickClaim() {
  DataController* data = DataController::Instance(world());
  if (data && data->HasLoadedData() && data->GetGameData().hasClaimLoginReward == 0) {
    data->GetGameData().hasClaimLoginReward = 1;
    // Paid at once; the display flies it from the claim button to its counters.
    if (IBoardDisplay* display = world().parts().Get<IBoardDisplay>(); display && claimButton) {
      display->SpawnRewardEnergy(kLoginRewardEnergy, *claimButton, true);
      display->SpawnRewardGem(kLoginRewardGems, *claimButton, true);
    } else {
      // With no display to show the flight, the same amounts go straight into the record. Exactly
      // one of the two branches may pay, since the display's calls also grant the reward.
      data->AddEnergy(kLoginRewardEnergy, true);
      data->AddGem(kLoginRewardGems, true);
    }
    // Saved after the payment so that the flag and the amounts are written together. A failed save
    // is logged and the reward stays in the loaded record.
    if (auto saved = data->SaveData(false); !saved) platform::Log::Error("The login reward was not saved");
  }
  Close(*this, panel_close::kLogin);
}

void LoginPanelController::OnClickClose() { Close(*this, panel_close::kLogin); }

namespace {

// `titleKey`, `textKey` and `labelKey` are text keys.
LoginPanelController& BuildLoginCard(GameObject& canvas, const char* name, const char* titleKey, const char* textKey,
                                     const char* buttonName, const char* labelKey, bool claim) {
  theme::PanelFrame frame = theme::BuildPanelFrame(canvas, name, {.title = "", .cardSize = {860.0, 640.0}});
  if (frame.title) BindKey(*frame.title, titleKey);
  GameObject& body = theme::Place(*frame.content, "Text", {0.0, 90.0}, {720.0, 200.0});
  BindKey(theme::AddText(body, "", theme::TextStyle::Body), textKey);
  auto& panel = frame.root->AddComponent<LoginPanelController>();
  platform::Button& button =
      Labelled(theme::MakeButton(*frame.content, buttonName, {0.0, -150.0}, {520.0, theme::metrics::kButtonHeight}, ""),
               labelKey);
  // One controller serves both cards and `claim` picks the handler. `claimButton` is set on the
  // reward card alone, where it is the point the reward icons start from.
  if (claim) {
    panel.claimButton = &button.gameObject();
    button.onClick.Add(panel, [&panel] { panel.OnClickClaim(); });
  } else {
    button.onClick.Add(panel, [&panel] { panel.OnClickLogIn(); });
  }
  frame.close->onClick.Add(panel, [&panel] { panel.OnClickClose(); });
  theme::AddPanelAnimator(*frame.root);
  frame.root->AddComponent<AppearOnStart>();
  return panel;
}

}  // namespace

LoginPanelController& BuildLoginPrompt(GameObject& canvas) {
  return BuildLoginCard(canvas, "SocialLogin", "txt_log_in", "txt_login_prompt", "btnLogIn", "txt_log_in", false);
}

LoginPanelController& BuildLoginReward(GameObject& canvas) {
  return BuildLoginCard(canvas, "LoginReward", "txt_welcome", "txt_login_reward", "btnClaim", "txt_claim", true);
}

// --- log-out ----------------------------------------------------------------------------------

void LogOutController::OnClickLogOut() {
  if (DatabaseController* cloud = DatabaseController::Instance(world())) cloud->LogOutSocial();
  Close(*this, panel_close::kLogOut);
}

void LogOutController::OnClickClose() { Close(*this, panel_close::kLogOut); }

LogOutController& BuildLogOutPanel(GameObject& canvas) {
  theme::PanelFrame frame = theme::BuildPanelFrame(canvas, "LogOut", {.title = "", .cardSize = {860.0, 600.0}});
  if (frame.title) BindKey(*frame.title, "txt_log_out");
  GameObject& body = theme::Place(*frame.content, "Text", {0.0, 80.0}, {720.0, 180.0});
  BindKey(theme::AddText(body, "", theme::TextStyle::Body), "txt_log_out_ask");
  auto& panel = frame.root->AddComponent<LogOutController>();
  // The two buttons are 330 wide and centred at -180 and 180, so they span -345 to -15 and 15 to
  // 345, with 30 between them.
  Labelled(theme::MakeButton(*frame.content, "btnConfirmLogOut", {-180.0, -140.0},
                             {330.0, theme::metrics::kButtonHeight}, "", theme::ButtonStyle::Danger),
           "txt_log_out")
      .onClick.Add(panel, [&panel] { panel.OnClickLogOut(); });
  // Staying is the same as closing: both run OnClickClose and leave the log-in untouched.
  Labelled(theme::MakeButton(*frame.content, "btnStay", {180.0, -140.0}, {330.0, theme::metrics::kButtonHeight}, "",
                             theme::ButtonStyle::Secondary),
           "txt_stay")
      .onClick.Add(panel, [&panel] { panel.OnClickClose(); });
  frame.close->onClick.Add(panel, [&panel] { panel.OnClickClose(); });
  theme::AddPanelAnimator(*frame.root);
  frame.root->AddComponent<AppearOnStart>();
  return panel;
}

// --- profile picture --------------------------------------------------------------------------

void ProfilePicController::Start() {
  // Plugged in before the log-in check, so a player who logs in later in this scene still has a
  // picture to be reached through the parts.
  plug_ = world().parts().Plug<IProfilePicture>(*this);
  platform::IPreferences* preferences = Preferences(world());
  if (!preferences || preferences->GetInt(kLoginType, 0) != 1) return;
  DataController* data = DataController::Instance(world());
  // The picture lies in the same folder as the save file. Without a data controller the path is
  // not used: the test below then fails and the cloud is asked instead.
  const std::filesystem::path file =
      (data ? data->dataPath.parent_path() : std::filesystem::path()) / DatabaseController::kProfilePicFile;
  if (data && platform::IsRegularFile(file)) {
    LoadProfilePicture();
  } else if (DatabaseController* cloud = DatabaseController::Instance(world())) {
    cloud->GetSocialProfilePicture();
  }
}

// Needs the file to be in place already. If a service is missing, or the file cannot be read or
// decoded, it returns quietly and the image stays as it was.
void ProfilePicController::LoadProfilePicture() {
  DataController* data = DataController::Instance(world());
  auto* renderer = world().services().Get<platform::IRenderer>();
  if (!data || !renderer || !profilePic) return;
  auto bytes = platform::ReadFileBytes(data->dataPath.parent_path() / DatabaseController::kProfilePicFile,
                                       platform::FinalLink::Refuse);
  if (!bytes) return;
  auto sprite = platform::LoadSprite(*renderer, *bytes, "profile_pic");
  if (!sprite) return;
  profilePic->SetSprite(*sprite);
  // The image was filled with a paper colour when built; white is the neutral tint that lets the
  // picture show its own colours.
  profilePic->SetColor(platform::Color::White());
}

ProfilePicController& BuildProfilePicture(GameObject& parent, Vec2 offset, double size) {
  GameObject& frameObject = theme::Place(parent, "ProfilePic", offset, {size, size});
  // A corner radius of half the size makes a circle, and the picture's radius shrinks with its
  // inset of 8. At size 100 the frame has radius 50, and the picture is 84 wide with radius 42.
  theme::Fill(frameObject, theme::colors::kFrame, size / 2.0);
  GameObject& picture = theme::Stretch(frameObject, "Picture", 8.0);
  platform::Image& image = theme::Fill(picture, theme::colors::kPaperDeep, size / 2.0 - 8.0);
  GameObject& initial = theme::Stretch(picture, "Placeholder");
  initial.AddComponent<platform::Image>().SetEmoji("🙂");
  auto& controller = frameObject.AddComponent<ProfilePicController>();
  controller.profilePic = &image;
  return controller;
}

// --- gift codes -------------------------------------------------------------------------------

std::vector<KeyValue> GrantGiftList(DataController& data, const std::vector<KeyValue>& gifts) {
  // Paying needs both the id source and the catalogue, so they are checked before anything is
  // granted; lacking one, the result is empty. Saving is left to the caller.
  auto* guids = data.world().services().Get<platform::IGuidSource>();
  const ResourceHelper* catalogue = ResourceHelper::Instance(data.world());
  if (!guids || !catalogue) {
    platform::Log::Error("Gift code: no catalogue to pay the gifts with; nothing is granted");
    return {};
  }
  return rewards::GrantRewardList(rewards::RewardServices{data, *catalogue, *guids}, gifts);
}

// Sends the typed code and leaves the panel open until an answer comes. More presses are possible
// while waiting; they stop having an effect once a gift has been granted.
void GiftCodePanelController::OnClickRewardBtn() {
  APIController* api = APIController::Instance(world());
  if (!api || granted_) return;
  const std::string code = giftCodeInput ? giftCodeInput->text() : "";
  // The answers may come after the panel has gone: then they do nothing.
  platform::WeakRef<GiftCodePanelController> self(*this);
  api->CheckGiftCode(
      code,
      [self](const std::vector<KeyValue>& gifts) {
        // Both tests matter: the reference is null once the panel is gone, while isBeingDestroyed
        // covers a panel already marked for destruction that can still be reached.
        if (GiftCodePanelController* panel = self.get(); panel && !panel->isBeingDestroyed()) panel->GetGiftPack(gifts);
      },
      [self](const std::string& message) {
        if (GiftCodePanelController* panel = self.get(); panel && !panel->isBeingDestroyed()) {
          panel->GetGiftMessage(message);
        }
      });
}

void GiftCodePanelController::GetGiftPack(const std::vector<KeyValue>& giftPack) {
  // A second press sends a second request; only the first answer that grants is paid, and none
  // once the player has closed the panel.
  if (granted_ || closing_) return;
  // Set before the gifts are paid, so no second answer gets through. It stays set even if the data
  // is not loaded, in which case the panel goes and `onGranted` receives an empty list.
  granted_ = true;
  std::vector<KeyValue> granted;
  if (DataController* data = DataController::Instance(world()); data && data->HasLoadedData()) {
    granted = GrantGiftList(*data, giftPack);
    // Saved at once, as every grant is: a log-in that reads the save again must find the gift.
    if (auto saved = data->SaveData(false); !saved) platform::Log::Error("Gift code: the gift was not saved");
  }
  // The panel goes without a closing animation. `onGranted` is a member read after this call, so
  // the order relies on Destroy taking effect later and not deleting the component on the spot.
  world().Destroy(gameObject());
  if (onGranted) onGranted(granted);
}

// Swaps the entry page for the failure page. `message` is shown as it comes, not looked up as a
// text key. An answer that arrives after a grant or during closing is ignored.
void GiftCodePanelController::GetGiftMessage(const std::string& message) {
  if (granted_ || closing_) return;
  if (failureText) failureText->SetText(message);
  if (sendGiftCodePanel) sendGiftCodePanel->SetActive(false);
  if (sendFailurePanel) sendFailurePanel->SetActive(true);
}

// The entry page was only hidden, so the code typed before is still there to be corrected.
void GiftCodePanelController::OnClickRetryBtn() {
  if (sendGiftCodePanel) sendGiftCodePanel->SetActive(true);
  if (sendFailurePanel) sendFailurePanel->SetActive(false);
}

// `closing_` does two jobs: it keeps the closing from starting twice, and it makes answers that
// arrive during the closing do nothing, so no gift is paid then.
void GiftCodePanelController::OnClickClose() {
  if (closing_) return;
  closing_ = true;
  Close(*this, panel_close::kGiftCode);
}

GiftCodePanelController& BuildGiftCodePanel(GameObject& canvas) {
  theme::PanelFrame frame = theme::BuildPanelFrame(canvas, "GiftCodePanel", {.title = "", .cardSize = {860.0, 700.0}});
  if (frame.title) BindKey(*frame.title, "txt_gift_code");
  auto& panel = frame.root->AddComponent<GiftCodePanelController>();

  // The entry and failure pages fill the same content area, so just one may be active at a time.
  // The failure page is switched off below, and the click handlers flip both together.
  GameObject& entry = theme::Stretch(*frame.content, "SendGiftCode");
  GameObject& intro = theme::Place(entry, "Intro", {0.0, 190.0}, {700.0, 140.0});
  BindKey(theme::AddText(intro, "", theme::TextStyle::Body), "txt_gift_code_ask");
  panel.giftCodeInput = &MakeField(entry, "giftCodeInput", {0.0, 0.0}, "txt_code", "");
  // The codes' own form, the same in every language.
  if (GameObject* placeholder = panel.giftCodeInput->gameObject().Find("Placeholder")) {
    if (auto* text = placeholder->GetComponent<platform::Text>()) text->SetText("GIFT-CODE");
  }
  panel.giftCodeInput->SetCharacterLimit(64);
  Labelled(theme::MakeButton(entry, "btnReward", {0.0, -190.0}, {520.0, theme::metrics::kButtonHeight}, ""),
           "txt_redeem")
      .onClick.Add(panel, [&panel] { panel.OnClickRewardBtn(); });

  GameObject& failure = theme::Stretch(*frame.content, "SendFailure");
  GameObject& well = theme::Place(failure, "Well", {0.0, 60.0}, {700.0, 220.0});
  theme::Fill(well, theme::colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
  GameObject& messageObject = theme::Stretch(well, "Message", 30.0);
  panel.failureText = &theme::AddText(messageObject, "", theme::TextStyle::Body);
  Labelled(theme::MakeButton(failure, "btnRetry", {0.0, -190.0}, {520.0, theme::metrics::kButtonHeight}, "",
                             theme::ButtonStyle::Secondary),
           "txt_try_again")
      .onClick.Add(panel, [&panel] { panel.OnClickRetryBtn(); });
  failure.SetActive(false);

  panel.sendGiftCodePanel = &entry;
  panel.sendFailurePanel = &failure;
  frame.close->onClick.Add(panel, [&panel] { panel.OnClickClose(); });
  theme::AddPanelAnimator(*frame.root);
  frame.root->AddComponent<AppearOnStart>();
  return panel;
}

// --- progress chooser -------------------------------------------------------------------------

void AccountAlert::Start() {
  PlayAppear(gameObject());
  if (!LUMIDELL_CHECK(continueBtn != nullptr, "the progress chooser's builder gives it its continue button")) return;
  // The player must pick a column first. The lock has three parts: the button's input, its
  // animator and its label at half opacity. OnClickToggle undoes these same three, so a change
  // here needs its counterpart there.
  continueBtn->SetInteractable(false);
  if (auto* animator = continueBtn->gameObject().GetComponent<platform::Animator>()) animator->SetEnabled(false);
  if (auto* label = continueBtn->gameObject().GetComponentInChildren<platform::Text>()) {
    label->SetColor(label->color().WithAlpha(0.5f));
  }
}

// Writes the figures into the texts at once, so the records need to live only for this call. The
// kept-aside texts exist only if the chooser was built with that column; null texts are skipped.
// The task figure is the number of finished tasks.
void AccountAlert::Init(const GameData& localData, const GameData& remoteData, const GameData* keptAside) {
  auto set = [](platform::Text* text, long long value) {
    if (text) text->SetText(std::to_string(value));
  };
  auto fill = [&](const GameData& data, platform::Text* gold, platform::Text* ruby, platform::Text* level,
                  platform::Text* tasks) {
    set(gold, data.Gold);
    set(ruby, data.Gem);
    set(level, data.Level);
    set(tasks, static_cast<long long>(data.DoneTasks.size()));
  };
  fill(localData, localGold, localRuby, localLevel, localTasks);
  fill(remoteData, remoteGold, remoteRuby, remoteLevel, remoteTasks);
  if (keptAside) fill(*keptAside, keptGold, keptRuby, keptLevel, keptTasks);
}

// Ignores the toggle's new value: the first change of any column unlocks the continue button, and
// it stays unlocked from then on.
void AccountAlert::OnClickToggle(bool) {
  if (unlocked_ || !continueBtn) return;
  unlocked_ = true;
  continueBtn->SetInteractable(true);
  if (auto* animator = continueBtn->gameObject().GetComponent<platform::Animator>()) animator->SetEnabled(true);
  if (auto* label = continueBtn->gameObject().GetComponentInChildren<platform::Text>()) {
    label->SetColor(label->color().WithAlpha(1.0f));
  }
}

// Acts once, and only after a column was touched. The log-in preference is written before the
// cloud controller is told which progress to use.
void AccountAlert::OnClickContinue() {
  if (answered_ || !unlocked_) return;
  answered_ = true;
  // Indexes follow the order of `toogles` from the builder: 0 this device, 1 the cloud, 2 the
  // progress set aside. With two columns the size is 2, so asking for column 2 gives false without
  // reading past the end.
  const auto picked = [&](std::size_t column) {
    return toogles.size() > column && toogles[column] && toogles[column]->isOn();
  };
  if (platform::IPreferences* preferences = Preferences(world())) {
    preferences->SetInt(kLoginType, 1);
    (void)preferences->Save();
  }
  if (DatabaseController* cloud = DatabaseController::Instance(world())) {
    if (picked(2)) {
      cloud->TakeKeptAside();
    } else {
      // True takes the cloud's progress. Picking the device leaves column 1 off and passes false.
      cloud->ProgressAfterLogin(picked(1));
    }
  }
  Close(*this, panel_close::kPopup);
}

// Closing without a choice records 2 and tells the cloud controller nothing. It shares `answered_`
// with the continue button, so whichever comes first wins.
void AccountAlert::OnClickClose() {
  if (answered_) return;
  answered_ = true;
  if (platform::IPreferences* preferences = Preferences(world())) {
    preferences->SetInt(kLoginType, 2);
    (void)preferences->Save();
  }
  Close(*this, panel_close::kPopup);
}

AccountAlert& BuildAccountAlert(GameObject& canvas, bool withKeptAside) {
  theme::PanelFrame frame = theme::BuildPanelFrame(canvas, "AccountAlert", {.title = "", .cardSize = {900.0, 980.0}});
  if (frame.title) BindKey(*frame.title, "txt_which_progress");
  auto& alert = frame.root->AddComponent<AccountAlert>();
  GameObject& intro = theme::Place(*frame.content, "Intro", {0.0, 310.0}, {800.0, 160.0});
  BindKey(theme::AddText(intro, "", theme::TextStyle::Body), "txt_which_progress_ask");

  // With three columns the cards are 270 wide at -290, 0 and 290: gaps of 20, spanning -425 to 425
  // in a panel 900 wide. With two they are 360 wide at -200 and 200, with a gap of 40.
  const double cardWidth = withKeptAside ? 270.0 : 360.0;
  const double iconX = withKeptAside ? -80.0 : -100.0;
  // Builds one column, stores its four value texts through the given pointers for Init to fill,
  // and returns its toggle. `x` is the centre of the card.
  auto column = [&](const char* name, double x, const char* titleKey, platform::Text** gold, platform::Text** gems,
                    platform::Text** level, platform::Text** tasks) -> platform::Toggle& {
    GameObject& card = theme::Place(*frame.content, name, {x, -10.0}, {cardWidth, 480.0});
    theme::Fill(card, theme::colors::kPaperDeep, theme::radii::kMedium);
    GameObject& heading = theme::Place(card, "Title", {0.0, 190.0}, {cardWidth - 30.0, 60.0});
    BindKey(theme::AddText(heading, "", theme::TextStyle::Heading), titleKey);
    auto row = [&](const char* rowName, double y, const char* icon) -> platform::Text* {
      GameObject& iconObject = theme::Place(card, std::string(rowName) + "Icon", {iconX, y}, {64.0, 64.0});
      iconObject.AddComponent<platform::Image>().SetEmoji(icon);
      // The count runs from beside its icon to the card's edge, so five digits fit in three columns.
      const double valueLeft = iconX + 40.0;
      // The value ends 10 short of the card's edge. With three columns: left is -80 + 40 = -40,
      // width is 135 - 10 + 40 = 165, so the centre is 42.5 and the right end 125, where the edge
      // is 135. With two columns the width is 230.
      const double valueWidth = cardWidth / 2.0 - 10.0 - valueLeft;
      GameObject& valueObject = theme::Place(card, rowName, {valueLeft + valueWidth / 2.0, y}, {valueWidth, 60.0});
      return &theme::AddText(valueObject, "0", theme::TextStyle::Heading, platform::TextAnchor::MiddleLeft);
    };
    *tasks = row("Tasks", 110.0, "✅");
    *level = row("Level", 30.0, "⭐");
    *gold = row("Gold", -50.0, "🪙");
    *gems = row("Ruby", -130.0, "💎");
    GameObject& tick = theme::Place(card, std::string(name) + "Toggle", {0.0, -198.0}, {72.0, 72.0});
    theme::Fill(tick, theme::colors::kFrameLight, 36.0);
    GameObject& mark = theme::Stretch(tick, "Mark", 12.0);
    platform::Image& markImage = theme::Fill(mark, theme::colors::kPrimary, 24.0);
    auto& toggle = tick.AddComponent<platform::Toggle>();
    toggle.SetTargetGraphic(tick.GetComponent<platform::Image>());
    toggle.SetGraphic(&markImage);
    // No column starts picked, which matches the continue button starting locked.
    toggle.SetIsOnWithoutNotify(false);
    return toggle;
  };
  const double step = withKeptAside ? 290.0 : 200.0;
  platform::Toggle& local = column("Local", -step, withKeptAside ? "txt_device" : "txt_this_device", &alert.localGold,
                                   &alert.localRuby, &alert.localLevel, &alert.localTasks);
  platform::Toggle& remote = column("Remote", withKeptAside ? 0.0 : step, "txt_cloud", &alert.remoteGold,
                                    &alert.remoteRuby, &alert.remoteLevel, &alert.remoteTasks);
  // This order is what OnClickContinue reads by index; the optional column must stay last so that
  // the first two keep their places.
  alert.toogles = {&local, &remote};
  if (withKeptAside) {
    alert.toogles.push_back(&column("KeptAside", step, "txt_set_aside", &alert.keptGold, &alert.keptRuby,
                                    &alert.keptLevel, &alert.keptTasks));
  }
  // They act as one choice: picking one clears the others.
  for (platform::Toggle* toggle : alert.toogles) {
    // The others are cleared without notice, so their listeners do not run: moving from the device
    // to the cloud calls OnClickToggle once, for the cloud. The toggle pointer is captured by
    // value because the loop variable changes.
    toggle->onValueChanged.Add(alert, [&alert, toggle](bool on) {
      if (on) {
        for (platform::Toggle* other : alert.toogles) {
          if (other != toggle) other->SetIsOnWithoutNotify(false);
        }
      }
      alert.OnClickToggle(on);
    });
  }
  alert.continueBtn = &Labelled(
      theme::MakeButton(*frame.content, "continueBtn", {0.0, -330.0}, {520.0, theme::metrics::kButtonHeight}, ""),
      "txt_continue");
  alert.continueBtn->onClick.Add(alert, [&alert] { alert.OnClickContinue(); });
  frame.close->onClick.Add(alert, [&alert] { alert.OnClickClose(); });
  theme::AddPanelAnimator(*frame.root);
  return alert;
}

// The spawner is what gets plugged in, so the log-in can ask for a chooser before one has been
// built.
void AccountAlertSpawner::Start() { plug_ = world().parts().Plug<IAccountChooser>(*this); }

// The same `keptAside` decides the number of columns and fills the third, so the two cannot
// disagree; null gives two columns. There is no callback: the player's answer goes from the
// chooser to the cloud controller.
void AccountAlertSpawner::Spawn(const GameData& localData, const GameData& remoteData, const GameData* keptAside) {
  AccountAlert& alert = BuildAccountAlert(gameObject(), keptAside != nullptr);
  alert.Init(localData, remoteData, keptAside);
}

}  // namespace lumidell::shell
