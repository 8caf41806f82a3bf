// The cloud layer: which progress a log-in keeps, the node it uploads and when it may, the whole
// log-in on the store of this machine (two devices, another account, a wrong password), calls
// that never end, and the profile-picture download.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/data/save_file.h"
#include "core/ports/account_screens.h"
#include "core/ports/server_time.h"
#include "core/services/database_controller.h"
#include "core/services/embedded_cloud_backend.h"
#include "core/services/http_cloud_backend.h"
#include "core/time/global_timer.h"
#include "platform/base/file_io.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "store/sqlite_db.h"
#include "store/sqlite_store.h"
#include "tests/core/core_fakes.h"
#include "tests/testkit/fake_http_client.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

namespace fs = std::filesystem;
using testing::DataControllerRig;
using testkit::TempDir;

// Checks the cloud log-in from the pure choice between two saves up to whole devices that share
// one store. A Device holds a data folder, a DataController, a DatabaseController and a scripted
// prompt and chooser; saves that ask for an upload pass through its Upload to the cloud layer. The
// back-end under it is a real SQLite store, the HTTP back-end on a fake client, or a
// ScriptedBackend whose calls hang until answered. A log-in goes through the prompt, the sign-in,
// a session check and the reading of the node, and only then may uploads start. Time moves only
// when a test runs frames or advances a clock, apart from the short real waits for the hashing
// thread.
GameData Local(std::optional<std::string> user, int doneTasks, double saveTime) {
  GameData data;
  data.userID = std::move(user);
  for (int i = 0; i < doneTasks; ++i) data.DoneTasks.push_back("0_1_" + std::to_string(i + 1));
  data.SaveTime = saveTime;
  return data;
}

DatabaseClient Cloud(std::string clientId, int doneTasks, double dateTime) {
  DatabaseClient client;
  client.ClientID = std::move(clientId);
  // Uses client.ClientID because clientId has just been moved from. The record carries the same
  // user and time as its node, as an uploaded copy does.
  client.GameData = Local(client.ClientID, doneTasks, dateTime);
  client.DateTime = dateTime;
  return client;
}

// Local numbers its tasks from 0_1_1 upwards, so a shorter list is always contained in a longer
// one. Adding a task such as 9_9_9 breaks that: now one side has something the other lacks,
// whatever the counts.
GameData WithTask(GameData data, const std::string& task) {
  data.DoneTasks.push_back(task);
  return data;
}
DatabaseClient WithTask(DatabaseClient client, const std::string& task) {
  client.GameData.DoneTasks.push_back(task);
  return client;
}
GameData AtLevel(GameData data, int level) {
  data.Level = level;
  return data;
}

// The rows show the rule: progress is replaced without asking only if nothing is lost. For the
// same user the side that contains the other's tasks and has no lower level wins; if both are
// equal, the later save wins, and the cloud on a tie. A save not linked to this user is replaced
// only by a copy with more tasks that include all of its own; otherwise the player is asked.
TEST(ChooseProgressTest, Table) {
  const std::string me = "0123456789abcdef0123456789abcdef";
  struct Case {
    const char* what;
    // nullopt is passed on as a null pointer. A copy whose ClientID is the text "null" must be
    // treated the same way.
    std::optional<DatabaseClient> cloud;
    GameData local;
    // Times are compared to the millisecond: 1000.0001 and 1000.0004 both count as 1000.000, so
    // the row with them is a tie and takes the cloud.
    ProgressChoice expected;
  } cases[] = {
      {"no copy came", std::nullopt, Local(std::nullopt, 3, 1000.0), ProgressChoice::KeepLocal},
      {"a copy of nobody", Cloud("null", 30, 5000.0), Local(std::nullopt, 3, 1000.0), ProgressChoice::KeepLocal},
      {"unlinked save, cloud has more tasks", Cloud(me, 12, 900.0), Local(std::nullopt, 10, 1000.0),
       ProgressChoice::TakeCloud},
      {"unlinked save, cloud has fewer tasks", Cloud(me, 10, 2000.0), Local(std::nullopt, 12, 1000.0),
       ProgressChoice::AskPlayer},
      {"unlinked save, as many tasks", Cloud(me, 10, 2000.0), Local("", 10, 1000.0), ProgressChoice::AskPlayer},
      {"unlinked save, cloud has more tasks but not this one's", Cloud(me, 12, 900.0),
       WithTask(Local("", 10, 1000.0), "9_9_9"), ProgressChoice::AskPlayer},
      {"another account's save on this device", Cloud(me, 12, 900.0),
       Local("fedcba9876543210fedcba9876543210", 10, 1000.0), ProgressChoice::AskPlayer},
      {"same user, an old device saved later: the copy further on", Cloud(me, 20, 1000.0), Local(me, 1, 1001.0),
       ProgressChoice::TakeCloud},
      {"same user, this save further on, same time", Cloud(me, 1, 1000.0), Local(me, 20, 1000.0),
       ProgressChoice::KeepLocal},
      {"same user, this save further on and earlier", Cloud(me, 1, 1000.0), Local(me, 20, 999.0),
       ProgressChoice::KeepLocal},
      {"same user, more tasks in the copy, one of this save's missing", Cloud(me, 20, 1000.0),
       WithTask(Local(me, 1, 1001.0), "9_9_9"), ProgressChoice::AskPlayer},
      {"same user, more tasks here, one of the copy's missing", WithTask(Cloud(me, 1, 1000.0), "9_9_9"),
       Local(me, 20, 999.0), ProgressChoice::AskPlayer},
      {"same user, as many tasks, a higher level here", Cloud(me, 5, 2000.0), AtLevel(Local(me, 5, 1000.0), 4),
       ProgressChoice::KeepLocal},
      {"same user, more tasks in the copy, a higher level here", Cloud(me, 6, 900.0), AtLevel(Local(me, 5, 1000.0), 4),
       ProgressChoice::AskPlayer},
      {"same user, as many tasks, not the same ones", Cloud(me, 5, 900.0), WithTask(Local(me, 4, 1000.0), "9_9_9"),
       ProgressChoice::AskPlayer},
      {"same user, same progress, this save later", Cloud(me, 5, 1000.0), Local(me, 5, 1001.0),
       ProgressChoice::KeepLocal},
      {"same user, same progress, same time", Cloud(me, 5, 1000.0), Local(me, 5, 1000.0), ProgressChoice::TakeCloud},
      {"same user, same progress, same millisecond", Cloud(me, 5, 1000.0001), Local(me, 5, 1000.0004),
       ProgressChoice::TakeCloud},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseProgress(c.cloud ? &*c.cloud : nullptr, c.local), c.expected) << c.what;
  }
}

