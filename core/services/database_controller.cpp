/*
 * Signs the player in, weighs the cloud copy of the save against the one on this device, and
 * keeps, replaces or uploads saves accordingly. A log-in runs from the prompt through the sign-in,
 * a session check and a read that only shows whether a copy exists, to a second read that fetches
 * it. Update moves all this on: it polls the pending calls, then acts on the flags they have set.
 * Each new log-in clears compared_, and PostData sends nothing until a choice has been carried out
 * and has set it again. Profile pictures travel separately, through their own transfer.
 */
#include "core/services/database_controller.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <unordered_set>

#include "core/app/language.h"
#include "core/data/data_controller.h"
#include "core/data/save_file.h"
#include "core/ports/account_screens.h"
#include "core/time/global_timer.h"
#include "platform/base/clock.h"
#include "platform/base/file_io.h"
#include "platform/base/folder_entries.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/world.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "platform/net/http_client.h"

namespace lumidell {
namespace {

using Kind = CloudCallResult::Kind;

// Save times are seconds since 2000; as instants they are compared to the millisecond.
long long Millis(double seconds) { return std::llround(seconds * 1000.0); }

// The length is given explicitly and has to match the number of bytes in the literal.
constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

}  // namespace

// SaveTime goes out as "DateTime", the value ChooseProgress later compares with the local save
// time. The three keys have to stay the same as those in DatabaseClient::Fields, which reads the
// text back.
std::string DatabaseClientJson(const std::string& clientId, const GameData& gameData) {
  std::string out = "{\"ClientID\":";
  platform::json::WriteValue(out, std::string_view(clientId));
  out += ",\"DateTime\":";
  platform::json::WriteValue(out, gameData.SaveTime);
  out += ",\"GameData\":";
  out += platform::json::Write(gameData);
  out += '}';
  return out;
}

// Compares counts only, not which tasks they are: 12 tasks at level 5 beat 10 tasks at level 9,
// since the level decides only between equal counts. Callers that must not lose anything also ask
// HoldsAllProgressOf.
int CompareProgress(const GameData& a, const GameData& b) {
  if (a.DoneTasks.size() != b.DoneTasks.size()) return a.DoneTasks.size() < b.DoneTasks.size() ? -1 : 1;
  if (a.Level != b.Level) return a.Level < b.Level ? -1 : 1;
  return 0;
}

// Looks at the tasks themselves: with equal levels, a save with tasks A and B does not hold one
// with A and C. If `other` has no finished tasks, the level alone decides.
bool HoldsAllProgressOf(const GameData& kept, const GameData& other) {
  if (kept.Level < other.Level) return false;
  const std::unordered_set<std::string> finished(kept.DoneTasks.begin(), kept.DoneTasks.end());
  return std::all_of(other.DoneTasks.begin(), other.DoneTasks.end(),
                     [&](const std::string& task) { return finished.contains(task); });
}

ProgressChoice ChooseProgress(const DatabaseClient* cloud, const GameData& local) {
  // "null" is the ClientID a DatabaseClient starts with, so a node that never named its writer
  // counts as no copy.
  if (cloud == nullptr || cloud->ClientID == "null") return ProgressChoice::KeepLocal;
  const std::string localUser = local.userID.value_or("");
  const GameData& copy = cloud->GameData;
  const int order = CompareProgress(copy, local);
  if (cloud->ClientID != localUser) {
    // A save of another account on this device: neither copy may silently win.
    if (!localUser.empty()) return ProgressChoice::AskPlayer;
    // New to the account: the account's copy is taken when it is plainly further on.
    return order > 0 && HoldsAllProgressOf(copy, local) ? ProgressChoice::TakeCloud : ProgressChoice::AskPlayer;
  }
  // Being further on is not enough. A cloud copy with 10 tasks against 8 here is taken only if all
  // 8 are among the 10; otherwise the player is asked. The next line is the mirror case.
  if (order > 0) return HoldsAllProgressOf(copy, local) ? ProgressChoice::TakeCloud : ProgressChoice::AskPlayer;
  if (order < 0) return HoldsAllProgressOf(local, copy) ? ProgressChoice::KeepLocal : ProgressChoice::AskPlayer;
  // Count and level are equal here, so the saves can differ only in which tasks are finished.
  // Without repeated tasks one direction of the check is enough.
  if (!HoldsAllProgressOf(copy, local)) return ProgressChoice::AskPlayer;
  // Times that fall on the same millisecond go to the cloud copy: 100.0004 s and 100.0001 s both
  // round to 100000.
  return Millis(local.SaveTime) > Millis(cloud->DateTime) ? ProgressChoice::KeepLocal : ProgressChoice::TakeCloud;
}

bool IsAllowedPictureUrl(const std::string& url, bool allowLoopbackHttp) {
  if (url.starts_with("https://")) return url.size() > 8;
  if (!allowLoopbackHttp) return false;
  return url.starts_with("http://127.0.0.1:") || url.starts_with("http://127.0.0.1/");
}

bool HasPngSignature(std::string_view bytes) { return bytes.starts_with(kPngSignature); }

DatabaseController::DatabaseController(DatabaseControllerServices services) : services_(std::move(services)) {}

DatabaseController::~DatabaseController() = default;

DatabaseController* DatabaseController::Instance(const platform::World& world) {
  return platform::KeptInstance<DatabaseController, platform::KeepRule::FirstWins>::Of(world);
}

// A second controller removes its whole game object, so the first one keeps the session and the
// pending calls to itself.
void DatabaseController::Start() {
  if (!instance_.Claim(*this)) {
    world().Destroy(gameObject());
    return;
  }
  if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
}

void DatabaseController::SetUpCloudAuth() {
  authSetUp_ = true;
  countLogin = 0;
}

// Tries at most once to resume an earlier log-in. The flag is set even when no log-in was stored,
// but not when there is no connection, so a later call can still try. Without a hasInternet
// function the device counts as online.
void DatabaseController::CheckSilentLogin() {
  if (ignoreCheckSilent) return;
  if (services_.hasInternet && !services_.hasInternet()) return;
  if (services_.preferences.GetInt(LOGIN_TYPE, 0) == 1) LoginWithSocial(false, true);
  ignoreCheckSilent = true;
}

void DatabaseController::LoginWithSocial(bool irgnoreCheckInternet, bool ignoreCheckData_) {
  Login(irgnoreCheckInternet, ignoreCheckData_, false);
}

// From here loginInProgress_ holds off further log-ins until there turns out to be no connection,
// the prompt ends without a session, or the session check has ended.
void DatabaseController::Login(bool irgnoreCheckInternet, bool silent, bool retry) {
  ignoreCheckData = silent;
  if (loginInProgress_) return;
  loginInProgress_ = true;
  // One silent retry per log-in the player asked for, not one per run.
  if (!retry) countLogin = 0;
  // Until this log-in has compared the copies, nothing is uploaded.
  compared_ = false;
  if (!irgnoreCheckInternet && services_.hasInternet && !services_.hasInternet()) {
    DespawnLoadingOverlay();
    if (auto* notice = world().parts().Get<IGameNotice>()) {
      notice->ShowNotification(Language::Of(world()).GetKey("txt_no_internet"));
    }
    loginInProgress_ = false;
    return;
  }
  if (!silent) ignoreCheckSilent = true;
  // A session left from an earlier sign-in in this run needs no password; AuthCallback only has it
  // checked again.
  if (providerSession_) {
    if (!silent) SpawnLoadingOverlay();
    AuthCallback();
    return;
  }
  // With no prompt to ask, AuthCallback finds no session and closes the attempt as not logged in.
  if (!AskAgain("")) {
    platform::Log::Warning("Login: there is no log-in dialog on screen");
    AuthCallback();
  }
}

// Returns false when no prompt exists, and the caller then has to end the log-in itself. The weak
// pointer tells the callback whether this controller still exists, because the dialog may answer
// after it is gone.
bool DatabaseController::AskAgain(const std::string& reason) {
  ILoginPrompt* prompt = world().parts().Get<ILoginPrompt>();
  if (!prompt) return false;
  std::weak_ptr<char> alive = life_;
  prompt->AskCredentials([this, alive](std::optional<LoginCredentials> credentials) {
    if (alive.expired()) return;
    OnCredentials(std::move(credentials));
  });
  if (!reason.empty()) prompt->ShowReason(reason);
  return true;
}

void DatabaseController::OnCredentials(std::optional<LoginCredentials> credentials) {
  if (!credentials) {
    platform::Log::Info("Login cancelled by Player");
    AuthCallback();
    return;
  }
  // The overlay waits for the typed name: while the dialog is open the game saves as usual.
  if (!ignoreCheckData) SpawnLoadingOverlay();
  providerName_ = credentials->name;
  providerCall_ = Track(services_.backend.SignIn(credentials->name, credentials->password));
}

// The point where every sign-in attempt arrives. With a session it starts the check whose answer
// PollCalls picks up; without one it ends the log-in and lets the game run.
void DatabaseController::AuthCallback() {
  if (providerSession_) {
    authCall_ = Track(services_.backend.CheckSession(*providerSession_));
    return;
  }
  // Cancelled or refused: shown as not logged in, and the game on this device plays on.
  loginInProgress_ = false;
  SetLoginType(false);
  KeepPlaying();
  DespawnLoadingOverlay();
}

// Loads the save only if none has been loaded yet, so a failed log-in at the start does not leave
// the game without data.
void DatabaseController::KeepPlaying() {
  // Reading the save again would throw away the play since its last write and leave the
  // scene on screen for the title.
  DataController* game = DataController::Instance(world());
  if (game && game->HasLoadedData()) return;
  LoadGameData();
}

double DatabaseController::CallClockNow() const {
  return services_.callClock ? services_.callClock->Now() : world().time().realtimeSinceStartup();
}

// Gives each call its own deadline, counted from the moment it is started.
DatabaseController::Pending DatabaseController::Track(std::unique_ptr<ICloudCall> call) {
  return Pending{std::move(call), CallClockNow() + kCallSeconds};
}

// Yields a call's result exactly once and then empties the slot; an empty slot or a call still
// running gives nullopt. The poll comes before the deadline check, so an answer found in the very
// frame the time runs out still counts. After that the call is dropped and reported as Failed.
std::optional<CloudCallResult> DatabaseController::Finish(Pending& pending) {
  if (!pending) return std::nullopt;
  if (pending.call->Poll()) {
    CloudCallResult result = pending.call->result();
    pending.call.reset();
    return result;
  }
  if (CallClockNow() < pending.deadline) return std::nullopt;
  pending.call.reset();
  return CloudCallResult{.kind = Kind::Failed, .error = "no answer in time"};
}

void DatabaseController::Update() {
  if (!services_.startNotice.empty()) {
    // The notice waits until a screen can show it and is then cleared, so it appears once.
    if (auto* notice = world().parts().Get<IGameNotice>()) {
      notice->ShowNotification(services_.startNotice);
      services_.startNotice.clear();
    }
  }
  // Calls go before flags, so a result that arrives in this frame is acted on in the same frame.
  PollCalls();
  PollFlags();
  PollPicture();
}

// The blocks stand in the order of a log-in. A call started in one block can be finished by the
// next, so answers that are there at once pass the sign-in, the session check and the first read
// in a single frame.
void DatabaseController::PollCalls() {
  if (auto signedIn = Finish(providerCall_)) {
    if (signedIn->kind == Kind::Ok) {
      providerSession_ = signedIn->session;
    } else {
      platform::Log::Warning("Login failed: " + signedIn->error);
      // The player typed the name: the dialog asks again and says why; closing it ends the log-in.
      const char* reason = signedIn->kind == Kind::Refused ? kWrongNameOrPassword : kNoConnection;
      // With the dialog open again the log-in is still in progress, so loginInProgress_ stays set.
      // The other calls are polled in the next frame.
      if (AskAgain(reason)) {
        DespawnLoadingOverlay();
        return;
      }
    }
    AuthCallback();
  }
  if (auto auth = Finish(authCall_)) {
    // Cleared before the result is looked at, since the retry in PollFlags goes through Login,
    // which would otherwise turn it away.
    loginInProgress_ = false;
    // A log-out while the sign-in ran leaves no session to read the node with.
    if (auth->kind == Kind::Ok && !providerSession_) {
      auth = CloudCallResult{.kind = Kind::Failed, .error = "logged out meanwhile"};
    }
    if (auth->kind == Kind::Ok) {
      signedInUser_ = auth->session.userId;
      SetLoginType(true);
      // This read only answers whether a node exists; its text is not used. GetData reads the node
      // again for the contents.
      existsCall_ = Track(services_.backend.ReadNode(*providerSession_, signedInUser_));
    } else {
      platform::Log::Warning("Cloud sign-in failed: " + auth->error);
      // A token the back-end refuses is of no use to the retry.
      if (auth->kind == Kind::Refused) providerSession_.reset();
      isTokenExpired_ = true;
    }
  }
  if (auto exists = Finish(existsCall_)) {
    // An unanswered check must not pass for "no copy". It goes on as ready with nothing
    // downloaded, which makes Choose leave both saves alone and keeps uploads closed.
    if (exists->kind != Kind::Ok) {
      platform::Log::Warning("Cloud copy check failed: " + exists->error);
      downloaded_.reset();
      dataReady_ = true;
    } else if (exists->node) {
      pulldata_ = true;
    } else {
      isNoServerData_ = true;
    }
  }
  if (auto read = Finish(dataCall_)) {
    downloaded_.reset();
    if (read->kind == Kind::Ok && read->node) {
      // Parsed into a local object, so a text that breaks off halfway never reaches downloaded_.
      DatabaseClient client;
      if (auto parsed = platform::json::ReadFull(*read->node, client); !parsed) {
        platform::Log::Warning("The cloud copy could not be read: " + parsed.message());
      } else if (client.ClientID != "null" && client.ClientID != signedInUser_) {
        // The server answered another user's copy: it is nobody's copy of this account.
        platform::Log::Warning("The cloud copy names another user; it is not taken");
      } else {
        downloaded_ = std::move(client);
        data = downloaded_;
      }
    }
    if (!downloaded_) platform::Log::Info("Cant download player data, use local one");
    dataReady_ = true;
  }
  if (auto ended = Finish(signOut_)) {
    if (ended->kind != Kind::Ok) platform::Log::Warning("The sign-out did not reach the server: " + ended->error);
  }
  for (auto it = uploads_.begin(); it != uploads_.end();) {
    // Each upload ends or times out by itself. A failed one is logged and not sent again from
    // here.
    if (auto written = Finish(*it)) {
      if (written->kind != Kind::Ok) platform::Log::Warning("Upload failed: " + written->error);
      it = uploads_.erase(it);
    } else {
      ++it;
    }
  }
}

void DatabaseController::PollFlags() {
  if (isTokenExpired_) {
    isTokenExpired_ = false;
    services_.preferences.DeleteKey(LOGIN_TYPE);
    (void)services_.preferences.Save();
    // The first failure finds 0, raises it to 1 and retries; the retry does not reset the count,
    // so a second failure finds 1 and gives up, and the game plays on without an account.
    if (countLogin > 0) {
      KeepPlaying();
      DespawnLoadingOverlay();
      return;
    }
    ++countLogin;
    Login(false, true, true);
  }
  // The account has no copy yet, so the local save is linked to it, which also opens the uploads.
  if (isNoServerData_) {
    isNoServerData_ = false;
    KeepLocal(!ignoreCheckData);
    DespawnLoadingOverlay();
  }
  if (pulldata_) {
    pulldata_ = false;
    platform::Log::Info("Download the cloud copy of " + signedInUser_);
    GetData(signedInUser_);
  }
  // Handled last, because GetData just above sets this flag itself when the session has gone in
  // the meantime.
  if (dataReady_) {
    dataReady_ = false;
    Choose();
    DespawnLoadingOverlay();
  }
}

void DatabaseController::GetData(const std::string& user) {
  if (!providerSession_) {
    downloaded_.reset();
    dataReady_ = true;
    return;
  }
  dataCall_ = Track(services_.backend.ReadNode(*providerSession_, user));
}

// Decides on the two saves and then checks whether an older save kept aside beats that decision.
// Without a loaded save or a downloaded copy it changes nothing, and compared_ stays false.
void DatabaseController::Choose() {
  DataController* game = DataController::Instance(world());
  if (!game || !game->HasLoadedData()) {
    platform::Log::Warning("Login: no save is loaded to compare with");
    return;
  }
  if (!downloaded_) {
    // Nothing was read: the cloud copy stays as it is, and so does the game on screen.
    return;
  }
  const GameData& local = game->GetGameData();
  ProgressChoice choice = ChooseProgress(&*downloaded_, local);
  // A save kept aside earlier that is further on than whichever copy would be kept is offered
  // back: the player may have lost it to a copy of less progress.
  offeredKept_ = BestKeptAside();
  if (offeredKept_) {
    const GameData& winner = choice == ProgressChoice::TakeCloud ? downloaded_->GameData : local;
    // The kept save has to beat the copy that would win. If the cloud copy with 14 tasks would be
    // taken, a kept save with 20 is offered and one with 12 is not. When the player is asked
    // anyway, `winner` is the local save, so the cloud copy has to be beaten as well.
    const bool further =
        CompareProgress(offeredKept_->record, winner) > 0 &&
        (choice != ProgressChoice::AskPlayer || CompareProgress(offeredKept_->record, downloaded_->GameData) > 0);
    if (further) {
      choice = ProgressChoice::AskPlayer;
    } else {
      offeredKept_.reset();
    }
  }
  ApplyChoice(choice);
}

// Reads the saves kept aside beside the current one and returns the one with the most progress, or
// nullopt. Files that cannot be read or decoded are passed over. A save without an owner is
// accepted, and on equal progress the one read first stays.
std::optional<DatabaseController::KeptSave> DatabaseController::BestKeptAside() const {
  DataController* game = DataController::Instance(world());
  if (!game) return std::nullopt;
  const std::filesystem::path folder = game->dataPath.parent_path();
  std::optional<KeptSave> best;
  std::vector<std::string> names = platform::FileNamesStartingWith(folder, kKeptAsidePrefix);
  // The newest few are enough: each was the save in use when it was set aside.
  if (names.size() > kMaxKeptAsideLooked) names.erase(names.begin(), names.end() - kMaxKeptAsideLooked);
  for (const std::string& name : names) {
    auto bytes = platform::ReadFileBytes(folder / name, platform::FinalLink::Refuse);
    if (!bytes) continue;
    GameData record;
    if (!SaveFile::Decode(*bytes, record)) continue;
    // Another account's save is not offered to this one.
    const std::string owner = record.userID.value_or("");
    if (!owner.empty() && owner != signedInUser_) continue;
    if (!best || CompareProgress(record, best->record) > 0) best = KeptSave{name, std::move(record)};
  }
  return best;
}

// Carries out the decision. AskPlayer needs downloaded_ to be set, which Choose has made sure of.
// While the player has not answered, compared_ is still false, so nothing is uploaded.
void DatabaseController::ApplyChoice(ProgressChoice choice) {
  switch (choice) {
    // The save is read again only after a log-in the player asked for; a silent one leaves the
    // running game as it is.
    case ProgressChoice::KeepLocal: KeepLocal(!ignoreCheckData); break;
    case ProgressChoice::TakeCloud: ProgressAfterLogin(true); break;
    case ProgressChoice::AskPlayer: {
      DataController* game = DataController::Instance(world());
      if (auto* chooser = world().parts().Get<IAccountChooser>(); chooser && game) {
        platform::Log::Info(std::string("Login: the player chooses which progress to keep") +
                            (offeredKept_ ? " (a save kept aside is offered)" : ""));
        chooser->Spawn(game->GetGameData(), downloaded_->GameData, offeredKept_ ? &offeredKept_->record : nullptr);
      } else {
        // Nobody to ask: neither copy is touched, and this device stays out of the account.
        platform::Log::Warning("Login: the save here is another account's; nothing is uploaded");
        // Taking the stored log-in away also makes PostData turn back at its first check.
        SetLoginType(false);
      }
      break;
    }
  }
}

void DatabaseController::KeepLocal(bool reload) {
  // The reload reads the save file again, so the link comes after it.
  if (reload) LoadGameData();
  if (DataController* game = DataController::Instance(world()); game && !signedInUser_.empty()) {
    // PostData sends only records whose userID is the signed-in user, so the link and compared_
    // are both needed before an upload can go out.
    game->SaveUserID(signedInUser_);
    compared_ = true;
  }
}

// With writeOver false no replacement is passed on: ReplaceSave then keeps the save file, loads it
// again and links it to the account.
void DatabaseController::ProgressAfterLogin(bool writeOver) {
  if (!downloaded_) {
    platform::Log::Warning("ProgressAfterLogin: no downloaded copy of a signed-in user");
    return;
  }
  ReplaceSave(writeOver ? std::optional<GameData>(downloaded_->GameData) : std::nullopt);
}

void DatabaseController::TakeKeptAside() {
  if (!offeredKept_) {
    platform::Log::Warning("TakeKeptAside: no kept-aside save was offered");
    return;
  }
  platform::Log::Info("The save kept as " + offeredKept_->fileName + " is brought back");
  // Passes a copy of the record, so the offered save stays in offeredKept_.
  ReplaceSave(offeredKept_->record);
}

// Works in an order that never leaves the old progress without a file: write the running game,
// keep that file aside, and only then write the replacement over it. If one of these steps fails,
// it returns before the game is loaded again and before uploads are opened.
void DatabaseController::ReplaceSave(std::optional<GameData> replacement) {
  DataController* game = DataController::Instance(world());
  if (!game || signedInUser_.empty()) {
    platform::Log::Warning("ProgressAfterLogin: no downloaded copy of a signed-in user");
    return;
  }
  if (replacement) {
    if (game->HasLoadedData()) {
      // Brings the play since the last write into the file, so that the copy kept aside contains
      // it too.
      if (auto saved = game->SaveData(false); !saved) {
        platform::Log::Error("The progress could not be saved; the cloud copy does not replace it");
        return;
      }
    }
    if (!KeepLocalSaveAside()) {
      platform::Log::Error("The save could not be kept aside; the cloud copy does not replace it");
      return;
    }
    GameData cloud = std::move(*replacement);
    // The copy belongs to the account signed in now, whatever the record says.
    cloud.userID = signedInUser_;
    if (auto saved = game->SaveData(std::move(cloud)); !saved) {
      platform::Log::Error("The cloud copy could not be saved: " + saved.message());
      return;
    }
  }
  compared_ = true;
  game->LoadData();
  // The link comes after the load, which would otherwise replace the record that carries it.
  game->SaveUserID(signedInUser_);
}

// Returns true when the old save is kept or when there was none to keep; any other read error
// gives false, which stops the replacement.
bool DatabaseController::KeepLocalSaveAside() {
  DataController* game = DataController::Instance(world());
  const std::filesystem::path save = game->dataPath;
  auto bytes = platform::ReadFileBytes(save, platform::FinalLink::Refuse);
  if (!bytes) return bytes.error().kind == platform::ErrorKind::NotFound;
  // Works on a copy, so the save itself stays in its place until the replacement is written.
  const std::filesystem::path copy = save.parent_path() / "data.dat.replaced.tmp";
  if (auto written = platform::WriteFileAtomic(copy, *bytes); !written) return false;
  // The name carries the save time in whole seconds, rounded: 812.6 becomes 813 behind the prefix.
  // BestKeptAside finds the file by that prefix.
  auto kept = platform::KeepAside(copy, kKeptAsidePrefix + std::to_string(std::llround(game->GetGameData().SaveTime)));
  if (!kept) return false;
  platform::Log::Info("The save replaced by the cloud copy is kept as " + kept->filename().string());
  return true;
}

void DatabaseController::LoadGameData() {
  if (DataController* game = DataController::Instance(world())) game->LoadData();
}

// Logged out is stored as a missing key, which readers see as 0 through their default. The
// preferences are written at once instead of waiting for a later save.
void DatabaseController::SetLoginType(bool loggedIn) {
  if (loggedIn) {
    services_.preferences.SetInt(LOGIN_TYPE, 1);
  } else {
    services_.preferences.DeleteKey(LOGIN_TYPE);
  }
  (void)services_.preferences.Save();
}

void DatabaseController::PostData(const GameData& gameData) {
  if (services_.preferences.GetInt(LOGIN_TYPE, 0) != 1 || signedInUser_.empty() || !providerSession_) return;
  // Not before this run has compared with the copy in the cloud, and never a record of another
  // account.
  if (!compared_ || gameData.userID.value_or("") != signedInUser_) return;
  // The text is built now, so later changes to the record do not reach this upload. Several
  // uploads may be under way at once, each with its own deadline.
  uploads_.push_back(Track(
      services_.backend.WriteNode(*providerSession_, signedInUser_, DatabaseClientJson(signedInUser_, gameData))));
}

// Blocks the calling thread, polling about every 5 ms, until all uploads have ended or the time is
// up. It uses its own steady clock and does not look at the uploads' own deadlines. With 0 seconds
// each upload is still polled once before the rest are dropped.
void DatabaseController::FinishUploads(double maxSeconds) {
  const platform::SteadyClock clock;
  const double until = clock.Now() + maxSeconds;
  while (!uploads_.empty()) {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
      if (it->call->Poll()) {
        if (it->call->result().kind != Kind::Ok) platform::Log::Warning("Upload failed: " + it->call->result().error);
        it = uploads_.erase(it);
      } else {
        ++it;
      }
    }
    if (uploads_.empty()) break;
    if (clock.Now() >= until) {
      platform::Log::Warning("The last upload did not end in time");
      uploads_.clear();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void DatabaseController::SpawnLoadingOverlay() {
  // An overlay still on screen goes first, so there is never more than one.
  if (platform::GameObject* shown = overlay_.get()) world().Destroy(*shown);
  overlay_ = {};
  if (services_.makeLoadingOverlay) {
    if (platform::GameObject* made = services_.makeLoadingOverlay(world())) {
      if (made->parent() == nullptr) world().DontDestroyOnLoad(*made);
      overlay_ = *made;
    }
  }
  // Set even when no overlay could be made. Each way out of a log-in has to reach
  // DespawnLoadingOverlay, because that is where the flag is cleared again.
  if (GlobalTimer* timer = GlobalTimer::Instance(world())) timer->IgnoreSaveData = true;
}

void DatabaseController::DespawnLoadingOverlay() {
  if (platform::GameObject* shown = overlay_.get()) world().Destroy(*shown);
  overlay_ = {};
  if (GlobalTimer* timer = GlobalTimer::Instance(world())) timer->IgnoreSaveData = false;
}

void DatabaseController::LogOutSocial() {
  services_.preferences.DeleteKey(LOGIN_TYPE);
  (void)services_.preferences.Save();
  // The token ends on the server too, so a copy of it opens nothing.
  if (providerSession_) signOut_ = Track(services_.backend.SignOut(*providerSession_));
  providerSession_.reset();
  providerName_.clear();
  compared_ = false;
  (void)platform::RemoveEntry(services_.dataFolder / kProfilePicFile);
}

void DatabaseController::GetSocialUserName() {
  if (!providerSession_) {
    platform::Log::Info("Login cancelled by Player");
    return;
  }
  if (auto* text = world().parts().Get<IPlayerNameText>()) text->SetPlayerName(providerName_);
}

void DatabaseController::GetSocialProfilePicture() {
  // Accounts of the game's server carry no picture; the widget keeps its frame.
  platform::Log::Info("The account has no profile picture");
}

// Starts the transfer and returns at once; PollPicture takes over when it has ended. The buffer is
// emptied first, so nothing of an earlier picture gets mixed in.
void DatabaseController::FetchProfilePic(const std::string& url) {
  if (!services_.http || !IsAllowedPictureUrl(url, services_.allowLoopbackHttpPictures)) {
    platform::Log::Warning("Profile picture refused: only https addresses are fetched");
    return;
  }
  pictureBytes_.clear();
  platform::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = kCallSeconds;
  picture_ = services_.http->Get(std::move(request), [this](std::string_view block) {
    // A block that would push the total past the limit is refused whole, while a picture of
    // exactly the limit still fits.
    if (pictureBytes_.size() + block.size() > kMaxPictureBytes) return false;
    pictureBytes_.append(block);
    return true;
  });
}

// Checks the transfer, the status and the signature before anything is written, so a failed or
// unsuitable download leaves the stored picture as it was. The widget is told only after the new
// file is in place.
void DatabaseController::PollPicture() {
  if (!picture_ || !picture_->Poll()) return;
  const platform::HttpOutcome outcome = picture_->outcome();
  // Released before the checks, so each of the early returns leaves no finished transfer to be
  // handled again in the next frame.
  picture_.reset();
  std::string bytes = std::move(pictureBytes_);
  pictureBytes_.clear();
  if (outcome.transportError || !platform::IsSuccessStatus(outcome.status)) {
    platform::Log::Warning("Profile picture not downloaded: " +
                           (outcome.error.empty() ? "status " + std::to_string(outcome.status) : outcome.error));
    return;
  }
  if (!HasPngSignature(bytes)) {
    platform::Log::Warning("Profile picture refused: it is not a PNG");
    return;
  }
  if (auto written = platform::WriteFileAtomic(services_.dataFolder / kProfilePicFile, bytes); !written) return;
  if (auto* widget = world().parts().Get<IProfilePicture>()) widget->LoadProfilePicture();
}

}  // namespace lumidell
