// Accounts through the real executables only: lumidell-server on a loopback port, and lumidell
// played by scripts through its own screens (the task panel's profile tab, the log-in prompt,
// the name and password dialog). A player signs in from data folder A and uploads; folder B signs
// in with the same name and plays on with A's progress; another account cannot read A's copy; a
// gift code is granted once; and after the server is stopped and started again, folder C still
// gets A's progress. A later run of A, whose token was not kept, is asked for the password and
// stays signed out when the player closes the question. The password typed never shows in a log.

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "core/services/http_cloud_backend.h"
#include "core/services/log_server_link.h"
#include "platform/base/ipreferences.h"
#include "platform/net/curl_http_client.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFile;
using testkit::RunProcess;
using testkit::TempDir;

constexpr const char* kName = "ana";
constexpr const char* kPassword = "Correct Horse 42";

class ServerProcess {
 public:
  explicit ServerProcess(const std::string& dataDir)
      : process_(std::make_unique<testkit::BackgroundProcess>(LUMIDELL_SERVER_EXE,
                                                              std::vector<std::string>{"--data", dataDir, "--port", "0"})) {
    if (!process_->WaitForOutput(", data in ", std::chrono::seconds(30))) return;
    std::smatch match;
    const std::string output = process_->Output();
    if (std::regex_search(output, match, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) {
      url_ = "http://127.0.0.1:" + std::string(match[1]);
    }
  }
  ~ServerProcess() { (void)Stop(); }
  const std::string& url() const { return url_; }
  std::string Output() const { return process_->Output(); }
  int Stop() { return process_->Stop(SIGTERM, std::chrono::seconds(10)); }

 private:
  std::unique_ptr<testkit::BackgroundProcess> process_;
  std::string url_;
};

testkit::ProcessResult Play(const TempDir& dir, const std::string& folder, const std::string& serverUrl,
                            const std::string& script) {
  const fs::path file = dir / (folder + ".play");
  testkit::WriteFile(file, script);
  return RunProcess(LUMIDELL_EXE, {"--headless", "--play", file.string(), "--data-dir", (dir / folder).string(),
                                   "--server", serverUrl});
}

GameData SaveOf(const fs::path& folder) {
  GameData record;
  EXPECT_TRUE(SaveFile::Decode(ReadFile(folder / "data.dat"), record).ok()) << folder;
  return record;
}

std::string CellOf(const GameData& record, int x, int y) {
  for (const auto& item : record.IIDOnBoard) {
    if (item && item->Point && item->Point->X == x && item->Point->Y == y) return item->ID.value_or("");
  }
  return "empty";
}

// From the home screen: the task panel's profile tab, the prompt, the dialog, and the wait for the
// log-in to compare the copies (its overlay goes then).
std::string LogInThroughTheScreens(const std::string& shots = "") {
  std::string script =
      "tapname goBtnTask\n"
      "wait 1\n"
      "tapname btnTabProfile\n"
      "wait 1\n";
  if (!shots.empty()) script += "screenshot " + shots + "/profile_signed_out.png\n";
  script +=
      "tapname btnLogin\n"
      "wait 1\n"
      "tapname btnLogIn\n"
      "wait 1\n"
      "typein loginNameInput " + std::string(kName) + "\n"
      "typein loginPasswordInput " + std::string(kPassword) + "\n";
  if (!shots.empty()) script += "screenshot " + shots + "/login_dialog.png\n";
  script +=
      "tapname loginConfirmBtn\n"
      "wait 0.5\n"
      "waitgone LoadingOverlay 600\n"
      "wait 2\n";
  return script;
}

const std::string kToHome =
    "wait 2\n"
    "expect scene Login\n"
    "tapname btnTitlePlay\n"
    "wait 5\n"
    "expect scene GamePlay\n";

struct Poller {
  template <class Call>
  static bool Wait(Call& call) {
    for (int i = 0; i < 6000; ++i) {
      if (call.Poll()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

TEST(AccountsThroughTheGame, ProgressFollowsTheNameAcrossFoldersAndAServerRestart) {
  TempDir dir;
  const std::string serverData = (dir / "server").string();
  const auto added = RunProcess(LUMIDELL_SERVER_EXE, {"--data", serverData, "gift-code", "add", "WELCOME", "35_4_1=20"});
  ASSERT_EQ(added.exitCode, 0) << added.output;
  auto server = std::make_unique<ServerProcess>(serverData);
  ASSERT_FALSE(server->url().empty()) << server->Output();
  const std::string shots = (dir / "shots").string();
  fs::create_directories(shots);
  std::vector<std::string> logs;

  // A plays a little: merges up the first chain into its producer and taps it twice.
  const auto played = Play(dir, "A", server->url(),
                           kToHome +
                               "tapname goBtnPlay\n"
                               "wait 2\n" +
                               e2e::kFirstToolboxAndCandles +
                               "expect cell 2 5 1_2_4\n"
                               "expect energy 98\n");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  logs.push_back(played.output);
  // The first task stands finished, as its own run would leave it: the account's copy then
  // has more finished tasks than a new device, so a new device takes it.
  {
    GameData record = SaveOf(dir / "A");
    record.DoneTasks.push_back("0_1_1");
    testkit::WriteFile(dir / "A" / "data.dat", SaveFile::Encode(record));
  }

  // A signs in from the profile tab and quits: the save on quit is uploaded.
  const auto signedIn = Play(dir, "A", server->url(),
                             kToHome + LogInThroughTheScreens(shots) +
                                 // The home opens again, with the login reward.
                                 "wait 4\n"
                                 "tapname btnClaim\n"
                                 "wait 1\n"
                                 "expect cell 2 5 1_2_4\n"
                                 "expect gem 150\n"
                                 "tapname goBtnTask\n"
                                 "wait 1\n"
                                 "tapname btnTabProfile\n"
                                 "wait 1\n"
                                 "screenshot " + shots + "/profile_signed_in.png\n");
  ASSERT_EQ(signedIn.exitCode, 0) << signedIn.output;
  logs.push_back(signedIn.output);
  const GameData a = SaveOf(dir / "A");
  // The login reward's 100 energy on top of the 98 left. The game's clock runs on while the run
  // waits for the server's answer in real time, so a unit may have come back meanwhile.
  EXPECT_GE(a.Energy, 198);
  EXPECT_LE(a.Energy, 200);
  const std::string anaId = a.userID.value_or("");
  ASSERT_EQ(anaId.size(), 32u) << "A's save is linked to the account";
  EXPECT_TRUE(std::regex_search(ReadFile(dir / "A" / "prefs.json"), std::regex("\"LOGIN_TYPE\": *1"))) << "shown signed in";
  EXPECT_EQ(CellOf(a, 2, 5), "1_2_4");
  EXPECT_NE(server->Output().find("PUT /db/" + anaId + " 204"), std::string::npos) << server->Output();

  // B, a new player, signs in with the same name and plays on with A's progress.
  const auto b = Play(dir, "B", server->url(),
                      kToHome + LogInThroughTheScreens() +
                          "expect cell 2 5 1_2_4\n"
                          "expect energy " + std::to_string(a.Energy) + "\n"
                          "expect gem 150\n");
  ASSERT_EQ(b.exitCode, 0) << b.output;
  logs.push_back(b.output);
  const GameData bSave = SaveOf(dir / "B");
  EXPECT_EQ(bSave.userID.value_or(""), anaId);
  EXPECT_EQ(CellOf(bSave, 2, 5), "1_2_4");
  EXPECT_EQ(CellOf(bSave, 3, 4), CellOf(a, 3, 4));
  EXPECT_EQ(bSave.DoneTasks, a.DoneTasks);
  bool keptAside = false;
  for (const auto& entry : fs::directory_iterator(dir / "B")) {
    keptAside = keptAside || entry.path().filename().string().starts_with("data.dat.replaced-");
  }
  EXPECT_TRUE(keptAside) << "B's own save is kept aside";

  // Another account cannot read A's copy, nor write it; the gift code is granted once per device.
  {
    platform::CurlHttpClient http;
    HttpCloudBackend backend(http, server->url());
    auto eve = backend.SignIn("eve", "another password");
    ASSERT_TRUE(Poller::Wait(*eve));
    ASSERT_EQ(eve->result().kind, CloudCallResult::Kind::Ok) << eve->result().error;
    auto read = backend.ReadNode(eve->result().session, anaId);
    ASSERT_TRUE(Poller::Wait(*read));
    EXPECT_EQ(read->result().kind, CloudCallResult::Kind::Refused);
    EXPECT_FALSE(read->result().node.has_value());
    auto write = backend.WriteNode(eve->result().session, anaId, R"({"ClientID":"x","DateTime":1.0,"GameData":{}})");
    ASSERT_TRUE(Poller::Wait(*write));
    EXPECT_EQ(write->result().kind, CloudCallResult::Kind::Refused);

    HttpLogServerLink link(http, server->url());
    std::string device = ReadFile(dir / "A" / "device_id");
    while (!device.empty() && std::isspace(static_cast<unsigned char>(device.back()))) device.pop_back();
    ASSERT_FALSE(device.empty());
    std::vector<std::string> answers;
    for (int i = 0; i < 2; ++i) {
      auto sent = link.Send("POST", "/api/giftcodev2/check",
                            R"({"appId":"6c756d6964656c6c67616d65","deviceId":")" + device +
                                R"(","os":"2","code":"WELCOME"})",
                            30.0);
      ASSERT_TRUE(Poller::Wait(*sent));
      ASSERT_FALSE(sent->reply().failed) << sent->reply().error;
      answers.push_back(sent->reply().body);
    }
    EXPECT_NE(answers[0].find("35_4_1"), std::string::npos) << answers[0];
    EXPECT_EQ(answers[1].find("35_4_1"), std::string::npos) << "granted once: " << answers[1];
  }

  // The server stopped and started again on the same data keeps the account and its copy.
  EXPECT_EQ(server->Stop(), 0) << server->Output();
  logs.push_back(server->Output());
  server = std::make_unique<ServerProcess>(serverData);
  ASSERT_FALSE(server->url().empty()) << server->Output();
  const auto c = Play(dir, "C", server->url(), kToHome + LogInThroughTheScreens() + "expect cell 2 5 1_2_4\n");
  ASSERT_EQ(c.exitCode, 0) << c.output;
  logs.push_back(c.output);
  const GameData cSave = SaveOf(dir / "C");
  EXPECT_EQ(cSave.userID.value_or(""), anaId);
  EXPECT_EQ(CellOf(cSave, 2, 5), "1_2_4");

  // A plays again: the token was not kept, so the silent log-in asks for the password. Closed
  // unanswered, it leaves A signed out and uploads nothing.
  const auto countPuts = [&] {
    const std::string output = server->Output();
    std::size_t puts = 0;
    for (std::size_t at = output.find("PUT /db/"); at != std::string::npos; at = output.find("PUT /db/", at + 1)) ++puts;
    return puts;
  };
  const std::size_t putsBefore = countPuts();
  const auto again = Play(dir, "A", server->url(),
                          "wait 2\n"
                          "expect scene GamePlay\n"  // signed in last time
                          "wait 6\n"
                          "typein loginNameInput " + std::string(kName) + "\n"
                          "tapname Close\n"
                          "wait 2\n"
                          "expect scene Login\n"
                          "expect energy " + std::to_string(a.Energy) + "\n");
  EXPECT_EQ(again.exitCode, 0) << again.output;
  logs.push_back(again.output);
  EXPECT_FALSE(std::regex_search(ReadFile(dir / "A" / "prefs.json"), std::regex("\"LOGIN_TYPE\": *1")));
  EXPECT_EQ(countPuts(), putsBefore) << server->Output();

  EXPECT_EQ(server->Stop(), 0) << server->Output();
  logs.push_back(server->Output());
  for (const char* file : {"lumidell-server.db", "lumidell-server.db-wal"}) {
    if (fs::exists(fs::path(serverData) / file)) logs.push_back(ReadFile(fs::path(serverData) / file));
  }

  // The password was typed four times; it is in no output, no log file and no preference file
  // of the game, and not in the server's database.
  for (const char* folder : {"A", "B", "C"}) {
    logs.push_back(ReadFile(dir / folder / "lumidell.log"));
    logs.push_back(ReadFile(dir / folder / "prefs.json"));
  }
  for (const std::string& text : logs) {
    EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
    EXPECT_EQ(text.find("Bearer"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace lumidell