TEST(DatabaseClientTest, NodeTextIsTheRecordWrittenLikeTheSave) {
  GameData data = Local("0123456789abcdef0123456789abcdef", 2, 86400.0);
  data.Gold = 321;
  const std::string text = DatabaseClientJson("0123456789abcdef0123456789abcdef", data);
  // Checks the start on its own first: DateTime is taken from the record's SaveTime and keeps its
  // ".0", as doubles do in the save.
  EXPECT_TRUE(text.starts_with(R"({"ClientID":"0123456789abcdef0123456789abcdef","DateTime":86400.0,"GameData":{)"))
      << text;
  EXPECT_EQ(text, R"({"ClientID":"0123456789abcdef0123456789abcdef","DateTime":86400.0,"GameData":)" +
                      platform::json::Write(data) + "}");
  // Parsed with a second JSON library, so the node is shown to be plain JSON and not just text
  // that the project's own reader accepts.
  const auto node = nlohmann::json::parse(text);
  EXPECT_TRUE(node["GameData"].is_object()) << "nested, not a string";
  DatabaseClient back;
  ASSERT_TRUE(platform::json::ReadFull(text, back).ok());
  EXPECT_EQ(back.GameData.Gold, 321);
  EXPECT_EQ(back.CompareData(Local(std::nullopt, 1, 0)), 1);
  // With as many tasks on both sides the result is -1, not 0: CompareData gives 1 only when the
  // copy has more tasks, here 2 against 1.
  EXPECT_EQ(back.CompareData(Local(std::nullopt, 2, 0)), -1);

  DatabaseClient withoutId;
  ASSERT_TRUE(platform::json::ReadFull(R"({"DateTime":1.0,"GameData":{}})", withoutId).ok());
  // A node without an id reads back as "null", the value that ChooseProgress takes for a copy of
  // nobody.
  EXPECT_EQ(withoutId.ClientID, "null");
}

// The name and password dialog: answers what the test typed, once, as a player who types it
// once and closes the dialog when asked again; or stays open.
class ScriptedPrompt final : public ILoginPrompt {
 public:
  // With hold set, the callback is stored and not run, so the log-in that asked stays open. asked
  // counts both kinds of call.
  void AskCredentials(std::function<void(std::optional<LoginCredentials>)> done) override {
    ++asked;
    if (hold) {
      pending = std::move(done);
      return;
    }
    // The answer is taken out before the callback runs, because the callback may ask again at
    // once. That second ask then finds nullopt, a closed dialog, instead of repeating the same
    // wrong password for ever.
    done(std::exchange(answer, std::nullopt));
  }
  void ShowReason(const std::string& reason) override { reasons.push_back(reason); }
  std::optional<LoginCredentials> answer;
  std::vector<std::string> reasons;
  bool hold = false;
  std::function<void(std::optional<LoginCredentials>)> pending;
  int asked = 0;
};

// Notes what the log-in offered the player but chooses nothing. A test makes the choice itself by
// calling ProgressAfterLogin or TakeKeptAside on the cloud layer.
class RecordingChooser final : public IAccountChooser {
 public:
  void Spawn(const GameData& local, const GameData& remote, const GameData* kept) override {
    ++spawned;
    // Sizes are copied out because the references and the kept pointer need not stay valid after
    // the call. A null kept becomes nullopt, which differs from a kept save with 0 tasks.
    localTasks = local.DoneTasks.size();
    remoteTasks = remote.DoneTasks.size();
    keptTasks = kept ? std::optional(kept->DoneTasks.size()) : std::nullopt;
  }
  int spawned = 0;
  std::size_t localTasks = 0, remoteTasks = 0;
  std::optional<std::size_t> keptTasks;
};

// A back-end whose answers a test scripts; a call waits until its answer is scripted.
class ScriptedBackend final : public ICloudBackend {
 public:
  std::deque<CloudCallResult> signIns, checks, reads, writes;
  // These count calls when they are made, not when they end, so a test can see an upload start
  // while its answer is still unscripted.
  int signInCalls = 0, checkCalls = 0, readCalls = 0, writeCalls = 0;

  std::unique_ptr<ICloudCall> SignIn(const std::string&, const std::string&) override {
    ++signInCalls;
    return Next(signIns);
  }
  std::unique_ptr<ICloudCall> CheckSession(const CloudSession&) override {
    ++checkCalls;
    return Next(checks);
  }
  std::unique_ptr<ICloudCall> ReadNode(const CloudSession&, const std::string&) override {
    ++readCalls;
    return Next(reads);
  }
  std::unique_ptr<ICloudCall> WriteNode(const CloudSession&, const std::string&, const std::string&) override {
    ++writeCalls;
    return Next(writes);
  }

 private:
  // Ends once its queue holds an answer (scripted before or after the call was made).
  class Queued final : public ICloudCall {
   public:
    // Keeps a reference to the back-end's queue, so the back-end must outlive its calls. Tests
    // declare it before the Device for that reason.
    explicit Queued(std::deque<CloudCallResult>& queue) : queue_(queue) {}
    bool Poll() override {
      // A finished call must not look at the queue again, or a further poll would take the answer
      // meant for the next call.
      if (done_) return true;
      // An empty queue is how a test makes a call hang: it goes on returning false until an answer
      // is pushed.
      if (queue_.empty()) return false;
      result_ = std::move(queue_.front());
      queue_.pop_front();
      done_ = true;
      return true;
    }
    const CloudCallResult& result() const override { return result_; }

