// The battle pass's rules on a season record: what can be claimed (level, track, VIP, once),
// what a claim pays and saves, the red dot, and what the panel's level display and rows show.

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "tests/events/season_rig.h"

namespace lumidell::eventtest {
namespace {

// A season entered at 2500, its record at `level`.
struct PassRig : SeasonRig {
  // The season is entered through its play button before the level is set, because only entering
  // gives the main data a season record; a season that was merely made refuses claims with
  // NoRecord.
  explicit PassRig(int level = 1) {
    season = Make(2500);
    EXPECT_EQ(season->OnBtnPlaySeasonEventClick(), SeasonButtonAction::EnterSeasonScene);
    Record().Level = level;
  }
  // Dereferences the pointer unchecked, so it may only be used once the season has been entered,
  // as the constructor does.
  GameDataEvent& Record() { return *gameData.CurrentGameSeasonEvent; }
  // Returned by value, so calls in a test share nothing through this object: what one changes
  // reaches the next through the season and its record.
  BattlePassDataController Pass() { return season->BattlePass(); }
  std::unique_ptr<GameSeasonEventDataController> season;
};

// Every case runs on a fresh rig, so no claim or save carries over. The matrix also fixes which
// refusal wins when two apply: row 3 at level 1 with VIP locked answers VIPLocked, not
// LevelNotReached.
TEST(BattlePassTest, TheClaimMatrix) {
  using R = BPClaimRefusal;
  struct Case {
    const char* what;
    int level;
    int row;
    BPType type;
    bool vip;          // VIP track unlocked
    bool claimedFree;  // row already claimed on the free track
    bool claimedVIP;   // ... on the VIP track
    R expected;
  };
  // The last rows lean on the rig's reward table: row 3 has no free reward, row 4 has none on
  // either track, and row 51 does not exist. Their levels are high enough that the level check
  // cannot be what refuses them.
  const Case cases[] = {
      {"free, level reached", 1, 1, BPType::Free, false, false, false, R::None},
      {"free, level not reached", 1, 2, BPType::Free, false, false, false, R::LevelNotReached},
      {"free, already claimed", 2, 1, BPType::Free, true, true, false, R::AlreadyClaimed},
      {"free beside a claimed VIP reward", 1, 1, BPType::Free, true, false, true, R::None},
      {"VIP while locked", 1, 1, BPType::VIP, false, false, false, R::VIPLocked},
      {"VIP while locked, level not reached either", 1, 3, BPType::VIP, false, false, false, R::VIPLocked},
      {"VIP unlocked, level reached", 2, 2, BPType::VIP, true, false, false, R::None},
      {"VIP unlocked, level not reached", 1, 2, BPType::VIP, true, false, false, R::LevelNotReached},
      {"VIP beside a claimed free reward", 1, 1, BPType::VIP, true, true, false, R::None},
      {"VIP, already claimed", 1, 1, BPType::VIP, true, false, true, R::AlreadyClaimed},
      {"a row without a free reward", 3, 3, BPType::Free, true, false, false, R::NoReward},
      {"a row without any reward", 4, 4, BPType::VIP, true, false, false, R::NoReward},
      {"beyond the table", 50, 51, BPType::Free, true, false, false, R::NoSuchRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PassRig rig(c.level);
    BattlePassData& data = *rig.Record().BattlePassData;
    data.IsUnlockVIP = c.vip;
    // The entry's flags go in as row, VIP, free, the reverse of the order in Case. With nothing
    // claimed no entry is made, so the claim itself has to create the first one.
    if (c.claimedFree || c.claimedVIP) data.ClaimedDatas.emplace_back(c.row, c.claimedVIP, c.claimedFree);
    // `data` refers to the live record, so the state before the claim has to be copied here;
    // otherwise the comparisons below would hold the record against itself.
    const BattlePassData before = data;
    const GameData main = rig.gameData;

    const BattlePassClaim claim = rig.Pass().AddClaimBPE(c.row, c.type);

    EXPECT_EQ(claim.refusal, c.expected) << ToString(claim.refusal);
    if (c.expected == R::None) {
      EXPECT_TRUE(rig.Pass().IsClaimedBPE(c.row, c.type));
      // The other track of the row keeps what it had, on the same entry.
      const BPType other = c.type == BPType::Free ? BPType::VIP : BPType::Free;
      EXPECT_EQ(rig.Pass().IsClaimedBPE(c.row, other), other == BPType::Free ? c.claimedFree : c.claimedVIP);
      // Both tracks of a row share one entry. A claim beside an earlier one sets the second flag
      // on that entry instead of appending another.
      EXPECT_EQ(data.ClaimedDatas.size(), 1u);
      ASSERT_EQ(rig.save.saves.size(), 1u);
      EXPECT_FALSE(rig.save.saves[0].upload);
      // The saved count is of claimed tracks, not entries: a first claim gives 1, while a free
      // claim beside a claimed VIP reward gives 2 although the list still has one entry.
      EXPECT_EQ(rig.save.saves[0].claims, before.ClaimedDatas.empty() ? 1u : 2u) << "the save holds the claim";
    } else {
      EXPECT_EQ(data.ClaimedDatas.size(), before.ClaimedDatas.size());
      EXPECT_EQ(rig.gameData.Gold, main.Gold);
      EXPECT_EQ(rig.gameData.Gem, main.Gem);
      EXPECT_EQ(rig.gameData.Energy, main.Energy);
      EXPECT_TRUE(rig.save.saves.empty()) << "a refusal saves nothing";
    }
  }
}

// Each case checks every currency and both queues, expecting zero wherever the reward does not
// belong, so a reward paid to the wrong place fails as surely as one not paid.
TEST(BattlePassTest, AClaimPaysTheAmountItShowsOnceAndSavesItWithTheClaim) {
  struct Case {
    const char* what;
    const char* key;
    const char* value;
    BPRewardKind kind;
  };
  // The amount paid is the value alone, whatever level the key ends in: "36_4_2" with "6" pays 6
  // EXP. Both event EXP ids pay into the season's record.
  const Case cases[] = {
      {"coins", "20_4_3", "50", BPRewardKind::Coins},
      {"gems", "35_4_1", "7", BPRewardKind::Gems},
      {"energy", "22_4_2", "10", BPRewardKind::Energy},
      {"EXP", "36_4_2", "6", BPRewardKind::Exp},
      {"season EXP", "1123_4_1", "4", BPRewardKind::EventExp},
      {"event EXP of the other board's id", "1023_4_2", "3", BPRewardKind::EventExp},
      {"season items, to the season's queue", "1101_1_2", "2", BPRewardKind::SeasonItem},
      {"a home item, to the home board's queue", "3_1_1", "2", BPRewardKind::HomeItem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PassRig rig;
    // Element 0 is the row for level 1, the one claimed below. It has to be replaced before the
    // claim, which reads the reward from these tables.
    rig.season->Tables().BattlePassElementsData[0].Free = KeyValue(c.key, c.value);
    const GameData before = rig.gameData;
    // The season record hangs off a pointer in the main data, so its EXP is noted separately
    // instead of being read back from the copy above.
    const int exp = rig.Record().EXP;

    const BattlePassClaim claim = rig.Pass().AddClaimBPE(1, BPType::Free);
    ASSERT_TRUE(claim.Paid()) << ToString(claim.refusal);
    EXPECT_EQ(claim.kind, c.kind);
    const int amount = std::stoi(c.value);
    EXPECT_EQ(claim.amount, amount);
    EXPECT_EQ(claim.reward.Key, c.key);
    EXPECT_EQ(rig.gameData.Gold - before.Gold, c.kind == BPRewardKind::Coins ? amount : 0);
    EXPECT_EQ(rig.gameData.Gem - before.Gem, c.kind == BPRewardKind::Gems ? amount : 0);
    EXPECT_EQ(rig.gameData.Energy - before.Energy, c.kind == BPRewardKind::Energy ? amount : 0);
    EXPECT_EQ(rig.gameData.EXP - before.EXP, c.kind == BPRewardKind::Exp ? amount : 0);
    EXPECT_EQ(rig.Record().EXP - exp, c.kind == BPRewardKind::EventExp ? amount : 0);
    // A value of 2 puts two separate entries in the queue, and only in the queue of the board the
    // item belongs to.
    EXPECT_EQ(rig.Record().ListItemInQueue.size(), c.kind == BPRewardKind::SeasonItem ? 2u : 0u);
    EXPECT_EQ(rig.gameData.ListItemInQueue.size(), c.kind == BPRewardKind::HomeItem ? 2u : 0u);

    // Pressed again: nothing more.
    EXPECT_EQ(rig.Pass().AddClaimBPE(1, BPType::Free).refusal, BPClaimRefusal::AlreadyClaimed);
    EXPECT_EQ(rig.gameData.Gold - before.Gold, c.kind == BPRewardKind::Coins ? amount : 0);
    // Still one save after the second press: the refused claim neither pays nor writes.
    EXPECT_EQ(rig.save.saves.size(), 1u);
  }
  // The one save holds the claim and its coins together.
  PassRig rig;
  const int gold = rig.gameData.Gold;
  ASSERT_TRUE(rig.Pass().AddClaimBPE(1, BPType::Free).Paid());
  ASSERT_EQ(rig.save.saves.size(), 1u);
  // The gold is the amount held when the save was made. Finding the 50 coins already in it proves
  // the payment comes before the save, so a restart cannot find the claim marked and the coins
  // missing.
  EXPECT_EQ(rig.save.saves[0].gold, gold + 50);
  EXPECT_EQ(rig.save.saves[0].claims, 1u);
}

TEST(BattlePassTest, AnUnreadableRewardIsRefusedAndNothingIsMarked) {
  // In turn: a value that is no number, a zero amount, a key that is no item id, and amounts too
  // large for a home item and for coins. The refusal has to come before the row is marked, or the
  // reward would be used up without being paid.
  for (const KeyValue& reward : {KeyValue("20_4_3", "many"), KeyValue("20_4_3", "0"), KeyValue("coins", "5"),
                                 KeyValue("3_1_1", "1000"), KeyValue("20_4_3", "1000000")}) {
    SCOPED_TRACE(reward.Key.value_or("") + " " + reward.Value.value_or(""));
    PassRig rig;
    rig.season->Tables().BattlePassElementsData[0].Free = reward;
    EXPECT_EQ(rig.Pass().AddClaimBPE(1, BPType::Free).refusal, BPClaimRefusal::UnreadableReward);
    EXPECT_FALSE(rig.Pass().IsClaimedBPE(1, BPType::Free));
    EXPECT_TRUE(rig.save.saves.empty());
  }
}

TEST(BattlePassTest, TheRedDotLightsForAnUnclaimedRewardWithinReach) {
  struct Case {
    const char* what;
    int level;
    bool vip;
    // Each entry reads row, VIP claimed, free claimed, so {1, false, true} means only row 1's free
    // reward is taken.
    std::vector<BattlePassClaimedData> claims;
    bool dot;
  };
  const Case cases[] = {
      {"level 1, nothing claimed", 1, false, {}, true},
      {"level 1, the free reward claimed, VIP locked", 1, false, {{1, false, true}}, false},
      {"level 1, the free reward claimed, VIP open", 1, true, {{1, false, true}}, true},
      {"level 1, both claimed", 1, true, {{1, true, true}}, false},
      {"level 2, row 2's free reward waits", 2, false, {{1, false, true}}, true},
      {"level 3, row 3 has only a VIP reward, locked", 3, false, {{1, false, true}, {2, false, true}}, false},
      {"level 3, row 3's VIP reward, open", 3, true, {{1, true, true}, {2, true, true}}, true},
      {"level 4, everything claimed (row 4 has nothing)",
       4,
       true,
       {{1, true, true}, {2, true, true}, {3, true, false}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PassRig rig(c.level);
    rig.Record().BattlePassData->IsUnlockVIP = c.vip;
    rig.Record().BattlePassData->ClaimedDatas = c.claims;
    EXPECT_EQ(rig.Pass().CheckCanClaimBPE(), c.dot);
    // The dot and the lists of claimable levels must agree: it is lit exactly when at least one
    // track's list is not empty.
    EXPECT_EQ(!rig.Pass().ClaimableLevels(BPType::Free).empty() || !rig.Pass().ClaimableLevels(BPType::VIP).empty(),
              c.dot)
        << "the levels left to claim are what the dot stands for";
  }
  // The dot goes out with the last claim, and VIP rewards light it once unlocked.
  PassRig rig;
  // At level 1 only row 1 is in reach. Its free claim puts the dot out, and unlocking VIP lights
  // it again for the same row's VIP reward.
  ASSERT_TRUE(rig.Pass().AddClaimBPE(1, BPType::Free).Paid());
  EXPECT_FALSE(rig.Pass().CheckCanClaimBPE());
  ASSERT_TRUE(rig.Pass().UnlockVIP().ok());
  EXPECT_TRUE(rig.Pass().CheckCanClaimBPE());
}

TEST(BattlePassTest, TheVIPUnlockIsSavedWithUploadOnce) {
  PassRig rig;
  EXPECT_EQ(rig.Pass().RewardState(1, BPType::VIP), BPRewardState::VIPLocked);
  ASSERT_TRUE(rig.Pass().UnlockVIP().ok());
  ASSERT_TRUE(rig.Pass().UnlockVIP().ok());
  // The second unlock succeeds but changes nothing, so it adds no save. Unlike a reward claim, the
  // unlock asks for an upload.
  ASSERT_EQ(rig.save.saves.size(), 1u);
  EXPECT_TRUE(rig.save.saves[0].upload);
  EXPECT_TRUE(rig.save.saves[0].vip);
  EXPECT_EQ(rig.Pass().RewardState(1, BPType::VIP), BPRewardState::Claimable);

  // This season is made but never entered, so there is no record. Each call has to report that or
  // answer false instead of reaching through the missing record.
  SeasonRig none;
  auto season = none.Make(2500);
  EXPECT_FALSE(season->BattlePass().UnlockVIP().ok()) << "no season record to unlock";
  EXPECT_EQ(season->BattlePass().AddClaimBPE(1, BPType::Free).refusal, BPClaimRefusal::NoRecord);
  EXPECT_FALSE(season->BattlePass().CheckCanClaimBPE());
}

TEST(BattlePassTest, TheLevelDisplay) {
  struct Case {
    const char* what;
    int level;
    int exp;
    const char* txtLevel;
    float bar;
    const char* progress;
    const char* row;
  };
  // Below 50 the label names the next level, from 50 on the level itself. The bar is EXP over the
  // need, capped at 1, while the text keeps the real figures: 30 of 20 shows a full bar and
  // "30/20". The row to scroll to stops at 50.
  const Case cases[] = {
      {"level 1", 1, 5, "2", 0.5F, "5/10", "1"},
      {"EXP over the need fills the bar, no more", 2, 30, "3", 1.0F, "30/20", "2"},
      {"level 49", 49, 25, "50", 0.25F, "25/100", "49"},
      {"level 50", 50, 100, "50", 1.0F, "", "50"},
      {"above 50", 51, 0, "51", 1.0F, "", "50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PassRig rig(c.level);
    rig.Record().EXP = c.exp;
    // Gives level 49 a need of 100, hence 25/100 and a quarter bar. The row is appended at the end
    // of a short table, so it must be found by its level, not its position.
    rig.season->PlayerLevelDatas.push_back(PlayerLevelData{49, 100, {}});
    const BattlePassLevelDisplay shown = rig.Pass().LevelDisplay();
    EXPECT_EQ(shown.txtLevel, c.txtLevel);
    EXPECT_FLOAT_EQ(shown.barFraction, c.bar);
    EXPECT_EQ(shown.txtLevelProgress, c.progress);
    EXPECT_EQ(shown.scrollToRow, c.row);
  }
  // A level table shorter than the pass: an empty bar and a log line, no row read.
  platform::LogCapture log;
  PassRig rig(10);
  // EXP is not zero here, so the empty bar can only come from the missing level row.
  rig.Record().EXP = 7;
  const BattlePassLevelDisplay shown = rig.Pass().LevelDisplay();
  EXPECT_EQ(shown.txtLevel, "11");
  EXPECT_EQ(shown.barFraction, 0.0F);
  EXPECT_EQ(shown.txtLevelProgress, "");
  EXPECT_EQ(shown.scrollToRow, "10");
  EXPECT_TRUE(log.Contains("The season level table has no row for level 10; the pass shows an empty bar"));
}

TEST(BattlePassTest, TheRowsMarks) {
  struct Case {
    int level;
    int row;
    bool line;
    bool grey;
  };
  // The line marks the row equal to the player's level, except at 50, where no line is shown. Rows
  // above the level are grey, so level 49 greys row 50 and level 60 greys nothing.
  const Case cases[] = {{1, 1, true, false},   {3, 2, false, false},   {1, 2, false, true},
                        {49, 50, false, true}, {50, 50, false, false}, {60, 50, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", row " + std::to_string(c.row));
    PassRig rig(c.level);
    // Only the level is filled in: the marks depend on it and the player's level, not on rewards
    // or claims.
    BattlePassElementData row;
    row.BPLevel = c.row;
    const BattlePassRowDisplay shown = rig.Pass().RowDisplay(row);
    EXPECT_EQ(shown.goLine, c.line);
    EXPECT_EQ(shown.greyed, c.grey);
  }
}

TEST(BattlePassTest, DatesComeFromTheSeasonsRowAndCountDownInDaysHoursMinutes) {
  PassRig rig;
  EXPECT_EQ(rig.Pass().StartDate(), 2000);
  EXPECT_EQ(rig.Pass().EndDate(), 3000);
  // 93959 seconds: one day leaves 7559, two hours leave 359, five minutes leave 59, which are
  // dropped, not rounded up.
  EXPECT_EQ(SeasonCountdownText(86400 + 2 * 3600 + 5 * 60 + 59), "1d 2h 5m");
  EXPECT_EQ(SeasonCountdownText(14 * 86400), "14d 0h 0m");
  EXPECT_EQ(SeasonCountdownText(0), "0d 0h 0m");
  // A season already past its end counts as zero time left instead of showing negative parts.
  EXPECT_EQ(SeasonCountdownText(-5), "0d 0h 0m");
}

}  // namespace
}  // namespace lumidell::eventtest
