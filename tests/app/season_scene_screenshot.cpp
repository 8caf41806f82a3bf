// The season's screens through the game's own start-up, drawn by the software renderer: the home
// screen's season button with its countdown and the intro pop-up of its first tap, the season
// board, the season pass at level 1 and at level 50, and the VIP panel. Set LUMIDELL_SHOT_DIR to
// keep the pictures.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/data/data_controller.h"
#include "core/ui/theme.h"
#include "events/battle_pass/battle_pass_panels.h"
#include "events/board/gameplay_event_controller.h"
#include "events/event_data/event_data_manager.h"
#include "events/home/home_season.h"
#include "platform/engine/game_object.h"
#include "platform/engine/geometry.h"
#include "platform/engine/world.h"
#include "platform/render/color.h"
#include "platform/render/pixel_image.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/text.h"
#include "shell/home/ui_controller.h"
#include "shell/panels/panel_infomation_controller.h"
#include "tests/testkit/game_scene_rig.h"

namespace lumidell {
namespace {

using platform::Color;
using platform::GameObject;

// Flat fills that the tests look for in the pictures: Share gives the part of an object's area
// drawn in a colour, so a fill that changes in the panels or the season's scene has to change here
// too.
constexpr Color kVipFace = Color::FromRgb(0xF4D27A);
constexpr Color kFreeFace = Color::FromRgb(0xCFE8C3);
constexpr Color kSeasonSky = Color::FromRgb(0xF3E3BD);

// Each test starts on the home screen with the season unlocked. The helpers then go on by calling
// the game's own handlers and running the loop, because scenes and panels need some time before
// they can be read or drawn.
class SeasonScreensTest : public testkit::GameSceneRig {
 protected:
  void SetUp() override {
    GameSceneRig::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function only, so it is
    // checked here before the world is used.
    if (IsSkipped() || HasFatalFailure()) return;
    DataController* data = DataController::Instance(world);
    ASSERT_NE(data, nullptr);
    // The task goes into the save before the home screen loads, so the season button is already
    // open when the screen first appears. Without it the locked twin would show instead.
    data->GetGameData().DoneTasks.push_back("0_4_1");
    LoadHome();
  }