   private:
    std::deque<CloudCallResult>& queue_;
    CloudCallResult result_;
    bool done_ = false;
  };
  static std::unique_ptr<ICloudCall> Next(std::deque<CloudCallResult>& queue) {
    return std::make_unique<Queued>(queue);
  }
};

constexpr const char* kUserA = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";

// The token is derived from the user, so sessions of different users differ. The same result
// serves for a sign-in and for a session check.
CloudCallResult Ok(std::string user = kUserA) {
  return {.kind = CloudCallResult::Kind::Ok, .session = {user, "token-" + user}};
}

// One device: a data folder, its data controller and game clock, and the cloud layer on a
// back-end.
struct Device {
  Device(ICloudBackend& backend, fs::path folder, const platform::IMonotonicClock* callClock = nullptr)
      : dir(std::move(folder)), rig(dir), world(clock) {
    fs::create_directories(dir);
    world.CreateGameObject("GlobalTimer").AddComponent<GlobalTimer>(rig.deviceClock, serverTime);
    // The DataController is made before the cloud layer but needs somewhere to send uploads. It
    // gets the address of upload, whose target is filled in further down; until then a record sent
    // there is dropped.
    data = &world.CreateGameObject("DataController")
                .AddComponent<DataController>(dir, rig.Services(rig.taskEngine, nullptr, nullptr, nullptr, &upload));
    cloud = &world.CreateGameObject("DatabaseController")
                 .AddComponent<DatabaseController>(DatabaseControllerServices{
                     .backend = backend,
                     .preferences = rig.preferences,
                     .dataFolder = dir,
                     .http = &http,
                     .makeLoadingOverlay = [](platform::World& w) { return &w.CreateGameObject("LoadingOverlay"); },
                     .callClock = callClock,
                 });
    upload.target = cloud;
    promptPlug = world.parts().Plug<ILoginPrompt>(prompt);
    chooserPlug = world.parts().Plug<IAccountChooser>(chooser);
    Run(0.1);
    // Loads only after both controllers and the plugs are in place. In an empty folder this gives
    // a new player's record.
    data->LoadData();
  }

  // Steps of 0.05 s on the manual clock, so ten seconds of game time pass as fast as the frames
  // can be computed.
  void Run(double seconds) { platform::MainLoop(world, clock, 0.05).RunFor(seconds); }
  // Runs until no log-in runs and no overlay shows, at most `seconds` of game time. The sign-in
  // hashes on a thread of real time, so each frame also waits a little of it.
  void Settle(double seconds = 10.0) {
    for (double t = 0; t < seconds; t += 0.05) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Run(0.05);
      // The first few frames run in any case, so that a log-in has time to begin and follow-up
      // work to be done. If the limit is reached, Settle returns without failing; the test's own
      // checks have to notice it.
      if (!cloud->LoginUnderWay() && t > 0.2) return;
    }
  }
  GameData FileRecord() const {
    GameData record;
    auto bytes = platform::ReadFileBytes(dir / "data.dat");
    EXPECT_TRUE(bytes.ok());
    // EXPECT does not stop the function, so the bytes must be tested again before they are read. A
    // missing file yields a default record and a failed test.
    if (bytes) {
      EXPECT_TRUE(SaveFile::Decode(*bytes, record).ok());
    }
    return record;
  }
  // The answer has to be set first, since LoginWithSocial may ask the prompt before it returns.
  void LogIn(const std::string& name, const std::string& password) {
    prompt.answer = LoginCredentials{name, password};
    cloud->LoginWithSocial(false, false);
    Settle();
  }
  // While this is set, saving is suspended. The log-in sets it as it starts and has to clear it on
  // every way out, which several tests check.
  bool IgnoringSaves() { return GlobalTimer::Instance(world)->IgnoreSaveData; }

  // Saves that ask for the upload reach the cloud layer, as in the game.
  struct Upload final : ICloudCopy {
    void PostData(const GameData& record) override {
      if (target) target->PostData(record);
    }
    DatabaseController* target = nullptr;
  };

  // Declared first because rig is built from it; the constructor's folder argument has been moved
  // from by then.
  fs::path dir;
  DataControllerRig rig;
  Upload upload;
  platform::ManualClock clock;
  platform::World world;
  NoServerTime serverTime;
  testkit::FakeHttpClient http;
  DataController* data = nullptr;
  DatabaseController* cloud = nullptr;
  ScriptedPrompt prompt;
  RecordingChooser chooser;
  // Declared last, so the plugs are removed before the prompt and chooser they point to are
  // destroyed.
  platform::PartPlug promptPlug, chooserPlug;
};

// A real store file in a temporary folder, shared by the devices of a test. Those are local to the
// test body, so they are gone before the back-end and the store.
class EmbeddedStoreTest : public ::testing::Test {
 protected:
  EmbeddedStoreTest() {
    auto opened = store::SqliteStore::Open(dir / "cloud.db", utc, store::StoreOptions{1000, std::chrono::hours(24)});
    EXPECT_TRUE(opened.ok());
    db = std::move(*opened);
    backend = std::make_unique<EmbeddedCloudBackend>(*db);
  }

  // Signs in on the store directly, so it shows what was really written and not what a device
  // believes. nullopt means the account has no node yet; callers that dereference the result at
  // once count on an upload having happened.
  std::optional<std::string> Node(const std::string& name, const std::string& password) {
    auto session = db->SignIn(name, password);
    EXPECT_TRUE(session.ok());
    auto node = db->ReadNode(session->token, session->userId);
    EXPECT_TRUE(node.ok());
    return *node;
  }

  TempDir dir;
  store::ManualUtcClock utc{1'800'000'000'000};
  std::unique_ptr<store::SqliteStore> db;
  // Works on *db, and is declared after it so that it is destroyed first.
  std::unique_ptr<EmbeddedCloudBackend> backend;
};

