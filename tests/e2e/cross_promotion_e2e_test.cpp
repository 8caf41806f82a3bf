// Our own campaigns through the real executables: the operator adds one with
// "lumidell-server campaign add", the server serves it on a loopback port, and a game run
// pointed at that server caches the list and every medium in its data folder.

#include <gtest/gtest.h>

#include <csignal>
#include <regex>

#include "platform/json/nrbf.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/campaign_media.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFile;
using testkit::RunProcess;

// Runs the server and game programs as separate processes that meet at a loopback port, each with
// its own data folder under one temporary folder. The first test stores the campaign before the
// server starts, takes the port from the server's output, lets the game download, and compares the
// cached files with the generated media byte for byte. The server's request lines are checked
// after it has stopped. The second test plays the same script without a server and expects no
// cache folder.
TEST(CrossPromotionE2e, ACampaignTheOperatorAddsReachesTheGamesCache) {
  testkit::TempDir dir;
  const std::string picture = testkit::MakePng(320, 180, 0x33aa55);
  const std::string video = testkit::MakeAnimatedWebp(64, 36, {0xdd3322, 0x22aa44}, 500);
  testkit::WriteFile(dir / "wide.png", picture);
  testkit::WriteFile(dir / "wide.webp", video);
  // PNG bytes under a .webp name: a check of the file extension alone would let this one through.
  testkit::WriteFile(dir / "fake.webp", picture);
  const std::string serverData = (dir / "server").string();

  // A medium of the wrong format is refused and nothing is stored.
  auto refused = RunProcess(LUMIDELL_SERVER_EXE, {"--data", serverData, "campaign", "add", "garden",
                                                  "https://example.org/garden", "7=" + (dir / "fake.webp").string()});
  EXPECT_EQ(refused.exitCode, 1) << refused.output;
  auto added =
      RunProcess(LUMIDELL_SERVER_EXE, {"--data", serverData, "campaign", "add", "garden", "https://example.org/garden",
                                       "5=" + (dir / "wide.png").string(), "7=" + (dir / "wide.webp").string()});
  ASSERT_EQ(added.exitCode, 0) << added.output;
  EXPECT_NE(added.output.find("campaign garden stored with 2 medium(s)"), std::string::npos) << added.output;

  // Port 0 lets the system pick a free port, so the number has to be read back from the output.
  testkit::BackgroundProcess server(LUMIDELL_SERVER_EXE, {"--data", serverData, "--port", "0"});
  ASSERT_TRUE(server.WaitForOutput(", data in ", std::chrono::seconds(30))) << server.Output();
  std::smatch match;
  // The match holds iterators into the searched string, so the output stays in a named variable
  // until the port is copied into the URL.
  const std::string output = server.Output();
  ASSERT_TRUE(std::regex_search(output, match, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)")));
  const std::string url = "http://127.0.0.1:" + std::string(match[1]);

  // The cache is read as soon as the game exits, so the script waits for CampaignDownload to be
  // gone before it ends.
  testkit::WriteFile(dir / "run.play", e2e::kToHome + "waitgone CampaignDownload 60\n");
  auto run = RunProcess(LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--play", (dir / "run.play").string(),
                                       "--data-dir", (dir / "data").string(), "--server", url});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const fs::path data = dir / "data";
  // Cached names number the media by their place on the command line, from 1: the picture given
  // first is garden-1, the video garden-2. The 5 and 7 do not appear in them.
  EXPECT_EQ(ReadFile(data / "ads_inhouse" / "garden-1.png"), picture);
  EXPECT_EQ(ReadFile(data / "ads_inhouse" / "garden-2.webp"), video);
  auto list = platform::nrbf::DecodeString(ReadFile(data / "ads_inhouse_data.dat"));
  ASSERT_TRUE(list) << list.message();
  EXPECT_NE(list->find("\"targetUrl\":\"https://example.org/garden\""), std::string::npos) << *list;
  EXPECT_EQ(server.Stop(SIGTERM, std::chrono::seconds(10)), 0);
  // The earlier copy of the output was taken before the game ran, so it is fetched again to find
  // the game's request.
  EXPECT_NE(server.Output().find("GET /api/camp/media/garden/garden-2.webp 200"), std::string::npos);
}

TEST(CrossPromotionE2e, OfflineTheGameHasNoCampaigns) {
  testkit::TempDir dir;
  testkit::WriteFile(dir / "run.play", e2e::kToHome + "waitgone CampaignDownload 60\n");
  auto run = RunProcess(LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--play", (dir / "run.play").string(),
                                       "--data-dir", (dir / "data").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(fs::exists(dir / "data" / "ads_inhouse"));
  EXPECT_EQ(run.output.find("/api/camp/"), std::string::npos) << "nothing is asked for without a server";
}

}  // namespace
}  // namespace lumidell
