#pragma once
// The cloud layer: log-in with a name and a password, the cloud sign-in, the upload of saves
// that ask for it, and, right after a log-in, the download of the account's copy and the choice
// between it and the save on this device. A single manager on a kept object of the first scene;
// a later copy removes its own object.
//
// The copy in the cloud is never replaced by one that was not compared with it: uploads start
// only after this run's log-in has read the account's copy and the choice has been made (or the
// account has none). A save of another account on this device is not silently merged into the
// new one: the player is asked (IAccountChooser). Before a downloaded copy replaces the save,
// the progress since the last save is written and that save is kept aside.
//
// The sign-in token stays in memory for the run: it is never logged nor written to a file, so a
// later run asks for the password again when it logs in.
//
// Every call to the back-end is polled per frame on the main thread and given up after
// kCallSeconds of real time, so the loading overlay always closes and saving resumes.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ports/cloud_copy.h"
#include "core/ports/cloud_sign_in.h"
#include "core/services/cloud_backend.h"
#include "core/services/database_client.h"
#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
class IHttpClient;
class IHttpTransfer;
class IMonotonicClock;
class IPreferences;
}  // namespace platform

struct LoginCredentials;

struct DatabaseControllerServices {
  ICloudBackend& backend;
  platform::IPreferences& preferences;
  std::filesystem::path dataFolder;
  // Profile-picture downloads; null: none.
  platform::IHttpClient* http = nullptr;
  // Whether the back-end can be reached; empty: always (the store on this machine).
  std::function<bool()> hasInternet;
  // The loading overlay shown while a log-in runs; empty: none is drawn.
  std::function<platform::GameObject*(platform::World&)> makeLoadingOverlay;
  // Pictures may come over plain http from 127.0.0.1 (tests only).
  bool allowLoopbackHttpPictures = false;
  // The clock the calls' time-outs run on; null: the world's real-time clock. A run whose
  // frames are stepped faster than real time passes a wall clock, since the back-end answers
  // in real time, not in frames.
  const platform::IMonotonicClock* callClock = nullptr;
  // Shown once as the main display's notification when there is one (the account store of this
  // machine was damaged and set aside, say); empty: nothing.
  std::string startNotice;
};

class DatabaseController final : public platform::Component, public ICloudCopy, public ICloudSignIn {
 public:
  static constexpr const char* LOGIN_TYPE = "LOGIN_TYPE";
  static constexpr const char* kProfilePicFile = "profile_pic.png";
  static constexpr double kCallSeconds = 15.0;
  // The keys of what the log-in dialog says when a typed name did not sign in.
  static constexpr const char* kWrongNameOrPassword = "txt_login_refused";
  static constexpr const char* kNoConnection = "txt_login_no_connection";
  static constexpr std::size_t kMaxPictureBytes = 1u << 20;
  // Saves replaced by a copy are kept as "data.dat.replaced-<save time>".
  static constexpr const char* kKeptAsidePrefix = "data.dat.replaced-";
  static constexpr std::size_t kMaxKeptAsideLooked = 20;

  explicit DatabaseController(DatabaseControllerServices services);
  ~DatabaseController() override;

  static DatabaseController* Instance(const platform::World& world);

  // The last copy downloaded in this run; none before.
  std::optional<DatabaseClient> data;
  bool ignoreCheckData = false;
  bool ignoreCheckSilent = false;
  int countLogin = 0;

  void SetUpCloudAuth() override;
  void CheckSilentLogin();
  void LoginWithSocial(bool irgnoreCheckInternet, bool ignoreCheckData);
  void LogOutSocial();
  void PostData(const GameData& gameData) override;
  // Waits up to `maxSeconds` of real time for the uploads under way (the save on quit, after
  // which no frame polls them any more).
  void FinishUploads(double maxSeconds);
  std::size_t UploadsUnderWay() const { return uploads_.size(); }
  void GetData(const std::string& user);
  void ProgressAfterLogin(bool writeOver);
  // The chooser's third answer: the kept-aside save it offered becomes the save.
  void TakeKeptAside();
  void SpawnLoadingOverlay();
  void DespawnLoadingOverlay();
  void GetSocialUserName();
  void GetSocialProfilePicture();
  // Downloads the picture at `url` into "profile_pic.png": https only, at most kMaxPictureBytes,
  // and only a PNG; anything else leaves the cached file as it was.
  void FetchProfilePic(const std::string& url);

