// The season event through the executable, with the device clock inside a season and no server
// to answer the time (so the season follows the device's clock, and the toast says so), on a
// save past task "0_4_1": the season button counts down, its first tap shows the intro, Play
// enters the season board; a season task finished raises the season level; a free reward pressed
// twice pays once, a VIP reward opens the VIP panel, the VIP track bought through the test store
// reopens the pass and its reward pays; two weeks on, the next season starts a fresh pass while
// the finished season's rewards are still paid from its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/data/game_data.h"
#include "tests/e2e/event_save.h"
#include "tests/e2e/play_kit.h"

namespace lumidell::e2e {
namespace {

namespace fs = std::filesystem;
using testkit::ReadFile;

// Inside the season of 8 to 22 March 2027 (UTC); the next one starts on the 22nd.
constexpr const char* kInsideASeason = "2027-03-10T10:00:00";
constexpr std::int64_t kNextSeasonStart = 1805673600;  // 2027-03-22 00:00 UTC
// A loopback port nothing listens on: the server time cannot be had.
constexpr const char* kNoServer = "http://127.0.0.1:9";

testkit::ProcessResult PlayInSeason(const testkit::TempDir& dir, const std::string& name, const std::string& script) {
  testkit::WriteFile(dir / name, script);
  return testkit::RunProcess(
      LUMIDELL_EXE, {"--headless", "--tutorials", "done", "--start-time", kInsideASeason, "--server", kNoServer,
                     "--play", (dir / name).string(), "--data-dir", (dir / "data").string()});
}

constexpr Rgb kRibbon{0xF0, 0x82, 0x6E};   // the season button
constexpr Rgb kPaper{0xFF, 0xF7, 0xEA};    // a panel's card
constexpr Rgb kVipFace{0xF4, 0xD2, 0x7A};  // a VIP reward
constexpr Rgb kPrimary{0x74, 0xC0, 0x5F};  // a green button
constexpr Rgb kDark{0x4D, 0x30, 0x21};     // the countdown pills

#define ASSERT_PLAYED(run)                            \
  do {                                                \
    const testkit::ProcessResult played_ = (run);     \
    ASSERT_EQ(played_.exitCode, 0) << played_.output; \
  } while (false)

TEST(SeasonFlow, IntroBoardTaskClaimsVipAndTheNextSeason) {
  testkit::TempDir dir;
  const fs::path data = dir / "data";
  // LUMIDELL_SHOT_DIR keeps the pictures.
  const char* keep = std::getenv("LUMIDELL_SHOT_DIR");
  const fs::path shots = keep && *keep ? fs::path(keep) : dir / "shots";
  fs::create_directories(shots);
  auto shot = [&](const char* name) { return (shots / name).string(); };

  ASSERT_PLAYED(PlayInSeason(dir, "first.play", kToHome));
  {
    GameData record = ReadSave(data);
    OpenTheSeason(record);
    WriteSave(data, record);
  }

  // The button counts down to the season's end; the first tap shows the intro, whose Play
  // enters the season board at level 1.
  const testkit::ProcessResult entered = PlayInSeason(dir, "enter.play",
                                                      kToHome +
                                                          "wait 1\n"
                                                          "screenshot " +
                                                          shot("home.png") +
                                                          "\n"
                                                          "tapname goBtnEventSS\nwait 1\n"
                                                          "expect scene GamePlay\n"
                                                          "screenshot " +
                                                          shot("intro.png") +
                                                          "\n"
                                                          "tapname BtnPlay\nwait 6\n"
                                                          "expect scene GamePlaySeasonEvent100\n"
                                                          "screenshot " +
                                                          shot("board.png") +
                                                          "\n"
                                                          "tapname goBtnBack\nwait 6\n"
                                                          "expect scene GamePlay\n");
  ASSERT_EQ(entered.exitCode, 0) << entered.output;
  EXPECT_NE(entered.output.find("Notice: You need Internet to play Season Event"), std::string::npos)
      << "the toast without the server's time";
  EXPECT_GT(Share(shots / "home.png", kRibbon, 915, 1420, 1045, 1545), 0.15) << "the season button";
  EXPECT_GT(Share(shots / "home.png", kDark, 890, 1398, 1070, 1422), 0.4) << "its countdown's pill";
  EXPECT_GT(Share(shots / "intro.png", kPaper, 200, 700, 880, 1200), 0.4) << "the intro's card";
  EXPECT_GT(Share(shots / "intro.png", kPrimary, 360, 620, 470, 670), 0.3) << "the intro's Play";
  EXPECT_NE(ReadFile(data / "prefs.json").find("\"is_played_ssevent\": 1"), std::string::npos);
  GameData first = ReadSave(data);
  ASSERT_TRUE(first.CurrentGameSeasonEvent);
  EXPECT_EQ(first.CurrentGameSeasonEvent->EventID, 100);
  EXPECT_EQ(first.CurrentGameSeasonEvent->Level, 1);
  ASSERT_FALSE(first.CurrentGameSeasonEvent->IIDOnBoard.empty());
  const std::int64_t season = first.CurrentGameSeasonEvent->SeasonTimeStampUTCStart;

  // The first season task's bread roll on the board and the season's EXP one short of level 2.
  {
    auto& board = first.CurrentGameSeasonEvent->IIDOnBoard;
    std::erase_if(board, [](const ItemRef& item) { return item->Point && item->Point->X == 3 && item->Point->Y == 4; });
    auto made = std::make_shared<IngameItemData>();
    made->ID = "1109_1_1";
    made->Point = std::make_shared<Point>(3, 4);
    made->InstanceID = "0123456789abcdef0123456789abcdef";
    board.push_back(made);
    first.CurrentGameSeasonEvent->EXP = 4;
    WriteSave(data, first);
  }
  const int gold = first.Gold;
  const int gems = first.Gem;
  // Later taps enter at once; the task raises the season level; level 1's free reward pays once
  // however often it is pressed; its VIP reward opens the VIP panel until the track is bought.
  ASSERT_PLAYED(PlayInSeason(dir, "pass.play",
                             kToHome +
                                 "tapname goBtnEventSS\nwait 6\n"
                                 "expect scene GamePlaySeasonEvent100\n"
                                 "expect cell 3 4 1109_1_1\n"
                                 "tapname BtnTaskEvent\nwait 1\n"
                                 "tapname BtnFinish\nwait 4\n"
                                 "expect cell 3 4 empty\n"
                                 "key escape\nwait 1\n"
                                 "tapname BattlePassButton\nwait 2\n"
                                 "screenshot " +
                                 shot("pass.png") +
                                 "\n"
                                 "tapname goFree1\nwait 1\n"
                                 "tapname goFree1\nwait 2\n"
                                 "expect gold " +
                                 std::to_string(gold + 50) +
                                 "\n"
                                 "tapname goVIP1\nwait 1\n"
                                 "screenshot " +
                                 shot("vip.png") +
                                 "\n"
                                 "tapname BtnBuyVIP\nwait 1\n"
                                 "tapname BtnTestStoreApprove\nwait 2\n"
                                 "screenshot " +
                                 shot("unlocked.png") +
                                 "\n"
                                 "tapname goVIP1\nwait 2\n"
                                 "tapname goVIP1\nwait 2\n"
                                 "expect gem " +
                                 std::to_string(gems + 10) +
                                 "\n"
                                 "expect gold " +
                                 std::to_string(gold + 50) +
                                 "\n"
                                 "tapname Close\nwait 1\n"
                                 "tapname goBtnBack\nwait 6\n"
                                 "expect scene GamePlay\n"));
  EXPECT_GT(Share(shots / "pass.png", kVipFace, 150, 1000, 300, 1200), 0.2) << "level 1's VIP reward";
  EXPECT_GT(Share(shots / "vip.png", kPrimary, 400, 600, 680, 660), 0.3) << "the VIP panel's buy button";
  EXPECT_LT(Share(shots / "unlocked.png", kPrimary, 400, 600, 680, 660), 0.1) << "the pass is back";
  const GameData paid = ReadSave(data);
  ASSERT_TRUE(paid.CurrentGameSeasonEvent);
  const GameDataEvent& record = *paid.CurrentGameSeasonEvent;
  EXPECT_EQ(record.Level, 2) << "the task's season EXP raised the level";
  EXPECT_NE(std::find(record.DoneTasks.begin(), record.DoneTasks.end(), "2_1_1"), record.DoneTasks.end());
  ASSERT_TRUE(record.BattlePassData);
  EXPECT_TRUE(record.BattlePassData->IsUnlockVIP);
  ASSERT_EQ(record.BattlePassData->ClaimedDatas.size(), 1U);
  EXPECT_EQ(record.BattlePassData->ClaimedDatas[0].BPLevel, 1);
  EXPECT_TRUE(record.BattlePassData->ClaimedDatas[0].IsClaimedFree);
  EXPECT_TRUE(record.BattlePassData->ClaimedDatas[0].IsClaimedVIP);
  EXPECT_EQ(paid.Gold, gold + 50);
  EXPECT_EQ(paid.Gem, gems + 10);
  EXPECT_FLOAT_EQ(paid.user_iap_value, first.user_iap_value + 4.99F);
  ASSERT_TRUE(paid.IAPData);
  EXPECT_EQ(paid.IAPData->GrantedPurchases.size(), 1U) << "one approval, granted once";
  EXPECT_EQ(ReadFile(data / "test_store.json").find("season_pass_vip"), std::string::npos) << "consumed";

  // Two weeks on, the next season: a fresh record and pass; the finished one is kept aside, and
  // its level 2 VIP reward (reached and unlocked then) is still paid from its own pass.
  ASSERT_PLAYED(PlayInSeason(dir, "next.play",
                             kToHome +
                                 "advance 14d\nwait 2\n"
                                 "tapname goBtnEventSS\nwait 6\n"
                                 "expect scene GamePlaySeasonEvent100\n"
                                 "tapname BattlePassButton\nwait 2\n"
                                 "screenshot " +
                                 shot("fresh.png") +
                                 "\n"
                                 "tapname BtnLastSeason\nwait 2\n"
                                 "screenshot " +
                                 shot("last.png") +
                                 "\n"
                                 "tapname goVIP2\nwait 2\n"
                                 "expect gold " +
                                 std::to_string(gold + 50 + 150) +
                                 "\n"
                                 "tapname Close\nwait 1\n"
                                 "tapname goBtnBack\nwait 6\n"));
  const GameData next = ReadSave(data);
  ASSERT_TRUE(next.CurrentGameSeasonEvent);
  EXPECT_EQ(next.CurrentGameSeasonEvent->SeasonTimeStampUTCStart, kNextSeasonStart);
  EXPECT_NE(next.CurrentGameSeasonEvent->SeasonTimeStampUTCStart, season);
  EXPECT_EQ(next.CurrentGameSeasonEvent->Level, 1);
  ASSERT_TRUE(next.CurrentGameSeasonEvent->BattlePassData);
  EXPECT_FALSE(next.CurrentGameSeasonEvent->BattlePassData->IsUnlockVIP);
  EXPECT_TRUE(next.CurrentGameSeasonEvent->BattlePassData->ClaimedDatas.empty());
  ASSERT_TRUE(next.LastGameSeasonEvent);
  EXPECT_EQ(next.LastGameSeasonEvent->SeasonTimeStampUTCStart, season);
  ASSERT_TRUE(next.LastGameSeasonEvent->BattlePassData);
  const auto& claimed = next.LastGameSeasonEvent->BattlePassData->ClaimedDatas;
  ASSERT_EQ(claimed.size(), 2U);
  EXPECT_EQ(claimed[1].BPLevel, 2);
  EXPECT_TRUE(claimed[1].IsClaimedVIP);
  EXPECT_FALSE(claimed[1].IsClaimedFree);
  EXPECT_EQ(next.Gold, gold + 50 + 150);
}

}  // namespace
}  // namespace lumidell::e2e