// The second device has none of the account's three tasks and no link to a user, so the cloud copy
// has strictly more and is taken without asking.
TEST_F(EmbeddedStoreTest, SecondDeviceOfTheSameNameGetsTheProgressAndKeepsItsOwnSaveAside) {
  Device a(*backend, dir / "A");
  a.data->GetGameData().DoneTasks = {"0_1_1", "0_1_2", "0_1_3"};
  a.data->SetGold(777);
  ASSERT_TRUE(a.data->SaveData(true).ok());
  a.LogIn("ana", "secret-pw");
  EXPECT_EQ(a.rig.preferences.GetInt("LOGIN_TYPE"), 1);
  ASSERT_EQ(a.cloud->SignedInUserId().size(), 32u);
  EXPECT_TRUE(a.cloud->UploadsAllowed()) << "the account had no copy: nothing to overwrite";
  EXPECT_EQ(a.data->GetGameData().userID, a.cloud->SignedInUserId());
  EXPECT_FALSE(a.IgnoringSaves());
  ASSERT_TRUE(a.data->SaveData(true).ok());
  // SaveData only starts the upload; the frames are needed to bring it to its end before the node
  // is read.
  a.Run(0.2);
  auto node = Node("ana", "secret-pw");
  ASSERT_TRUE(node.has_value());
  const auto parsed = nlohmann::json::parse(*node);
  EXPECT_EQ(parsed["ClientID"], a.cloud->SignedInUserId());
  EXPECT_EQ(parsed["GameData"]["Gold"], 777);

  Device b(*backend, dir / "B");
  b.data->SetGold(5);
  ASSERT_TRUE(b.data->SaveData(false).ok());
  // This value exists only in memory. The log-in must save before it replaces the file, or the
  // copy kept aside would hold 5.
  b.data->SetGold(6);  // progress since the last save
  b.LogIn("ana", "secret-pw");
  EXPECT_EQ(b.cloud->SignedInUserId(), a.cloud->SignedInUserId());
  const GameData taken = b.FileRecord();
  EXPECT_EQ(taken.Gold, 777);
  EXPECT_EQ(taken.DoneTasks.size(), 3u);
  EXPECT_EQ(taken.userID, a.cloud->SignedInUserId());
  EXPECT_EQ(b.data->GetGameData().Gold, 777) << "the reload reads the copy";
  int keptAside = 0;
  // The replaced save stays next to data.dat under a name with a suffix, so it is searched for by
  // its beginning.
  for (const auto& entry : fs::directory_iterator(b.dir)) {
    if (!entry.path().filename().string().starts_with("data.dat.replaced-")) continue;
    ++keptAside;
    GameData old;
    ASSERT_TRUE(SaveFile::Decode(*platform::ReadFileBytes(entry.path()), old).ok());
    EXPECT_EQ(old.Gold, 6) << "saved with the progress made since the last save";
  }
  EXPECT_EQ(keptAside, 1);
}

// Lists made here are prefixes of each other: Tasks(2) is contained in Tasks(6), so the longer one
// is further on without loss.
std::vector<std::string> Tasks(int count) {
  std::vector<std::string> tasks;
  for (int i = 1; i <= count; ++i) tasks.push_back("0_1_" + std::to_string(i));
  return tasks;
}

TEST_F(EmbeddedStoreTest, AnOldDeviceOpenedLaterTakesTheCopyFurtherOnAndAKeptAsideSaveIsOfferedBack) {
  // The new phone is further on and uploads.
  Device fresh(*backend, dir / "new");
  fresh.data->GetGameData().DoneTasks = Tasks(6);
  ASSERT_TRUE(fresh.data->SaveData(false).ok());
  fresh.LogIn("ana", "secret-pw");
  ASSERT_TRUE(fresh.data->SaveData(true).ok());
  fresh.Run(0.2);
  const std::string ana = fresh.cloud->SignedInUserId();

  // The old phone, linked to ana, with 2 of those tasks, is opened later: its save time is newer.
  Device old(*backend, dir / "old");
  old.data->SaveUserID(ana);
  old.data->GetGameData().DoneTasks = Tasks(2);
  // Makes the old phone's save the newest. A choice by time alone would keep its 2 tasks and
  // upload them over the 6.
  old.rig.gameClock.now += 1000.0;
  ASSERT_TRUE(old.data->SaveData(false).ok());
  old.LogIn("ana", "secret-pw");
  EXPECT_EQ(old.chooser.spawned, 0) << "nothing of the old phone's progress is lost";
  EXPECT_EQ(old.FileRecord().DoneTasks, Tasks(6));
  ASSERT_TRUE(old.data->SaveData(true).ok());
  old.Run(0.2);
  // The old phone has just uploaded with its user's id, so 6 tasks in the node show that it sent
  // the progress it took over and not its own.
  EXPECT_EQ(nlohmann::json::parse(*Node("ana", "secret-pw"))["GameData"]["DoneTasks"].size(), 6u);

  // A device whose save further on was replaced earlier: the save kept aside is offered, and
  // nothing is uploaded until the player chooses.
  Device third(*backend, dir / "third");
  GameData lost = third.data->GetGameData();
  lost.userID = ana;
  lost.DoneTasks = Tasks(9);
  // Two saves kept aside: this one is ana's with 9 tasks, the next another account's with 12. Only
  // ana's may be offered, although the other is newer by its suffix and further on.
  testkit::WriteFile(third.dir / "data.dat.replaced-100", SaveFile::Encode(lost));
  lost.DoneTasks = Tasks(12);
  lost.userID = "fedcba9876543210fedcba9876543210";
  testkit::WriteFile(third.dir / "data.dat.replaced-200", SaveFile::Encode(lost));  // another account's
  third.data->SaveUserID(ana);
  third.data->GetGameData().DoneTasks = Tasks(1);
  ASSERT_TRUE(third.data->SaveData(false).ok());
  const std::string before = *Node("ana", "secret-pw");
  // Against the cloud alone this would need no question, as the device's 1 task is among the 6.
  // The 9 tasks kept aside are what bring up the chooser.
  third.LogIn("ana", "secret-pw");
  ASSERT_EQ(third.chooser.spawned, 1);
  EXPECT_EQ(third.chooser.keptTasks, std::optional<std::size_t>(9u));
  EXPECT_FALSE(third.cloud->UploadsAllowed());
  ASSERT_TRUE(third.data->SaveData(true).ok());
  third.Run(0.2);
  // The save above asked for an upload, but the node has to be byte for byte what it was while the
  // choice is open.
  EXPECT_EQ(*Node("ana", "secret-pw"), before);
  // Stands for the player's choice. It puts the kept-aside record into data.dat and only then
  // opens uploads.
  third.cloud->TakeKeptAside();
  third.Run(0.2);
  EXPECT_EQ(third.FileRecord().DoneTasks, Tasks(9));
  EXPECT_EQ(third.FileRecord().userID, ana);
  EXPECT_TRUE(third.cloud->UploadsAllowed());
}