  // The cloud user signed in in this run, or "".
  const std::string& SignedInUserId() const { return signedInUser_; }
  // The signed-in session's token, for a request that must prove the account; "" when none.
  std::string SessionToken() const { return providerSession_ && !signedInUser_.empty() ? providerSession_->token : ""; }
  // A log-in is running.
  bool LoginInProgress() const { return loginInProgress_; }
  // Saves are uploaded (the copy in the cloud has been read and compared in this run).
  bool UploadsAllowed() const { return compared_; }
  bool HasLoadingOverlay() const { return overlay_.get() != nullptr; }
  // A log-in has not reached its end yet (a call or a step of the poll is still to come).
  bool LoginUnderWay() const {
    return loginInProgress_ || providerCall_ || authCall_ || existsCall_ || dataCall_ || isTokenExpired_ ||
           isNoServerData_ || pulldata_ || dataReady_;
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  struct KeptSave {
    std::string fileName;
    GameData record;
  };
  struct Pending {
    std::unique_ptr<ICloudCall> call;
    double deadline = 0;
    explicit operator bool() const { return call != nullptr; }
  };

  Pending Track(std::unique_ptr<ICloudCall> call);
  double CallClockNow() const;
  // Ends the call when it has ended or run out of time; its result, else nullopt.
  std::optional<CloudCallResult> Finish(Pending& pending);
  void Login(bool irgnoreCheckInternet, bool silent, bool retry);
  void OnCredentials(std::optional<LoginCredentials> credentials);
  void AuthCallback();
  void PollCalls();
  void PollFlags();
  void Choose();
  void ApplyChoice(ProgressChoice choice);
  // Keep the save on this device: linked to the signed-in user and uploaded from now on.
  void KeepLocal(bool reload);
  bool KeepLocalSaveAside();
  // Keeps the save in use aside and writes `replacement` (none: the save stays) as the account's.
  void ReplaceSave(std::optional<GameData> replacement);
  // The kept-aside save of this account (or of none) with the most progress.
  std::optional<KeptSave> BestKeptAside() const;
  void LoadGameData();
  // After a log-in that did not sign in: the game on screen plays on as it is, and only a start
  // that has no player loaded yet goes on to load one.
  void KeepPlaying();
  // Asks for the name and password again with the reason the sign-in failed; false when there is
  // no dialog to ask with.
  bool AskAgain(const std::string& reason);
  void SetLoginType(bool loggedIn);
  void PollPicture();

  platform::KeptInstance<DatabaseController, platform::KeepRule::FirstWins> instance_;
  DatabaseControllerServices services_;
  bool authSetUp_ = false;
  bool loginInProgress_ = false;
  bool compared_ = false;
  // Raised by the ends of the back-end calls, acted on by the poll in this order.
  bool isTokenExpired_ = false;
  bool isNoServerData_ = false;
  bool pulldata_ = false;
  bool dataReady_ = false;
  // The provider's log-in: the session of the name and password typed in this run.
  std::optional<CloudSession> providerSession_;
  std::string providerName_;
  std::string signedInUser_;
  std::optional<DatabaseClient> downloaded_;
  std::optional<KeptSave> offeredKept_;
  Pending providerCall_;
  Pending authCall_;
  Pending existsCall_;
  Pending dataCall_;
  Pending signOut_;
  std::vector<Pending> uploads_;
  platform::WeakRef<platform::GameObject> overlay_;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
  std::unique_ptr<platform::IHttpTransfer> picture_;
  std::string pictureBytes_;
};

// Whether a profile picture may be fetched from `url`: https, or http to 127.0.0.1 when allowed.
bool IsAllowedPictureUrl(const std::string& url, bool allowLoopbackHttp);
// The bytes begin with the PNG signature.
bool HasPngSignature(std::string_view bytes);

}  // namespace lumidell