  GameSeasonEventDataController& Season() { return EventDataManager::Instance(world)->SeasonEvent(); }
  // A failed ASSERT in here leaves only this helper, not the test that called it, so callers still
  // check the pointers they fetch afterwards.
  void EnterSeason() {
    events::EnterSeasonScene(world);
    loop.RunFor(3.0);
    ASSERT_EQ(ActiveScene(), "GamePlaySeasonEvent100");
  }
  // Needs the season scene, since the pass button belongs to its display. ASSERT cannot be used in
  // a function that returns a value, so a missing button is reported with EXPECT and null goes
  // back for the caller to assert on.
  BattlePassPanelController* OpenPass() {
    BattlePassController* button = Find<BattlePassController>();
    EXPECT_NE(button, nullptr) << "the season display has the pass button";
    if (!button) return nullptr;
    button->OnClickBPBtn();
    loop.RunFor(3.0);  // built, measured and slid to the level
    return button->Panel();
  }
};

TEST_F(SeasonScreensTest, TheHomeSeasonButtonCountsDownAndItsFirstTapShowsTheIntro) {
  shell::UIController* home = Find<shell::UIController>();
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(Season().SeasonOpen()) << "the schedule covers the present";
  GameObject* button = home->goBtnEventSS.get();
  ASSERT_TRUE(button && button->activeInHierarchy());
  EXPECT_FALSE(home->goBtnEventSSDisable->activeInHierarchy());
  // Eleven days from 6 May 10:00 reach 17 May 10:00, and fourteen hours more reach midnight, which
  // gives the text expected below. The sale's countdown must show the same string.
  const std::string left = home->txtCountDownEndSSEvent->text();
  // The game's clock, the device's and the server of this machine agree: the season of the
  // rig's 2026-05-06 10:00 runs to 2026-05-18 00:00.
  EXPECT_EQ(left, "11d 14h 0m");
  EXPECT_EQ(home->txtCountDownSaleEvent->text(), left);
  const platform::PixelImage shot = Shoot("season_home.png");
  EXPECT_GT(Share(shot, *button, theme::colors::kRibbon), 0.2) << "the season button";
  // The text's parent is measured, not the text itself: a plain pill holds very few colours, and
  // drawn glyphs with their soft edges raise the count above three.
  GameObject* pill = home->txtCountDownEndSSEvent->gameObject().parent();
  ASSERT_NE(pill, nullptr);
  EXPECT_GT(Colours(shot, pill->WorldRect()), 3u) << "the countdown's text on its pill";

  events::HomeSeasonButton* season = Find<events::HomeSeasonButton>();
  ASSERT_NE(season, nullptr);
  // The handler is called directly, without a pointer event. The first call must open the intro
  // and leave the scene alone, which is why GamePlay is still expected afterwards.
  season->OnBtnPlayHalloween();
  loop.RunFor(1.0);
  ASSERT_NE(season->Intro(), nullptr) << "the first tap shows the intro";
  EXPECT_EQ(ActiveScene(), "GamePlay");
  const platform::PixelImage intro = Shoot("season_intro.png");
  GameObject* play = season->Intro()->gameObject().Find("Card/Content/goStart/BtnPlay");
  ASSERT_NE(play, nullptr);
  EXPECT_GT(Share(intro, *play, theme::colors::kPrimary), 0.3) << "the intro's Play";
  GameObject* card = season->Intro()->gameObject().Find("Card");
  ASSERT_NE(card, nullptr);
  EXPECT_GT(Share(intro, *card, theme::colors::kPaper), 0.3) << "the intro's card";
}

// Before task "0_4_1" the locked twin stands in the season button's place and explains what
// unlocks the season; no intro, no entry.
TEST_F(SeasonScreensTest, BeforeItsTaskTheSeasonIsLockedAndExplained) {
  // A reference into the live save, so the erase undoes what SetUp added and the game sees the
  // change.
  auto& done = DataController::Instance(world)->GetGameData().DoneTasks;
  std::erase(done, "0_4_1");
  shell::UIController* home = Find<shell::UIController>();
  events::HomeSeasonButton* season = Find<events::HomeSeasonButton>();
  ASSERT_TRUE(home && season);
  // The home screen was loaded while the task was done. Running the countdown again makes it
  // choose between the open button and its locked twin from the changed save.
  season->CountDownEndSSEvent();
  loop.RunFor(0.5);
  EXPECT_FALSE(home->goBtnEventSS->activeInHierarchy());
  ASSERT_TRUE(home->goBtnEventSSDisable->activeInHierarchy());
  EXPECT_FALSE(home->goSSESaleBtn->activeInHierarchy());
  season->OnBtnPlayHalloween();
  loop.RunFor(1.0);
  EXPECT_EQ(season->Intro(), nullptr);
  EXPECT_EQ(ActiveScene(), "GamePlay");
  shell::PanelInfomationController* information = home->panelInformation.get();
  ASSERT_TRUE(information && information->gameObject().activeInHierarchy());
  EXPECT_EQ(information->txtDes->text(), "Keep decorating Maple Cottage to unlock events!");
  // A press on the locked season must not leave the played mark behind in the preferences.
  EXPECT_FALSE(preferences.HasKey("is_played_ssevent"));
}

// One test covers both ends of the pass: it opens the panel at level 1, closes it, raises the
// level in the save and opens it again.
TEST_F(SeasonScreensTest, TheSeasonBoardAndItsPassAtLevelOneAndFifty) {
  EnterSeason();
  const GameDataEvent* record = DataController::Instance(world)->GetGameData().CurrentGameSeasonEvent.get();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Level, 1);
  const platform::PixelImage board = Shoot("season_board.png");
  // An empty board of flat cells would give far fewer colours than item pictures do, so the count
  // tells the two apart.
  EXPECT_GT(Colours(board, {80.0, 240.0, 920.0, 1320.0}), 200u) << "the board shows its items";
  GameObject* sky = world.FindActiveObject("Background");
  ASSERT_NE(sky, nullptr);
  EXPECT_GT(Share(board, *sky, kSeasonSky), 0.05) << "the season's own sky";