// After a log-out the save is still linked to ana. bo's copy therefore meets another account's
// save and the player must choose, even though bo's single task is among ana's four.
TEST_F(EmbeddedStoreTest, LoggingIntoAnotherAccountAsksAndUploadsNothingMeanwhile) {
  {
    Device other(*backend, dir / "other");
    other.data->GetGameData().DoneTasks = {"0_1_1"};
    ASSERT_TRUE(other.data->SaveData(false).ok());
    other.LogIn("bo", "pw-of-bo");
    ASSERT_TRUE(other.data->SaveData(true).ok());
    other.Run(0.2);
  }
  const std::string boNode = *Node("bo", "pw-of-bo");

  Device a(*backend, dir / "A");
  a.LogIn("ana", "secret-pw");
  a.data->GetGameData().DoneTasks = {"0_1_1", "0_1_2", "0_1_3", "0_1_4"};
  ASSERT_TRUE(a.data->SaveData(true).ok());
  a.Run(0.2);

  a.cloud->LogOutSocial();
  a.LogIn("bo", "pw-of-bo");
  EXPECT_EQ(a.chooser.spawned, 1);
  EXPECT_EQ(a.chooser.localTasks, 4u);
  EXPECT_EQ(a.chooser.remoteTasks, 1u);
  EXPECT_FALSE(a.cloud->UploadsAllowed());
  ASSERT_TRUE(a.data->SaveData(true).ok());
  a.Run(0.2);
  EXPECT_EQ(*Node("bo", "pw-of-bo"), boNode) << "bo's copy is untouched until the player chooses";

  // The player keeps the cloud progress.
  a.cloud->ProgressAfterLogin(true);
  // The file now holds bo's 1 task and bo's id, so later uploads go out under the right account.
  a.Run(0.2);
  EXPECT_EQ(a.FileRecord().DoneTasks.size(), 1u);
  EXPECT_EQ(a.FileRecord().userID, a.cloud->SignedInUserId());
  EXPECT_TRUE(a.cloud->UploadsAllowed());
}

TEST_F(EmbeddedStoreTest, WrongPasswordOrClosedDialogIsNotSignedIn) {
  {
    Device first(*backend, dir / "first");
    // The first log-in under a new name creates the account, so the next device's password can be
    // wrong.
    first.LogIn("ana", "secret-pw");
  }
  Device d(*backend, dir / "D");
  // Set as if an earlier run had been logged in, so that the check below shows the failed log-in
  // removing it.
  d.rig.preferences.SetInt("LOGIN_TYPE", 1);
  // Play since the last save is still there after the failed log-in: nothing is read again.
  d.data->SetGold(4321);
  d.LogIn("ana", "wrong");
  // The first ask gets the wrong password, the second finds no answer and counts as closed, which
  // ends the log-in.
  EXPECT_EQ(d.prompt.asked, 2) << "the dialog asks again";
  EXPECT_EQ(d.prompt.reasons, std::vector<std::string>{DatabaseController::kWrongNameOrPassword});
  EXPECT_EQ(d.data->Gold(), 4321);
  EXPECT_FALSE(d.rig.preferences.HasKey("LOGIN_TYPE"));
  EXPECT_TRUE(d.cloud->SignedInUserId().empty());
  EXPECT_FALSE(d.cloud->UploadsAllowed());
  EXPECT_FALSE(d.cloud->HasLoadingOverlay());
  EXPECT_FALSE(d.IgnoringSaves());

  d.prompt.answer.reset();
  d.cloud->LoginWithSocial(false, false);
  d.Settle();
  EXPECT_FALSE(d.rig.preferences.HasKey("LOGIN_TYPE"));
  EXPECT_FALSE(d.cloud->LoginInProgress()) << "a later log-in can start";
}

TEST_F(EmbeddedStoreTest, SilentLoginOfALaterRunComparesBeforeItUploads) {
  std::string ana;
  {
    Device phone(*backend, dir / "phone");
    phone.LogIn("ana", "secret-pw");
    ana = phone.cloud->SignedInUserId();
    phone.data->SetGold(900);
    // Neither side has done any tasks, so their progress is equal and the save time alone decides.
    // The 100 s make the phone's copy clearly the later one.
    phone.rig.gameClock.now += 100.0;  // saved after the tablet's save below
    ASSERT_TRUE(phone.data->SaveData(true).ok());
    phone.Run(0.2);
  }
  // The tablet was linked to ana before and saved earlier; its next run logs in silently.
  Device tablet(*backend, dir / "tablet");
  tablet.data->SaveUserID(ana);
  tablet.data->SetGold(10);
  ASSERT_TRUE(tablet.data->SaveData(false).ok());
  // A silent log-in starts only for a player who was logged in before, which is what the value 1
  // records.
  tablet.rig.preferences.SetInt("LOGIN_TYPE", 1);
  tablet.prompt.answer = LoginCredentials{"ana", "secret-pw"};
  tablet.cloud->CheckSilentLogin();
  tablet.Settle();
  EXPECT_EQ(tablet.prompt.asked, 1) << "the token of the last run is gone: the password is asked again";
  EXPECT_EQ(tablet.FileRecord().Gold, 900) << "the later copy in the cloud wins, not the older save here";
  EXPECT_TRUE(tablet.cloud->UploadsAllowed());
  // The typed answer is used up by now, so a second run would show as another ask.
  tablet.cloud->CheckSilentLogin();
  EXPECT_EQ(tablet.prompt.asked, 1) << "once per run";
}

