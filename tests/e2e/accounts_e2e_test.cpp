// The accounts against the built lumidell-server on a loopback port: two data folders log in
// with the same name and the second gets the first one's progress, another account cannot
// read that node, a gift code is granted once, and the game runs with --server.

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <thread>

#include "core/data/save_file.h"
#include "core/ports/account_screens.h"
#include "core/ports/server_time.h"
#include "core/services/api_controller.h"
#include "core/services/database_controller.h"
#include "core/services/http_cloud_backend.h"
#include "core/services/log_server_link.h"
#include "core/time/global_timer.h"
#include "platform/base/clock.h"
#include "platform/base/device_info.h"
#include "platform/base/file_io.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/net/curl_http_client.h"
#include "tests/core/core_fakes.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

namespace fs = std::filesystem;

// Runs the account flow against real server processes, first through the client's own components
// inside the test process, then through the game executable. The server wrapper starts a process
// on a port the system picks and learns its address from the printed output, and that address is
// handed to every client. The device fixture joins save data, cloud layer and log-server client in
// one world, which makes progress only while its main loop is run, so each request is followed by
// a wait that pumps frames. Progress passes between devices only through the server, so the first
// device must finish uploading before the second logs in.
class Server {
 public:
  explicit Server(const std::string& dataDir) : process_(LUMIDELL_SERVER_EXE, {"--data", dataDir, "--port", "0"}) {
    // On a timeout the address stays empty, which is why both tests assert on url() before using
    // it.
    if (!process_.WaitForOutput(", data in ", std::chrono::seconds(30))) return;
    std::smatch match;
    const std::string output = process_.Output();
    if (std::regex_search(output, match, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) {
      url_ = "http://127.0.0.1:" + std::string(match[1]);
    }
  }
  ~Server() { process_.Stop(SIGTERM, std::chrono::seconds(10)); }
  const std::string& url() const { return url_; }

 private:
  testkit::BackgroundProcess process_;
  std::string url_;
};

// Answers inside the call itself, with whatever credentials holds at that moment; left unset, it
// passes on an empty optional.
class TypedIn final : public ILoginPrompt {
 public:
  void AskCredentials(std::function<void(std::optional<LoginCredentials>)> done) override { done(credentials); }
  std::optional<LoginCredentials> credentials;
};

// One player's device on real time: its data folder, save, cloud layer and log-server client,
// talking HTTP to the server.
struct Device {
  // Members are built in declaration order, so dir has already taken over folder when rig reads
  // dir.
  Device(const std::string& serverUrl, fs::path folder)
      : dir(std::move(folder)), rig(dir), world(clock), backend(http, serverUrl), link(http, serverUrl) {
    fs::create_directories(dir);
    world.CreateGameObject("GlobalTimer").AddComponent<GlobalTimer>(rig.deviceClock, noTime);
    // The save controller needs its cloud copy before the cloud controller exists, so it gets the
    // upload forwarder, whose target is filled in further down.
    data = &world.CreateGameObject("DataController")
                .AddComponent<DataController>(dir, rig.Services(rig.taskEngine, nullptr, nullptr, nullptr, &upload));
    cloud = &world.CreateGameObject("DatabaseController")
                 .AddComponent<DatabaseController>(
                     DatabaseControllerServices{.backend = backend, .preferences = rig.preferences, .dataFolder = dir});
    api = &world.CreateGameObject("APIController")
               .AddComponent<APIController>(APIControllerSettings{"6c756d6964656c6c67616d65"},
                                            APIControllerServices{link, &device});
    upload.target = cloud;
    promptPlug = world.parts().Plug<ILoginPrompt>(prompt);
    // About 12 frames at 120 per second pass before the save is loaded.
    Run(0.1);
    data->LoadData();
  }
  void Run(double seconds) { platform::MainLoop(world, 1.0 / 120.0).RunFor(seconds); }
  template <class Done>
  void RunUntil(Done done, double seconds = 30.0) {
    // The condition is tested before each 0.05 second slice, at most about 600 times by default.
    // Running out of time reports nothing, so the caller's own assertions have to catch it.
    for (double t = 0; t < seconds && !done(); t += 0.05) Run(0.05);
  }
  void LogIn(const std::string& name, const std::string& password) {
    // Must be set before the login starts, because the prompt reads it when asked.
    prompt.credentials = LoginCredentials{name, password};
    cloud->LoginWithSocial(false, false);
    RunUntil([&] { return !cloud->LoginUnderWay(); });
  }
  // Reads the save from disk rather than from memory, so it proves what was really written. A
  // missing file gives a default record.
  GameData FileRecord() const {
    GameData record;
    auto bytes = platform::ReadFileBytes(dir / "data.dat");
    if (bytes) (void)SaveFile::Decode(*bytes, record);
    return record;
  }

  struct Upload final : ICloudCopy {
    void PostData(const GameData& record) override {
      // Records posted before the target is set are dropped.
      if (target) target->PostData(record);
    }
    DatabaseController* target = nullptr;
  };
  // Every device reports the same fixed id.
  struct FixedDevice final : platform::IDeviceInfo {
    const std::string& UniqueId() const override { return id; }
    const std::string& Model() const override { return id; }
    const std::string& Platform() const override { return id; }
    const std::string& AppVersion() const override { return id; }
    std::string id = "0123456789abcdef0123456789abcdef";
  };