  BattlePassPanelController* pass = OpenPass();
  ASSERT_NE(pass, nullptr);
  ASSERT_NE(pass->Row(50), nullptr) << "fifty levels";
  // The label shows the next level, so level 1 reads "2". At level 50 there is no next one: the
  // label stays at "50" and the progress text is empty.
  EXPECT_EQ(pass->txtLevel->text(), "2") << "the level being worked toward";
  const platform::PixelImage first = Shoot("season_pass_1.png");
  BattlePassElementController* one = pass->Row(1);
  ASSERT_NE(one, nullptr);
  EXPECT_GT(Share(first, one->goFree->gameObject(), kFreeFace), 0.2) << "level 1's free reward";
  EXPECT_GT(Share(first, one->goVIP->gameObject(), kVipFace), 0.2) << "level 1's VIP reward";
  EXPECT_TRUE(one->goLine->activeSelf()) << "the current level is marked";
  EXPECT_TRUE(one->goVIPLock->activeSelf()) << "the VIP track is locked";
  EXPECT_TRUE(pass->goBuyBtn->activeInHierarchy());
  EXPECT_GT(Share(first, *pass->goBuyBtn, theme::colors::kSecondary), 0.2) << "the VIP button";
  // The panel is closed before the level changes, so the next OpenPass shows it afresh for level
  // 50. Rows fetched from the first opening are not used after this.
  pass->OnHide();
  loop.RunFor(1.0);

  // Written through the controller because `record` above points to const.
  DataController::Instance(world)->GetGameData().CurrentGameSeasonEvent->Level = 50;
  pass = OpenPass();
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->txtLevel->text(), "50");
  EXPECT_EQ(pass->txtLevelProgress->text(), "");
  const platform::PixelImage top = Shoot("season_pass_50.png");
  EXPECT_GT(Share(top, *pass->imgProgressLevel, theme::colors::kPrimary), 0.6) << "the full bar";
  BattlePassElementController* last = pass->Row(50);
  ASSERT_NE(last, nullptr);
  EXPECT_FALSE(last->goLine->activeSelf()) << "row 50 is never marked";
  EXPECT_TRUE(last->goLevelLight->activeSelf());
  GameObject* view = pass->gameObject().Find("Card/Content/PassView");
  ASSERT_NE(view, nullptr);
  // The two checks together ask for a horizontal overlap: the row's right edge lies past the
  // view's left edge, and its left edge before the view's right edge. A row that is only partly in
  // view passes.
  const platform::Rect shown = view->WorldRect();
  const platform::Rect row = last->gameObject().WorldRect();
  EXPECT_GT(row.x + row.width, shown.x) << "the scroller slid to the last level";
  EXPECT_LT(row.x, shown.x + shown.width);
}

// A free reward of season EXP that raises the level opens the next level's rewards in the panel
// at once: the next row is claimable without closing the pass.
TEST_F(SeasonScreensTest, SeasonExpClaimedInThePassOpensTheLevelItReaches) {
  EnterSeason();
  GameDataEvent* record = DataController::Instance(world)->GetGameData().CurrentGameSeasonEvent.get();
  ASSERT_NE(record, nullptr);
  // Level 2, two EXP short of level 3; level 2's free reward pays five season EXP.
  record->Level = 2;
  // Set before the pass opens, so the panel is built from these values. Level 2 needs 5 + 2 = 7
  // EXP here, and the claim brings 5 + 5 = 10, enough for level 3.
  record->EXP = 5;
  BattlePassPanelController* pass = OpenPass();
  ASSERT_NE(pass, nullptr);
  // Both rows are fetched once and read again after the claim, so the panel has to refresh the
  // rows it has. Rebuilding them would leave these pointers dangling.
  BattlePassElementController* two = pass->Row(2);
  BattlePassElementController* three = pass->Row(3);
  ASSERT_TRUE(two && three);
  // The starting state matters: without it, the later check could pass on a row that had been open
  // all along.
  EXPECT_FALSE(three->goFree->interactable()) << "level 3 is not reached yet";
  // The argument 0 claims the free reward; the tick checked at the end is the free one as well.
  two->OnClickClaim(0);
  loop.RunFor(2.0);
  EXPECT_EQ(record->Level, 3);
  EXPECT_TRUE(three->goFree->interactable()) << "level 3's free reward can be pressed";
  EXPECT_EQ(pass->txtLevel->text(), "4") << "the level display follows";
  const platform::PixelImage shot = Shoot("season_pass_exp.png");
  EXPECT_GT(Share(shot, three->goFree->gameObject(), kFreeFace), 0.2) << "level 3's free reward shows open";
  three->OnClickClaim(0);
  loop.RunFor(1.0);
  EXPECT_TRUE(three->goFreeTick->activeSelf()) << "and its claim pays";
}

