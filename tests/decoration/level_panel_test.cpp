// The level panel's bar and claim, and the reward panel's grants.

#include <gtest/gtest.h>

#include "core/app/resource_helper.h"
#include "core/data/item_data_base.h"
#include "decoration/levels/level_panel.h"
#include "platform/base/log.h"
#include "platform/ui/text.h"
#include "tests/decoration/panel_rig.h"

namespace lumidell {
namespace {

using tasktest::KeyValues;
using tasktest::MakeTask;

// `exp` is what it takes to leave `level`, not a running total: with 50 for level 1, a player at
// 80 reaches level 2 with 30 left.
PlayerLevelData Row(int level, int exp, std::vector<KeyValue> rewards) {
  PlayerLevelData row;
  row.Level = level;
  row.Exp = exp;
  row.Rewards = std::move(rewards);
  return row;
}

// A reference that is empty or whose object is gone counts as hidden.
bool Shown(const platform::WeakRef<platform::GameObject>& go) { return go && go->activeSelf(); }

// The bar is 383 wide when full and stops there, while the text keeps the real figure. At 35 of 50
// it is 383 * 35 / 50 = 268.1 wide; at 80 of 50 it stays at 383 but reads "80/50". The claim
// button appears from exactly 50 on.
TEST(LevelPanelTest, BarTextAndClaimButtonFollowTheExperience) {
  struct Case {
    int exp;
    double width;
    std::string text;
    bool claim;
  };
  for (const Case& c :
       {Case{35, 383.0 * 35 / 50, "35/50", false}, Case{50, 383.0, "50/50", true}, Case{80, 383.0, "80/50", true}}) {
    testing::PanelRig rig;
    PanelLevelController& panel = BuildLevelPanel(*rig.canvas);
    // The table, level and experience have to be in place before OnShow, which fills the panel
    // from them.
    rig.data->PlayerLevelDatas = {Row(1, 50, KeyValues({{"20_1_3", "1"}, {"5_1_1", "1"}}))};
    rig.game().Level = 1;
    rig.game().EXP = c.exp;
    panel.OnShow();
    EXPECT_NEAR(panel.imgProgressBar->sizeDelta().x, c.width, 1e-6) << c.exp;
    EXPECT_NEAR(panel.imgProgressBar->sizeDelta().y, 45.6, 1e-9);
    EXPECT_EQ(panel.txtEXP->text(), c.text);
    EXPECT_EQ(Shown(panel.BtnLevelUp), c.claim) << c.exp;
    EXPECT_EQ(panel.Contain->childCount(), 2);
  }
}

TEST(LevelPanelTest, ClaimLevelsUpPaysEachRewardOnceOpensLevelGatedTasksAndSaves) {
  testing::PanelRig rig;
  PanelLevelController& panel = BuildLevelPanel(*rig.canvas);
  // The values of 40 and 3 are there to be ignored: this panel pays coins and gems from the
  // catalogue's tables and gives one item per entry. The last part of an id picks the table entry
  // counting from one, so 20_1_3 pays GoldItem[2] and 35_1_1 pays GemItem[0].
  rig.data->PlayerLevelDatas = {Row(1, 50, KeyValues({{"20_1_3", "40"}, {"35_1_1", "40"}, {"5_1_1", "3"}})),
                                Row(2, 120, {})};
  // Task 0_1_2 needs 0_1_1, which is already done, and level 2, so the level-up is the one thing
  // still holding it back.
  rig.SetTasks({MakeTask("0_1_1", {{"0", "0"}}, {}), MakeTask("0_1_2", {{"1", "0_1_1"}, {"2", "2"}}, {})}, {});
  rig.game().DoneTasks = {"0_1_1"};
  rig.game().Level = 1;
  rig.game().EXP = 80;
  const int gold = rig.game().Gold;
  const int gem = rig.game().Gem;
  panel.OnShow();
  panel.OnBtnLevelUpClick();
  EXPECT_EQ(rig.game().Level, 2);
  EXPECT_EQ(rig.game().EXP, 30) << "the experience left over stays";
  EXPECT_EQ(rig.game().Gold, gold + rig.catalogue->GoldItem[2]) << "the table's amount, not the entry's value";
  EXPECT_EQ(rig.game().Gem, gem + rig.catalogue->GemItem[0]);
  ASSERT_EQ(rig.game().ListItemInQueue.size(), 1u) << "one item whatever the value";
  EXPECT_EQ(rig.game().ListItemInQueue[0]->ID, "5_1_1");
  EXPECT_EQ(rig.hooks.Count("FlyReward"), 3);
  EXPECT_EQ(rig.hooks.calls.front(), "FlyReward 20_1_3 from Reward#0");
  EXPECT_EQ(rig.hooks.Count("SetTextLevel"), 1);
  EXPECT_EQ(rig.game().CurrentTasks, std::vector<std::string>{"0_1_2"}) << "the level-gated task opens";
  EXPECT_FALSE(Shown(panel.BtnLevelUp));

  // A second press (a tutorial's) pays nothing more: 30 of 120 is no level.
  panel.OnBtnLevelUpClick();
  EXPECT_EQ(rig.game().Level, 2);
  EXPECT_EQ(rig.hooks.Count("FlyReward"), 3);

  // A second controller loads the stored data afresh, so values changed only in memory would not
  // pass.
  std::unique_ptr<DataController> reread = rig.tasks.Make();
  reread->LoadLocalData();
  EXPECT_EQ(reread->GetGameData().Level, 2) << "the level-up was saved";
  EXPECT_EQ(reread->GetGameData().EXP, 30);
  EXPECT_EQ(reread->GetGameData().ListItemInQueue.size(), 1u);
}

// The table has a row for level 1 only, so a player at level 2 has no next step: the bar is full,
// no rewards are listed, and a press on the button changes neither level nor experience.
TEST(LevelPanelTest, TheLastConfiguredLevelShowsAsTheHighestWithNoClaim) {
  testing::PanelRig rig;
  PanelLevelController& panel = BuildLevelPanel(*rig.canvas);
  rig.data->PlayerLevelDatas = {Row(1, 50, KeyValues({{"20_1_3", "1"}}))};
  rig.game().Level = 2;
  rig.game().EXP = 999;
  panel.OnShow();
  EXPECT_EQ(panel.txtLevel->text(), "2");
  EXPECT_EQ(panel.txtEXP->text(), PanelLevelController::kMaxLevelText);
  EXPECT_EQ(panel.imgProgressBar->sizeDelta().x, 383.0);
  EXPECT_FALSE(Shown(panel.BtnLevelUp));
  EXPECT_EQ(panel.Contain->childCount(), 0);
  panel.OnBtnLevelUpClick();
  EXPECT_EQ(rig.game().Level, 2);
  EXPECT_EQ(rig.game().EXP, 999);
}

TEST(RewardPanelTest, GrantTableAndRefusedEntries) {
  testing::PanelRig rig;
  RewardPanelController& panel = BuildRewardPanel(*rig.canvas);
  const ResourceHelper& c = *rig.catalogue;
  // A copy, not a reference, so the sums below compare with the state before any grant.
  const GameData before = rig.game();
  // Only 5_1_1 is made known to the game. 5_1_2 stays out so that the second panel below can
  // refuse it.
  auto known = std::make_shared<ItemDataBase>();
  known->ID = "5_1_1";
  rig.data->ItemDataBases.push_back(known);
  platform::LogCapture log;
  // Twelve entries against a limit of ten: the refused ones use up places too, so the last two,
  // "lots" and 5_1_2, are cut off before their own checks. Coins ignore the 999, but gems follow
  // the entry's value here, unlike in the level panel. The item's 7 still gives one item.
  panel.OnShow(KeyValues({{"20_1_3", "999"},
                          {"35_1_1", "50"},
                          {"22_1_2", "1"},
                          {"36_1_1", "1"},
                          {"5_1_1", "7"},
                          {"x_1_1", "1"},
                          {"20_1_99", "1"},
                          {"35_1_2", "0"},
                          {"35_1_2", "-5"},
                          {"35_1_2", "99999999"},
                          {"35_1_2", "lots"},
                          {"5_1_2", "1"}}),
               true);
  EXPECT_EQ(rig.game().Gold, before.Gold + c.GoldItem[2]) << "coins by the table";
  EXPECT_EQ(rig.game().Gem, before.Gem + 50) << "gems by the entry's value";
  EXPECT_EQ(rig.game().Energy, before.Energy + c.EnergyItem[1]);
  EXPECT_EQ(rig.game().EXP, before.EXP + c.ExpItem[0]);
  ASSERT_EQ(rig.game().ListItemInQueue.size(), 1u);
  EXPECT_EQ(rig.game().ListItemInQueue[0]->ID, "5_1_1");
  EXPECT_TRUE(log.ContainsFragment("refused the malformed reward id \"x_1_1\""));
  EXPECT_TRUE(log.ContainsFragment("level 99 is outside its table"));
  for (const char* amount : {"\"0\"", "\"-5\"", "\"99999999\""}) {
    EXPECT_TRUE(log.ContainsFragment(std::string("refused the amount ") + amount)) << amount;
  }
  EXPECT_TRUE(log.ContainsFragment("refused 2 entries beyond the first 10")) << "a list pays ten entries at most";
  EXPECT_EQ(panel.TaskContent->childCount(), 12) << "every entry is shown";

  // An amount that is no number, and an item the game does not know, pay nothing.
  RewardPanelController& again = BuildRewardPanel(*rig.canvas);
  // In a short list these two entries fall within the limit and reach their own checks. The
  // cut-off list could not have logged these refusals.
  again.OnShow(KeyValues({{"35_1_2", "lots"}, {"5_1_2", "1"}}), true);
  EXPECT_TRUE(log.ContainsFragment("refused the amount \"lots\""));
  EXPECT_TRUE(log.ContainsFragment("refused the item \"5_1_2\""));
  EXPECT_EQ(rig.game().ListItemInQueue.size(), 1u);
  EXPECT_EQ(rig.game().Gem, before.Gem + 50);
}

// `immediately` decides when the grant happens, at the showing or at the claim, but not how often.
// With a start of g gems, the first list brings g + 50 in both modes, further claims leave it
// there, and the next showing allows one more grant, to g + 55.
TEST(RewardPanelTest, EachShownListIsGrantedExactlyOnceInBothModes) {
  for (bool immediately : {false, true}) {
    testing::PanelRig rig;
    RewardPanelController& panel = BuildRewardPanel(*rig.canvas);
    const int gem = rig.game().Gem;
    panel.OnShow(KeyValues({{"35_1_1", "50"}}), immediately);
    EXPECT_EQ(rig.game().Gem, gem + (immediately ? 50 : 0)) << immediately;
    EXPECT_TRUE(panel.gameObject().activeSelf());
    panel.OnClaim();
    EXPECT_FALSE(panel.gameObject().activeSelf()) << "the claim closes at once";
    EXPECT_EQ(rig.game().Gem, gem + 50);
    panel.OnClaim();
    // DOClaim is called directly as well, so the guard against a second grant has to hold on both
    // ways in.
    panel.DOClaim();
    EXPECT_EQ(rig.game().Gem, gem + 50) << "never twice";
    panel.OnShow(KeyValues({{"35_1_1", "5"}}), immediately);
    panel.OnClaim();
    EXPECT_EQ(rig.game().Gem, gem + 55) << "a new showing is a new grant";
  }
}

}  // namespace
}  // namespace lumidell