  // The order of these members matters: dir comes before rig, clock before world, and http before
  // the two clients that use it.
  fs::path dir;
  testing::DataControllerRig rig;
  platform::SteadyClock clock;
  platform::World world;
  platform::CurlHttpClient http;
  HttpCloudBackend backend;
  HttpLogServerLink link;
  NoServerTime noTime;
  Upload upload;
  FixedDevice device;
  TypedIn prompt;
  DataController* data = nullptr;
  DatabaseController* cloud = nullptr;
  APIController* api = nullptr;
  // Declared last so that it is destroyed first, while the prompt and the world still exist.
  platform::PartPlug promptPlug;
};

TEST(AccountsE2E, TwoFoldersOneNameAnotherAccountAndAGiftCode) {
  testkit::TempDir dir;
  const std::string serverData = (dir / "server").string();
  // The code is stored by a separate run that ends before the server starts on the same folder.
  // Its 35_4_1=20 comes back below as the pair 35_4_1 and "20".
  auto added =
      testkit::RunProcess(LUMIDELL_SERVER_EXE, {"--data", serverData, "gift-code", "add", "WELCOME", "35_4_1=20"});
  ASSERT_EQ(added.exitCode, 0) << added.output;
  Server server(serverData);
  ASSERT_FALSE(server.url().empty());

  std::string anaId;
  {
    Device a(server.url(), dir / "A");
    a.data->GetGameData().DoneTasks = {"0_1_1", "0_1_2"};
    a.data->SetGold(4321);
    ASSERT_TRUE(a.data->SaveData(false).ok());
    a.LogIn("ana", "correct horse");
    anaId = a.cloud->SignedInUserId();
    ASSERT_EQ(anaId.size(), 32u);
    ASSERT_TRUE(a.cloud->UploadsAllowed());
    ASSERT_TRUE(a.data->SaveData(true).ok());
    // Gives the upload time to finish before this device is destroyed; the second device depends
    // on it.
    a.Run(1.0);

    // The gift code: granted once to this device, refused the second time.
    std::vector<std::vector<KeyValue>> granted;
    std::vector<std::string> refused;
    for (int i = 0; i < 2; ++i) {
      a.api->CheckGiftCode(
          "WELCOME", [&](const std::vector<KeyValue>& gifts) { granted.push_back(gifts); },
          [&](const std::string& message) { refused.push_back(message); });
      // Either callback ends the wait, since the sum reaches 1 after the first round and 2 after
      // the second. The second request therefore starts only once the first is answered.
      a.RunUntil([&] { return granted.size() + refused.size() == static_cast<std::size_t>(i + 1); });
    }
    // Stops the test here if nothing was granted, as the next line indexes the first entry.
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0], (std::vector<KeyValue>{{"35_4_1", "20"}}));
    EXPECT_EQ(refused.size(), 1u);
  }

  Device b(server.url(), dir / "B");
  b.LogIn("ana", "correct horse");
  EXPECT_EQ(b.cloud->SignedInUserId(), anaId);
  EXPECT_EQ(b.FileRecord().Gold, 4321) << "B plays on with A's progress";
  EXPECT_EQ(b.FileRecord().DoneTasks.size(), 2u);
  EXPECT_EQ(b.data->GetGameData().userID, anaId);

  // Another account signs in and asks for ana's node: refused.
  platform::CurlHttpClient http;
  HttpCloudBackend backend(http, server.url());
  auto eve = backend.SignIn("eve", "other password");
  auto poll = [](ICloudCall& call) {
    // Polls for up to about 15 seconds, then returns the result as it stands.
    for (int i = 0; i < 3000 && !call.Poll(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return call.result();
  };
  const CloudCallResult eveSession = poll(*eve);
  // The refusals below mean something only if this sign-in succeeded, so a failure ends the test.
  ASSERT_EQ(eveSession.kind, CloudCallResult::Kind::Ok);
  auto read = backend.ReadNode(eveSession.session, anaId);
  EXPECT_EQ(poll(*read).kind, CloudCallResult::Kind::Refused);
  auto write = backend.WriteNode(eveSession.session, anaId, R"({"ClientID":"x","DateTime":1.0,"GameData":{}})");
  EXPECT_EQ(poll(*write).kind, CloudCallResult::Kind::Refused);
}

TEST(AccountsE2E, TheGameRunsWithServer) {
  testkit::TempDir dir;
  Server server((dir / "server").string());
  ASSERT_FALSE(server.url().empty());
  auto run = testkit::RunProcess(
      LUMIDELL_EXE, {"--headless", "--seconds", "2", "--data-dir", (dir / "game").string(), "--server", server.url()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Accounts on the server " + server.url()), std::string::npos) << run.output;

  // An address with an unsupported scheme must make the game exit with an error, even for a single
  // frame.
  auto bad = testkit::RunProcess(LUMIDELL_EXE, {"--headless", "--frames", "1", "--server", "ftp://x"});
  EXPECT_NE(bad.exitCode, 0);

  // Without a server the accounts live in the data folder.
  auto offline =
      testkit::RunProcess(LUMIDELL_EXE, {"--headless", "--seconds", "1", "--data-dir", (dir / "solo").string()});
  EXPECT_EQ(offline.exitCode, 0) << offline.output;
  EXPECT_TRUE(fs::exists(dir / "solo" / "cloud.db"));
}

}  // namespace
}  // namespace lumidell