// For a damaged node the player may be signed in, but uploads stay closed: an answer that can't be
// read does not mean that the account has no copy, and writing then could replace a good one.
TEST(HostileServerTest, DamagedAnswersEndTheLogInWithoutACopy) {
  const std::string base = "http://127.0.0.1:9";
  const std::string user = "cccccccccccccccccccccccccccccccc";
  // 64 lower-case characters is the accepted form; the rows vary length, case and content around
  // it.
  const std::string token(64, 'a');
  const std::string signIn = R"({"userId":")" + user + R"(","token":")" + token + R"(","expiresAt":1})";
  // dump escapes the line break, so the answer is valid JSON and the refusal has to come from the
  // check of the token itself.
  const auto withToken = [&](const std::string& t) {
    return R"({"userId":")" + user + R"(","token":)" + nlohmann::json(t).dump() + R"(,"expiresAt":1})";
  };
  struct Case {
    const char* what;
    std::string signInBody;
    testkit::FakeHttpClient::Reply node;
    // Says whether the sign-in stands. Uploads and a stored copy are ruled out in every row,
    // signed in or not.
    bool signedIn;
  } cases[] = {
      {"a sign-in answer of the wrong form", R"({"userId":"../../etc","token":"t"})", {.body = "null"}, false},
      {"a sign-in answer that is not JSON", "\x00garbage", {.body = "null"}, false},
      {"a node that is not a save copy", signIn, {.body = R"([1,2,3])"}, true},
      {"a node cut short", signIn, {.body = R"({"ClientID":"cc","GameData":{"Gold":)"}, true},
      // The session check reads the node too, so this one already fails the sign-in.
      {"a node larger than any save", signIn, {.body = std::string(store::kMaxNodeBytes + 4096, ' ')}, false},
      {"a token with a line break for the header", withToken(token + "\r\nX-Injected: 1"), {.body = "null"}, false},
      {"a token too short", withToken("abc"), {.body = "null"}, false},
      {"a token in capitals", withToken(std::string(64, 'A')), {.body = "null"}, false},
      {"another user's copy as this account's",
       signIn,
       {.body = R"({"ClientID":"dddddddddddddddddddddddddddddddd","DateTime":1.0,"GameData":{"Gold":999}})"},
       true},
  };
  for (const Case& c : cases) {
    testkit::FakeHttpClient http;
    HttpCloudBackend backend(http, base);
    TempDir dir;
    Device d(backend, dir.path());
    http.replies[base + "/auth/signin"] = {.body = c.signInBody};
    // The same address answers the session check and the later reading of the node.
    http.replies[base + "/db/" + user] = c.node;
    d.LogIn("ana", "pw");
    EXPECT_EQ(!d.cloud->SignedInUserId().empty(), c.signedIn) << c.what;
    EXPECT_FALSE(d.cloud->UploadsAllowed()) << c.what;
    EXPECT_FALSE(d.cloud->data.has_value()) << c.what;
    EXPECT_FALSE(d.cloud->LoginUnderWay()) << c.what;
    // Looks at every request that was sent: none may write, and an Authorization header may carry
    // only the well-formed token, so a refused token never reaches the wire.
    for (const platform::HttpRequest& sent : http.sent) {
      EXPECT_NE(sent.method, "PUT") << c.what;
      for (const auto& [name, value] : sent.headers) {
        if (name == "Authorization") {
          EXPECT_EQ(value, "Bearer " + token) << c.what;
        }
      }
    }
  }
}

TEST(DatabaseControllerTest, ASecondLoginWhileOneRunsOnlyStoresItsFlag) {
  ScriptedBackend backend;
  TempDir dir;
  Device d(backend, dir.path());
  // The dialog stays open, which keeps the first log-in running while the second one is requested.
  d.prompt.hold = true;
  d.cloud->LoginWithSocial(false, false);
  d.cloud->LoginWithSocial(false, true);
  EXPECT_EQ(d.prompt.asked, 1);
  // The flag comes from the second call's last argument: it replaces the first call's false
  // although no second dialog opens.
  EXPECT_TRUE(d.cloud->ignoreCheckData);
}

TEST(DatabaseControllerTest, CallsThatNeverEndCloseTheOverlayAndResumeSaving) {
  ScriptedBackend backend;  // nothing scripted: every call hangs
  TempDir dir;
  Device d(backend, dir.path());
  d.prompt.answer = LoginCredentials{"ana", "pw"};
  d.cloud->LoginWithSocial(false, false);
  d.Run(1.0);
  EXPECT_TRUE(d.cloud->HasLoadingOverlay());
  EXPECT_TRUE(d.IgnoringSaves());
  // No call clock was given, so the time-out counts game time. Three times the limit leaves room
  // for more than the one call before everything must have ended.
  d.Run(DatabaseController::kCallSeconds * 3);
  EXPECT_FALSE(d.cloud->HasLoadingOverlay());
  EXPECT_FALSE(d.IgnoringSaves());
  // Exactly one reason is shown, so the player isn't told about the same lost connection twice.
  EXPECT_EQ(d.prompt.reasons, std::vector<std::string>{DatabaseController::kNoConnection});
  EXPECT_FALSE(d.cloud->LoginInProgress());
  EXPECT_FALSE(d.rig.preferences.HasKey("LOGIN_TYPE"));
}

// Frames stepped far faster than real time (a scripted run) must not use up a call's time.
TEST(DatabaseControllerTest, TheTimeOutRunsOnTheCallClockNotOnFrames) {
  ScriptedBackend backend;  // nothing scripted: every call hangs
  TempDir dir;
  // Declared before the Device, which keeps a pointer to it. It stands still until the test
  // advances it.
  platform::ManualClock wall;
  Device d(backend, dir.path(), &wall);
  d.prompt.answer = LoginCredentials{"ana", "pw"};
  d.cloud->LoginWithSocial(false, false);
  d.Run(DatabaseController::kCallSeconds * 3);
  EXPECT_TRUE(d.cloud->LoginInProgress()) << "the frames' time is not the call's";
  EXPECT_TRUE(d.cloud->HasLoadingOverlay());
  wall.Advance(DatabaseController::kCallSeconds + 1.0);
  // A few frames are still needed after the clock has moved, because the time-out is noticed only
  // when a frame looks at the call.
  d.Run(0.2);
  EXPECT_FALSE(d.cloud->LoginInProgress());
  EXPECT_FALSE(d.cloud->HasLoadingOverlay());
  EXPECT_FALSE(d.IgnoringSaves());
}

