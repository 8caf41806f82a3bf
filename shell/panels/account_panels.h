#pragma once
// The panels around the player's account: the log-in dialog (name and password), the log-in
// prompt with its login reward, the log-out confirmation, the profile picture, the gift-code
// panel and the chooser between the progress on this device and the account's cloud copy. Each
// Build function makes its panel under a canvas, in the game's theme; a scene calls the one it
// shows. The cloud layer reaches the dialog and the chooser through the parts they plug.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/key_value.h"
#include "core/ports/account_screens.h"
#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {
class DataController;
namespace platform {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
class Toggle;
class World;
}  // namespace platform
}  // namespace lumidell

namespace lumidell::shell {

// Sorting orders: the dialog sits over the loading overlay that a log-in shows.
inline constexpr int kLoadingOverlayOrder = 60;
inline constexpr int kLoginDialogOrder = 70;

// The overlay of a running log-in: a root canvas of its own, so it can outlive scene changes.
platform::GameObject& BuildLoadingOverlay(platform::World& world);

// What every scene with a log-in carries: the dialog the cloud layer asks for a name and password
// and the chooser's spawner, on a root canvas of the scene under the loading overlay. The log-in
// prompt opens on it too.
inline constexpr const char* kAccountScreensName = "AccountScreens";
inline constexpr int kAccountScreensOrder = 55;
platform::GameObject& BuildAccountScreens(platform::World& world);
// Opens the log-in prompt on the scene's account screens; false when the scene has none.
bool OpenLoginPrompt(platform::World& world);

// The name and password dialog. Hidden until the cloud layer asks; answers once per question.
class LoginDialog final : public platform::Component, public ILoginPrompt {
 public:
  platform::InputField* loginNameInput = nullptr;
  platform::InputField* loginPasswordInput = nullptr;
  platform::Button* loginConfirmBtn = nullptr;
  platform::Text* hint = nullptr;

  void AskCredentials(std::function<void(std::optional<LoginCredentials>)> done) override;
  void OnClickConfirm();
  void OnClickClose();
  bool IsAsking() const { return static_cast<bool>(done_); }
  // The dialog is built hidden, so it never wakes before the first question: its builder plugs
  // it in at once.
  void PlugIn();

 protected:
  void OnDestroy() override;

 private:
  void Answer(std::optional<LoginCredentials> credentials);
  std::function<void(std::optional<LoginCredentials>)> done_;
  platform::PartPlug plug_;
};
LoginDialog& BuildLoginDialog(platform::GameObject& canvas);

// The log-in prompt and the login reward, one panel each (made on demand).
class LoginPanelController final : public platform::Component {
 public:
  void OnClickLogIn();
  void OnClickClaim();
  void OnClickClose();
};
LoginPanelController& BuildLoginPrompt(platform::GameObject& canvas);
LoginPanelController& BuildLoginReward(platform::GameObject& canvas);

class LogOutController final : public platform::Component {
 public:
  void OnClickLogOut();
  void OnClickClose();
};
LogOutController& BuildLogOutPanel(platform::GameObject& canvas);

// The cached picture of the logged-in player, in a round frame.
class ProfilePicController final : public platform::Component, public IProfilePicture {
 public:
  platform::Image* profilePic = nullptr;
  void LoadProfilePicture() override;

 protected:
  void Start() override;

 private:
  platform::PartPlug plug_;
};
ProfilePicController& BuildProfilePicture(platform::GameObject& parent, platform::Vec2 offset, double size);

// Caps on what one gift-code answer may grant.
inline constexpr std::size_t kMaxGiftEntries = 10;
inline constexpr int kMaxGiftGems = 10000;

// Grants the entries the catalogue knows (coins, energy and EXP by their reward level's table
// amount, gems by the entry's value, other items one each into the reward queue) and skips the
// rest with a log line. Answers the entries granted.
std::vector<KeyValue> GrantGiftList(DataController& data, const std::vector<KeyValue>& gifts);

class GiftCodePanelController final : public platform::Component {
 public:
  platform::GameObject* sendGiftCodePanel = nullptr;
  platform::GameObject* sendFailurePanel = nullptr;
  platform::InputField* giftCodeInput = nullptr;
  platform::Text* failureText = nullptr;
  // Runs after a granted code, with what was granted (the settings panel closes, the reward
  // panel shows the list).
  std::function<void(const std::vector<KeyValue>&)> onGranted;

  void OnClickRewardBtn();
  void OnClickRetryBtn();
  void OnClickClose();
  void GetGiftPack(const std::vector<KeyValue>& giftPack);
  void GetGiftMessage(const std::string& message);

 private:
  bool granted_ = false;
  bool closing_ = false;
};
GiftCodePanelController& BuildGiftCodePanel(platform::GameObject& canvas);

// The chooser between the progress on this device and the cloud copy, and a save kept aside
// earlier when one is offered (a third column).
class AccountAlert final : public platform::Component {
 public:
  platform::Text* localGold = nullptr;
  platform::Text* localRuby = nullptr;
  platform::Text* localLevel = nullptr;
  platform::Text* localTasks = nullptr;
  platform::Text* remoteGold = nullptr;
  platform::Text* remoteRuby = nullptr;
  platform::Text* remoteLevel = nullptr;
  platform::Text* remoteTasks = nullptr;
  platform::Text* keptGold = nullptr;
  platform::Text* keptRuby = nullptr;
  platform::Text* keptLevel = nullptr;
  platform::Text* keptTasks = nullptr;
  // This device, the cloud, and the kept-aside save when there is a column for it.
  std::vector<platform::Toggle*> toogles;
  platform::Button* continueBtn = nullptr;

  void Init(const GameData& localData, const GameData& remoteData, const GameData* keptAside = nullptr);
  void OnClickToggle(bool state);
  void OnClickContinue();
  void OnClickClose();

 protected:
  void Start() override;

 private:
  bool unlocked_ = false;
  bool answered_ = false;
};
AccountAlert& BuildAccountAlert(platform::GameObject& canvas, bool withKeptAside = false);

// Opens the chooser on its canvas when the cloud layer asks (plugged as IAccountChooser).
class AccountAlertSpawner final : public platform::Component, public IAccountChooser {
 public:
  void Spawn(const GameData& localData, const GameData& remoteData, const GameData* keptAside) override;

 protected:
  void Start() override;

 private:
  platform::PartPlug plug_;
};

}  // namespace lumidell::shell
