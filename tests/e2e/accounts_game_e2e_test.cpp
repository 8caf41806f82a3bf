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
#include <mutex>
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
#include "tests/e2e/server_process.h"
#include "tests/testkit/loopback_server.h"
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

using e2e::ServerProcess;

testkit::ProcessResult Play(const TempDir& dir, const std::string& folder, const std::string& serverUrl,
                            const std::string& script) {
  const fs::path file = dir / (folder + ".play");
  testkit::WriteFile(file, script);
  return RunProcess(LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--play", file.string(), "--data-dir",
                                   (dir / folder).string(), "--server", serverUrl});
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
      "typein loginNameInput " +
      std::string(kName) +
      "\n"
      "typein loginPasswordInput " +
      std::string(kPassword) + "\n";
  if (!shots.empty()) script += "screenshot " + shots + "/login_dialog.png\n";
  script +=
      "tapname loginConfirmBtn\n"
      "wait 0.5\n"
      "waitgone LoadingOverlay 600\n"
      "wait 2\n";
  return script;
}

using e2e::kToHome;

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
  const auto added =
      RunProcess(LUMIDELL_SERVER_EXE, {"--data", serverData, "gift-code", "add", "WELCOME", "35_4_1=20"});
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
                                 "expect energy 198\n"
                                 "expect gem 150\n"
                                 "tapname goBtnTask\n"
                                 "wait 1\n"
                                 "tapname btnTabProfile\n"
                                 "wait 1\n"
                                 "screenshot " +
                                 shots + "/profile_signed_in.png\n");
  ASSERT_EQ(signedIn.exitCode, 0) << signedIn.output;
  logs.push_back(signedIn.output);
  const GameData a = SaveOf(dir / "A");
  const std::string anaId = a.userID.value_or("");
  ASSERT_EQ(anaId.size(), 32u) << "A's save is linked to the account";
  EXPECT_TRUE(std::regex_search(ReadFile(dir / "A" / "prefs.json"), std::regex("\"LOGIN_TYPE\": *1")))
      << "shown signed in";
  EXPECT_EQ(CellOf(a, 2, 5), "1_2_4");
  EXPECT_NE(server->Output().find("PUT /db/" + anaId + " 204"), std::string::npos) << server->Output();

  // B, a new player, signs in with the same name and plays on with A's progress.
  const auto b = Play(dir, "B", server->url(),
                      kToHome + LogInThroughTheScreens() +
                          "expect cell 2 5 1_2_4\n"
                          "expect energy 198\n"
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
      auto sent = link.Send(
          "POST", "/api/giftcodev2/check",
          R"({"appId":"6c756d6964656c6c67616d65","deviceId":")" + device + R"(","os":"2","code":"WELCOME"})", 30.0);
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
  // unanswered, it leaves A signed out on the home screen it was on and uploads nothing.
  const auto countPuts = [&] {
    const std::string output = server->Output();
    std::size_t puts = 0;
    for (std::size_t at = output.find("PUT /db/"); at != std::string::npos; at = output.find("PUT /db/", at + 1))
      ++puts;
    return puts;
  };
  const std::size_t putsBefore = countPuts();
  const auto again = Play(dir, "A", server->url(),
                          "wait 2\n"
                          "expect scene GamePlay\n"  // signed in last time
                          "wait 6\n"
                          "typein loginNameInput " +
                              std::string(kName) +
                              "\n"
                              "tapname Close\n"
                              "wait 2\n"
                              "expect scene GamePlay\n"
                              "expect energy 198\n");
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

std::vector<std::string> Tasks(int count) {
  std::vector<std::string> tasks;
  for (int i = 1; i <= count; ++i) tasks.push_back("0_1_" + std::to_string(i));
  return tasks;
}

void SetTasks(const fs::path& folder, const std::vector<std::string>& tasks) {
  GameData record = SaveOf(folder);
  record.DoneTasks = tasks;
  testkit::WriteFile(folder / "data.dat", SaveFile::Encode(record));
}

// A later run of a device that was signed in and has logged out since (its token is gone with
// the run anyway): the title, the home, and the log-in from the profile tab, whose overlay stays
// until the copies are compared.
std::string SignInAgain(const fs::path& folder) {
  const fs::path prefs = folder / "prefs.json";
  testkit::WriteFile(prefs, std::regex_replace(ReadFile(prefs), std::regex("\"LOGIN_TYPE\": *1"), "\"LOGIN_TYPE\": 0"));
  return kToHome + LogInThroughTheScreens();
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Two phones of one account, opened in turn: the old one, whose save is merely newer, never
// replaces the new one's progress; a device that would lose progress either way asks, and
// nothing is uploaded before the player has chosen.
TEST(AccountsThroughTheGame, TwoDevicesOpenedInTurnLoseNoFinishedTask) {
  TempDir dir;
  const std::string serverData = (dir / "server").string();
  ServerProcess server(serverData);
  ASSERT_FALSE(server.url().empty()) << server.Output();
  const std::string shots = (dir / "shots").string();
  fs::create_directories(shots);
  const std::string chooses = "Login: the player chooses which progress to keep";
  const auto check = [](const testkit::ProcessResult& run) { EXPECT_EQ(run.exitCode, 0) << run.output; };

  // Each phone starts once, then is given its finished tasks: the new one 6, the old one 2 of them.
  for (const char* phone : {"new", "old", "third"}) check(Play(dir, phone, server.url(), kToHome));
  SetTasks(dir / "new", Tasks(6));
  SetTasks(dir / "old", Tasks(2));

  // The new phone signs in first; the account had no copy, so its own is uploaded on quit.
  check(Play(dir, "new", server.url(), kToHome + LogInThroughTheScreens()));
  const std::string ana = SaveOf(dir / "new").userID.value_or("");
  ASSERT_EQ(ana.size(), 32u);
  ASSERT_EQ(Count(server.Output(), "PUT /db/" + ana + " 204"), 1u) << server.Output();

  // The old phone, opened later (its save time is the newest), takes the copy further on without
  // asking, and uploads it back unchanged.
  check(Play(dir, "old", server.url(), kToHome + LogInThroughTheScreens()));
  EXPECT_EQ(SaveOf(dir / "old").DoneTasks, Tasks(6));
  EXPECT_EQ(ReadFile(dir / "old" / "lumidell.log").find(chooses), std::string::npos);

  // The new phone restarts: it is asked for the password and keeps its 6 tasks.
  check(Play(dir, "new", server.url(), SignInAgain(dir / "new")));
  EXPECT_EQ(SaveOf(dir / "new").DoneTasks, Tasks(6));

  // A third device, new to the account, with one task more than the copy: the chooser asks.
  // Quitting without an answer uploads nothing.
  SetTasks(dir / "third", Tasks(7));
  const std::size_t putsBefore = Count(server.Output(), "PUT /db/");
  check(Play(dir, "third", server.url(),
             kToHome + LogInThroughTheScreens() + "screenshot " + shots + "/chooser.png\n" + "wait 2\n"));
  EXPECT_NE(ReadFile(dir / "third" / "lumidell.log").find(chooses), std::string::npos);
  EXPECT_EQ(Count(server.Output(), "PUT /db/"), putsBefore) << "nothing before the choice";
  EXPECT_EQ(SaveOf(dir / "third").DoneTasks, Tasks(7));

  // Asked again, it keeps its own progress, which then goes up.
  check(Play(dir, "third", server.url(),
             SignInAgain(dir / "third") + "tapname LocalToggle\n"
                                          "wait 0.5\n"
                                          "tapname continueBtn\n"
                                          "wait 6\n"));
  EXPECT_EQ(SaveOf(dir / "third").DoneTasks, Tasks(7));
  EXPECT_GT(Count(server.Output(), "PUT /db/"), putsBefore);

  // Both phones then take the 7 tasks when they sign in.
  for (const char* phone : {"old", "new"}) {
    check(Play(dir, phone, server.url(), SignInAgain(dir / phone)));
    EXPECT_EQ(SaveOf(dir / phone).DoneTasks, Tasks(7)) << phone;
    EXPECT_EQ(ReadFile(dir / phone / "lumidell.log").find(chooses), std::string::npos) << phone;
  }
}

// A server that answers what no honest one would: the game signs in through its screens, and each
// answer ends as a log-in without a copy, nothing sent that the server slipped in, nothing
// uploaded over the save, and nothing touched outside the data folder.
TEST(AccountsThroughTheGame, AHostileServerGetsNoHeaderInNoCopyTakenAndNoFileOutside) {
  const std::string user(32, 'c');
  const std::string token(64, 'a');
  struct Case {
    const char* what;
    std::string signIn;
    std::string node;
  } cases[] = {
      {"a token with a line break for the header",
       R"({"userId":")" + user + R"(","token":"abc\r\nX-Injected: 1","expiresAt":1})", "null"},
      {"a token of another form", R"({"userId":")" + user + R"(","token":"../../etc","expiresAt":1})", "null"},
      {"another user's copy as the account's",
       R"({"userId":")" + user + R"(","token":")" + token + R"(","expiresAt":1})",
       R"({"ClientID":"dddddddddddddddddddddddddddddddd","DateTime":1.0,"GameData":{"Gold":999999,"DoneTasks":["0_1_1"]}})"},
      {"a copy larger than any save", R"({"userId":")" + user + R"(","token":")" + token + R"(","expiresAt":1})",
       std::string(6 << 20, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directories(dir / "canary");
    testkit::WriteFile(dir / "canary" / "keep", "untouched");
    std::mutex mutex;
    std::vector<std::string> heads;
    testkit::LoopbackServer hostile;
    auto record = [&](const httplib::Request& req) {
      std::lock_guard lock(mutex);
      std::string head = req.method + " " + req.path;
      for (const auto& [name, value] : req.headers) head += "\n" + name + ": " + value;
      heads.push_back(head);
    };
    hostile.server().Post("/auth/signin", [&](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content(c.signIn, "application/json");
    });
    hostile.server().Get(R"(/db/(\w+))", [&](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content(c.node, "application/json");
    });
    hostile.server().Put(R"(/db/(\w+))", [&](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.status = 204;
    });
    hostile.server().Post(".*", [&](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content(R"({"code":0})", "application/json");
    });
    hostile.Start();

    const auto first = Play(dir, "data", hostile.Url(""), kToHome);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const GameData before = SaveOf(dir / "data");
    const auto run = Play(dir, "data", hostile.Url(""), kToHome + LogInThroughTheScreens());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    hostile.Stop();

    const GameData after = SaveOf(dir / "data");
    EXPECT_EQ(after.Gold, before.Gold) << "no copy was taken";
    EXPECT_EQ(after.DoneTasks, before.DoneTasks);
    EXPECT_EQ(after.userID.value_or(""), "") << "the save is linked to no account";
    for (const std::string& head : heads) {
      EXPECT_EQ(head.find("X-Injected"), std::string::npos) << head;
      EXPECT_FALSE(head.starts_with("PUT ")) << "nothing uploaded over the copy: " << head;
      if (head.find("Authorization") != std::string::npos) {
        EXPECT_NE(head.find("Authorization: Bearer " + token), std::string::npos) << head;
      }
    }
    EXPECT_EQ(ReadFile(dir / "canary" / "keep"), "untouched");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "canary"), fs::directory_iterator{}), 1);
  }
}

}  // namespace
}  // namespace lumidell
