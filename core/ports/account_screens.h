#pragma once
// What the cloud layer needs of the screens around the player's account. Each screen plugs
// itself into the world's parts while it is there; the cloud layer reads the slot when it needs
// it, and a slot with nothing plugged means the screen is not on show.

#include <functional>
#include <optional>
#include <string>

namespace lumidell {

class GameData;

struct LoginCredentials {
  std::string name;
  std::string password;
};

// The name and password dialog of the log-in. `done` gets nullopt when the player closes it.
class ILoginPrompt {
 public:
  virtual ~ILoginPrompt() = default;
  virtual void AskCredentials(std::function<void(std::optional<LoginCredentials>)> done) = 0;
  // Why the last answer did not sign in, as the key of its text ("txt_login_refused"), shown in
  // the open dialog.
  virtual void ShowReason(const std::string& reason) { (void)reason; }
};

// The chooser between the progress on this device and the account's cloud copy, shown when
// taking either would lose progress of the other (or the save here is another account's).
// `keptAside`, when given, is a save kept aside earlier that holds more progress than both: it is
// offered too.
class IAccountChooser {
 public:
  virtual ~IAccountChooser() = default;
  virtual void Spawn(const GameData& localData, const GameData& remoteData, const GameData* keptAside) = 0;
};

// The profile-picture widget: shows the cached picture again after a new one was stored.
class IProfilePicture {
 public:
  virtual ~IProfilePicture() = default;
  virtual void LoadProfilePicture() = 0;
};

// Where the logged-in player's name is shown (the task panel).
class IPlayerNameText {
 public:
  virtual ~IPlayerNameText() = default;
  virtual void SetPlayerName(const std::string& name) = 0;
};

// The main display's in-game notification.
class IGameNotice {
 public:
  virtual ~IGameNotice() = default;
  virtual void ShowNotification(const std::string& text) = 0;
};

}  // namespace lumidell