// The pass button joins the display's row without covering the board's queue button at its left
// end: a press there reaches the queue, and no two of the row's buttons overlap.
TEST_F(SeasonScreensTest, TheDisplaysRowLeavesTheQueueReachable) {
  EnterSeason();
  GameplayEventController* board = GameplayEventController::Instance(world);
  ASSERT_NE(board, nullptr);
  GameObject* queue = board->tfInQueue.get();
  ASSERT_NE(queue, nullptr);
  std::vector<const GameObject*> row{queue};
  // Looked up among active objects, so a button that is hidden or renamed fails here by name
  // before its rectangle is compared.
  for (const char* name : {"BattlePassButton", "goBtnBack", "BtnTaskEvent", "goBtnShops", "BtnLevelEvent"}) {
    const GameObject* button = world.FindActiveObject(name);
    ASSERT_NE(button, nullptr) << name;
    row.push_back(button);
  }
  // Starting j at i + 1 compares each pair once and never a button with itself: six buttons make
  // fifteen pairs.
  for (std::size_t i = 0; i < row.size(); ++i) {
    for (std::size_t j = i + 1; j < row.size(); ++j) {
      const platform::Rect a = row[i]->WorldRect();
      const platform::Rect b = row[j]->WorldRect();
      // Two rectangles are apart when one ends before the other begins on either axis. Touching
      // edges count as apart: a button from x 0 to 100 and one starting at 100 do not overlap.
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << row[i]->name() << " overlaps " << row[j]->name();
    }
  }
  // The rectangles above cover only the buttons' own objects, while a child may reach beyond its
  // parent. The raycast asks what a press at the queue's centre would meet, after turning the
  // canvas point into a screen point.
  for (const platform::RaycastResult& hit : events.RaycastAll(input.CanvasToScreen(queue->WorldRect().centre()))) {
    // A hit may be a picture or text inside the button, so its parents are searched for the name
    // too.
    for (const GameObject* go = hit.gameObject.get(); go; go = go->parent()) {
      EXPECT_NE(go->name(), "BattlePassButton") << "the pass button lies over the queue";
    }
  }
  const platform::PixelImage shot = Shoot("season_row.png");
  EXPECT_GT(Share(shot, *world.FindActiveObject("BattlePassButton"), theme::colors::kSecondary), 0.3)
      << "the pass button";
}

// The VIP panel is reached from the open pass, as in play, and replaces it. After the buy click
// `pass` is not used again; the new panel is read from the pass button's controller.
TEST_F(SeasonScreensTest, TheVipPanelOffersTheTrackForItsPrice) {
  EnterSeason();
  BattlePassPanelController* pass = OpenPass();
  ASSERT_NE(pass, nullptr);
  pass->OnClickBuyBP();
  loop.RunFor(1.0);
  BattlePassController* button = Find<BattlePassController>();
  ASSERT_TRUE(button && button->BuyPanel());
  EXPECT_EQ(button->Panel(), nullptr) << "the VIP panel takes the pass panel's place";
  EXPECT_EQ(button->BuyPanel()->txtPrice->text(), "$4.99");
  const platform::PixelImage shot = Shoot("season_vip.png");
  // These paths start at the panel's root, so moving or renaming a node under Card/Content breaks
  // the lookup, and the ASSERT stops the test before a null is measured.
  GameObject* buy = button->BuyPanel()->gameObject().Find("Card/Content/BtnBuyVIP");
  GameObject* crown = button->BuyPanel()->gameObject().Find("Card/Content/Picture");
  ASSERT_TRUE(buy && crown);
  EXPECT_GT(Share(shot, *buy, theme::colors::kPrimary), 0.3) << "the buy button";
  EXPECT_GT(Share(shot, *crown, kVipFace), 0.3) << "the VIP picture";
}

}  // namespace
}  // namespace lumidell