TEST(DatabaseControllerTest, AFailedReadLinksNothingAndUploadsNothing) {
  ScriptedBackend backend;
  backend.signIns.push_back(Ok());
  backend.checks.push_back(Ok());
  backend.reads.push_back({.kind = CloudCallResult::Kind::Failed, .error = "boom"});
  TempDir dir;
  Device d(backend, dir.path());
  d.LogIn("ana", "pw");
  // The sign-in itself stands; only the link between the save and the account waits for the
  // comparison.
  EXPECT_EQ(d.cloud->SignedInUserId(), kUserA);
  EXPECT_FALSE(d.data->GetGameData().userID.has_value()) << "linked only once compared";
  ASSERT_TRUE(d.data->SaveData(true).ok());
  d.Run(0.2);
  // After a failed read it is unknown whether the account has a copy, so nothing may be written
  // over it.
  EXPECT_EQ(backend.writeCalls, 0);
}

TEST(DatabaseControllerTest, ALogOutDuringTheSignInEndsItSignedOut) {
  ScriptedBackend backend;
  backend.signIns.push_back(Ok());
  TempDir dir;
  Device d(backend, dir.path());
  d.prompt.answer = LoginCredentials{"ana", "pw"};
  d.cloud->LoginWithSocial(false, false);
  d.Run(0.2);  // the session check hangs
  d.cloud->LogOutSocial();
  d.prompt.answer.reset();  // the retry asks again; the player closes the dialog
  // The check gets its success only after the log-out. A late Ok must not sign the player back in.
  backend.checks.push_back(Ok());
  d.Settle();
  EXPECT_FALSE(d.cloud->UploadsAllowed());
  EXPECT_FALSE(d.cloud->LoginUnderWay());
}

TEST(DatabaseControllerTest, UploadGuards) {
  ScriptedBackend backend;
  backend.signIns.push_back(Ok());
  backend.checks.push_back(Ok());
  // Ok with no node means that the account has no copy, which opens uploads. A Failed read must
  // not be confused with it.
  backend.reads.push_back({.kind = CloudCallResult::Kind::Ok, .node = std::nullopt});
  TempDir dir;
  Device d(backend, dir.path());
  ASSERT_TRUE(d.data->SaveData(true).ok());
  // The save does ask for an upload, and it reaches the cloud layer, which has to refuse it
  // itself.
  EXPECT_EQ(backend.writeCalls, 0) << "not logged in";
  d.LogIn("ana", "pw");
  ASSERT_TRUE(d.cloud->UploadsAllowed());

  GameData foreign = d.data->GetGameData();
  foreign.userID = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
  d.cloud->PostData(foreign);
  EXPECT_EQ(backend.writeCalls, 0) << "another account's record";
  d.cloud->PostData(d.data->GetGameData());
  // The write has no scripted answer yet, so it has started and stays under way for the next
  // check.
  EXPECT_EQ(backend.writeCalls, 1);
  EXPECT_EQ(d.cloud->UploadsUnderWay(), 1u);
  backend.writes.push_back({.kind = CloudCallResult::Kind::Ok});
  // Polls the open uploads itself. If it relied on frames, an upload begun by the last save before
  // quitting would be lost.
  d.cloud->FinishUploads(1.0);  // on quit, without a frame
  EXPECT_EQ(d.cloud->UploadsUnderWay(), 0u);
  EXPECT_TRUE(backend.writes.empty()) << "the upload was polled to its end";
  d.rig.preferences.SetInt("LOGIN_TYPE", 2);
  d.cloud->PostData(d.data->GetGameData());
  EXPECT_EQ(backend.writeCalls, 1) << "LOGIN_TYPE is not 1";
  d.rig.preferences.SetInt("LOGIN_TYPE", 1);
  d.cloud->LogOutSocial();
  // The log-out removed the preference. Setting it back to 1 leaves the missing session as the
  // only thing that can stop this upload.
  d.rig.preferences.SetInt("LOGIN_TYPE", 1);
  d.cloud->PostData(d.data->GetGameData());
  EXPECT_EQ(backend.writeCalls, 1) << "logged out";
}

TEST(DatabaseControllerTest, EachLoginHasItsOwnRetry) {
  ScriptedBackend backend;
  TempDir dir;
  Device d(backend, dir.path());
  // Set once for both attempts, and the prompt gives it out only once, so the later checks are
  // reached without the player typing again.
  d.prompt.answer = LoginCredentials{"ana", "pw"};
  for (int attempt = 1; attempt <= 2; ++attempt) {
    backend.signIns.push_back(Ok());
    backend.signIns.push_back(Ok());
    backend.checks.push_back({.kind = CloudCallResult::Kind::Failed, .error = "down"});
    backend.checks.push_back({.kind = CloudCallResult::Kind::Failed, .error = "down"});
    d.cloud->LoginWithSocial(false, false);
    d.Settle();
    // If the retry were counted once per run and not per log-in, the second attempt would make one
    // check and the total would be 3, not 4.
    EXPECT_EQ(backend.checkCalls, 2 * attempt) << "the sign-in and its one retry, attempt " << attempt;
    EXPECT_FALSE(d.cloud->HasLoadingOverlay());
    EXPECT_FALSE(d.rig.preferences.HasKey("LOGIN_TYPE"));
  }
}

TEST(DatabaseControllerTest, SilentLoginRunsOnceAndOnlyWhenLoggedIn) {
  ScriptedBackend backend;
  TempDir dir;
  Device d(backend, dir.path());
  d.cloud->CheckSilentLogin();
  EXPECT_EQ(d.prompt.asked, 0);
  // The check counts as used even when it starts nothing, so a later call in the same run does
  // nothing either.
  EXPECT_TRUE(d.cloud->ignoreCheckSilent);
}

