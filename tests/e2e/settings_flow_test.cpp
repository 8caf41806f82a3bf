// The settings through the real executables: lumidell-server on a loopback port holds a gift
// code, and lumidell is played by a script through its own screens. The settings open from the
// home screen, the music goes off (stored, and the music source stops), every room is downloaded
// (the desktop's rooms come from the shipped folder), a gift code typed into
// the panel the settings open is granted once although the redeem button is pressed twice, and
// the player logs in from the settings (the login reward follows that log-in, once), logs out
// through the confirmation and logs in again.

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "tests/e2e/play_kit.h"
#include "tests/e2e/server_process.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFile;
using testkit::RunProcess;
using testkit::TempDir;

using e2e::ServerProcess;

// The name and password dialog the log-in asks with, and the wait for the log-in to end.
std::string LogIn() {
  return "tapname btnLogin\n"
         "wait 1\n"
         "typein loginNameInput ana\n"
         "typein loginPasswordInput Correct Horse 42\n"
         "tapname loginConfirmBtn\n"
         "wait 0.5\n"
         "waitgone LoadingOverlay 600\n"
         "wait 2\n";
}

TEST(SettingsThroughTheGame, MusicGiftCodeAndAccountFromTheSettings) {
  TempDir dir;
  const std::string serverData = (dir / "server").string();
  const auto added =
      RunProcess(LUMIDELL_SERVER_EXE, {"--data", serverData, "gift-code", "add", "SETTINGS", "35_4_1=20"});
  ASSERT_EQ(added.exitCode, 0) << added.output;
  ServerProcess server(serverData);
  ASSERT_FALSE(server.url().empty()) << server.Output();

  const fs::path script = dir / "settings.play";
  testkit::WriteFile(script, e2e::kToHome +
                                 "wait 2\n"
                                 "expect music playing\n"
                                 "expect gem 100\n"
                                 "tapname btnSetting\n"
                                 "wait 1\n"
                                 "tapname btnMusic\n"
                                 "wait 0.5\n"
                                 "expect music stopped\n"
                                 // Download all: the settings close for the download's panel,
                                 // which goes through every room of the versions text and
                                 // closes when they are all fetched.
                                 "tapname btnDownloadAll\n"
                                 "wait 0.5\n"
                                 "waitgone DownloadAll 120\n"
                                 "wait 1\n"
                                 "tapname btnSetting\n"
                                 "wait 1\n"
                                 // The gift code: typed, redeemed with a double press; the
                                 // settings close and the reward panel shows the gems once.
                                 "tapname btnGiftCode\n"
                                 "wait 1\n"
                                 "typein giftCodeInput SETTINGS\n"
                                 "tapname btnReward\n"
                                 "tapname btnReward\n"
                                 "waitgone GiftCodePanel 60\n"
                                 "wait 1\n"
                                 "expect gem 120\n"
                                 "tapname btnClaim\n"
                                 "wait 2\n"
                                 "expect gem 120\n"
                                 "expect music stopped\n"
                                 // The account: log in, out through the confirmation, in again.
                                 "tapname btnSetting\n"
                                 "wait 1\n" +
                                 LogIn() +
                                 // The home is loaded again with the account, and the login
                                 // reward waits on it.
                                 "wait 4\n"
                                 "tapname btnClaim\n"
                                 "wait 1\n"
                                 "expect gem 170\n"
                                 "tapname btnSetting\n"
                                 "wait 1\n"
                                 "tapname btnLogOut\n"
                                 "wait 1\n"
                                 "tapname btnConfirmLogOut\n"
                                 "wait 1\n" +
                                 LogIn() + "wait 2\nexpect gem 170\n");
  const auto played = RunProcess(LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--play", script.string(),
                                                "--data-dir", (dir / "data").string(), "--server", server.url()});
  ASSERT_EQ(played.exitCode, 0) << played.output;

  const std::string prefs = ReadFile(dir / "data" / "prefs.json");
  EXPECT_TRUE(std::regex_search(prefs, std::regex("\"music_audio\": *0"))) << prefs;
  EXPECT_TRUE(std::regex_search(prefs, std::regex("\"LOGIN_TYPE\": *1"))) << "logged in again: " << prefs;
  EXPECT_TRUE(std::regex_search(prefs, std::regex("\"IgnoreRedownLoad\": *1"))) << "every room downloaded: " << prefs;
  GameData record;
  ASSERT_TRUE(SaveFile::Decode(ReadFile(dir / "data" / "data.dat"), record).ok());
  EXPECT_EQ(record.Gem, 170) << "the code's 20 gems and the login reward's 50, each once";
  EXPECT_EQ(record.userID.value_or("").size(), 32u) << "the save is linked to the account";
  const std::string output = server.Output();
  const auto count = [&output](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = output.find(what); at != std::string::npos; at = output.find(what, at + 1)) ++n;
    return n;
  };
  // The second press asks again only when the first answer has not come back within a frame,
  // which depends on the machine; whichever way, one answer is granted (the gems above).
  const std::size_t asked = count("POST /api/giftcodev2/check 200");
  EXPECT_TRUE(asked == 1u || asked == 2u) << "asked " << asked << " times: " << output;
  EXPECT_EQ(count("POST /auth/signin 200"), 2u) << output;
  EXPECT_EQ(count("POST /auth/signout 204"), 1u) << output;

  // The music stays off in the next run.
  const fs::path again = dir / "again.play";
  // A player logged in starts on the home screen.
  testkit::WriteFile(again, "wait 10\nexpect scene GamePlay\nexpect music stopped\n");
  const auto second = RunProcess(LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--play", again.string(),
                                                "--data-dir", (dir / "data").string(), "--server", server.url()});
  EXPECT_EQ(second.exitCode, 0) << second.output;
}

}  // namespace
}  // namespace lumidell