TEST_F(EmbeddedStoreTest, LogOutEndsTheTokenOnTheStore) {
  Device d(*backend, dir / "D");
  d.LogIn("ana", "secret-pw");
  ASSERT_FALSE(d.cloud->SignedInUserId().empty());
  // The store's tokens of ana: the one of this log-in only.
  const auto liveTokens = [&] {
    auto file = store::SqliteDb::Open(dir / "cloud.db");
    auto count = (*file)->Prepare("SELECT count(*) FROM tokens");
    (void)count->Step();
    return count->Int(0);
  };
  EXPECT_EQ(liveTokens(), 1);
  d.cloud->LogOutSocial();
  d.Run(0.2);
  // Ending the session on the device is not enough: a token left in the store would still be
  // accepted.
  EXPECT_EQ(liveTokens(), 0);
}

TEST(DatabaseControllerTest, LogOutDeletesThePictureAndThePreference) {
  ScriptedBackend backend;
  TempDir dir;
  Device d(backend, dir.path());
  ASSERT_TRUE(platform::WriteFileAtomic(dir.path() / "profile_pic.png", "x").ok());
  d.rig.preferences.SetInt("LOGIN_TYPE", 1);
  d.cloud->LogOutSocial();
  EXPECT_FALSE(fs::exists(dir.path() / "profile_pic.png"));
  EXPECT_FALSE(d.rig.preferences.HasKey("LOGIN_TYPE"));
}

// Three conditions have to hold together: an address that is allowed, a successful status, and a
// body within the size limit that starts with the PNG signature. A row breaks one of them at a
// time.
TEST(DatabaseControllerTest, ProfilePictureOnlyHttpsCappedAndPng) {
  // The length 8 is the PNG signature's. What follows is no real image, so the first row also
  // shows that the picture isn't decoded before it is stored.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a picture";
  struct Case {
    const char* url;
    testkit::FakeHttpClient::Reply reply;
    bool stored;
  } cases[] = {
      {"https://pictures.test/ok.png", {.body = png}, true},
      {"http://pictures.test/plain.png", {.body = png}, false},
      {"file:///etc/passwd", {.body = png}, false},
      {"https://pictures.test/text.png", {.body = "<html>not a picture</html>"}, false},
      {"https://pictures.test/huge.png", {.body = png + std::string(DatabaseController::kMaxPictureBytes, 'x')}, false},
      {"https://pictures.test/missing.png", {.status = 404, .body = png}, false},
  };
  for (const Case& c : cases) {
    ScriptedBackend backend;
    TempDir dir;
    Device d(backend, dir.path());
    d.http.replies[c.url] = c.reply;
    d.cloud->FetchProfilePic(c.url);
    d.Run(0.2);
    EXPECT_EQ(fs::exists(dir.path() / "profile_pic.png"), c.stored) << c.url;
  }
  EXPECT_FALSE(IsAllowedPictureUrl("http://127.0.0.1:8080/p.png", false));
  EXPECT_TRUE(IsAllowedPictureUrl("http://127.0.0.1:8080/p.png", true));
  // The second argument admits plain HTTP for this machine only. The whole host name must match,
  // since another host's name may begin with the same digits.
  EXPECT_FALSE(IsAllowedPictureUrl("http://127.0.0.1.evil.test/p.png", true));
}

// A sign-in given up while the store still hashes: dropping the call returns at once (the frame
// goes on), and the thread finishes into a result nobody reads before the back-end goes.
TEST(EmbeddedCloudBackendTest, AGivenUpSignInDoesNotWaitForItsThread) {
  // A store whose SignIn blocks until the test releases it, in place of a slow hash. It is
  // declared outside the inner block so that it outlives the back-end and the threads that still
  // use it.
  class HeldStore final : public store::ICloudStore {
   public:
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool waitedInVain = false;
    platform::Result<store::Session> SignIn(std::string_view, std::string_view, bool) override {
      // wait_for gives the mutex back while it waits, so the test can set released. The condition
      // is tested before waiting too, so a release that comes first is not missed.
      std::unique_lock lock(mutex);
      // Bounded, so a fault shows as a failure instead of a hang.
      waitedInVain = !changed.wait_for(lock, std::chrono::seconds(20), [this] { return released; });
      // Returned even when the wait ran out; only waitedInVain tells the two apart, and it is
      // checked at the end.
      return store::Session{std::string(32, 'a'), std::string(64, 'b'), 0};
    }
    platform::Status SignOut(std::string_view) override { return {}; }
    platform::Result<store::Session> ChangePassword(std::string_view, std::string_view, std::string_view) override {
      return platform::Error{"not here"};
    }
    platform::Result<std::string> UserOfToken(std::string_view) override { return std::string(32, 'a'); }
    platform::Result<std::optional<std::string>> ReadNode(std::string_view, std::string_view) override {
      return std::optional<std::string>{};
    }
    platform::Status WriteNode(std::string_view, std::string_view, std::string_view) override { return {}; }
  } held;
  {
    EmbeddedCloudBackend backend(held);
    std::unique_ptr<ICloudCall> call = backend.SignIn("ana", "secret");
    EXPECT_FALSE(call->Poll());
    // Must come before the release. If dropping the call joined its thread, nobody could set
    // released, and the store would wait out its 20 s.
    call.reset();
    {
      std::lock_guard lock(held.mutex);
      // Set under the mutex, so the waiting thread can't miss the change between testing its
      // condition and going to sleep.
      held.released = true;
    }
    held.changed.notify_all();
    // released stays true, so this one isn't held up. It shows that the back-end still works after
    // a call was dropped.
    std::unique_ptr<ICloudCall> next = backend.SignIn("ana", "secret");
    while (!next->Poll()) std::this_thread::yield();
    EXPECT_EQ(next->result().kind, CloudCallResult::Kind::Ok);
  }
  // Read after the inner block has destroyed the back-end, so the thread of the dropped call has
  // ended and its result is known.
  EXPECT_FALSE(held.waitedInVain) << "dropping the call waited for the store";
}

}  // namespace
}  // namespace lumidell
