// The home display's finish chain and curtain, on the real room view, task engine and icons.

#include "shell/home/ui_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/drop_item_fly.h"
#include "core/data/item_data_base.h"
#include "platform/anim/animator.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/pointer_event_data.h"
#include "shell/ads/ads_service.h"
#include "shell/panels/account_panels.h"
#include "tests/shell/home_rig.h"

namespace lumidell {
namespace {

using hometest::UIControllerTest;
using platform::GameObject;
using shell::UIController;

// The sorting order an object is drawn at: that of the nearest canvas at or above it that
// sorts itself.
int LayerOf(const GameObject& go) {
  for (const GameObject* at = &go; at; at = at->parent()) {
    const auto* canvas = at->GetComponent<platform::Canvas>();
    if (canvas && canvas->sortsItself()) return canvas->sortingOrder();
  }
  return 0;
}

TEST_F(UIControllerTest, EachItemFliesAndTheTaskIsHandedInAtTheLastLanding) {
  ASSERT_EQ(Status(), -1);
  ASSERT_TRUE(hud->OnFinishTask(Task()).ok());
  // The room on screen is the task's: the icons leave 0.2 s later, without the curtain.
  EXPECT_EQ(IconsOut(), 0);
  Seconds(UIController::kSameRoomFinishDelay + 0.05);
  EXPECT_EQ(IconsOut(), 3);
  EXPECT_EQ(hud->DoneTaskFinishFlyMax, 3);
  EXPECT_TRUE(hud->IsBlocking());
  EXPECT_TRUE(hud->BlockUI->activeSelf());
  EXPECT_FALSE(hud->sgRideau->gameObject().activeSelf());

  std::vector<int> landings;
  int flyersSeen = 0;
  platform::ScriptedInputSource pointer;
  platform::Input input(world, pointer);
  platform::EventSystem events(world, input);
  // What flies is drawn over the display but never takes a tap from what lies under it.
  const auto takesTaps = [&](const GameObject& flying) {
    const platform::Vec3 at = flying.position();
    for (const platform::RaycastResult& hit : events.RaycastAll(input.CanvasToScreen({at.x, at.y}))) {
      if (hit.gameObject.get() == &flying) return true;
    }
    return false;
  };
  RunChain([&] {
    // On their way to the room's slot the flyers pass over the display, never under it.
    for (DropItemFly* flyer : world.FindObjectsOfType<DropItemFly>()) {
      if (!flyer->gameObject().activeInHierarchy()) continue;
      ++flyersSeen;
      EXPECT_GT(LayerOf(flyer->gameObject()), LayerOf(hud->gameObject()));
      EXPECT_FALSE(takesTaps(flyer->gameObject()));
    }
    for (ItemDoneTaskController* icon : world.FindObjectsOfType<ItemDoneTaskController>()) {
      if (!icon->gameObject().activeInHierarchy()) continue;
      EXPECT_FALSE(takesTaps(icon->gameObject()));
    }
    if (hud->DoneTaskFinishFlyCount > static_cast<int>(landings.size()) && hud->DoneTask) {
      landings.push_back(hud->DoneTaskFinishFlyCount);
      // Before the last icon: nothing handed in, unlocked or paid, and the input still blocked.
      EXPECT_FALSE(Done());
      EXPECT_EQ(Status(), -1);
      EXPECT_EQ(Game().Gold, 100);
      EXPECT_EQ(dataController->CountItem("A"), 2);
      EXPECT_TRUE(hud->BlockUI->activeSelf());
    }
  });
  EXPECT_FALSE(landings.empty());
  EXPECT_GT(flyersSeen, 0);
  EXPECT_EQ(hud->DoneTaskFinishFlyCount, 3);
  EXPECT_TRUE(Done());
  EXPECT_EQ(Status(), 0);
  EXPECT_GT(Game().Gold, 100) << "the reward is granted with the finish";
  EXPECT_EQ(dataController->CountItem("A"), 0);
  EXPECT_EQ(dataController->CountItem("B"), 0);
  EXPECT_EQ(dataController->CountItem("C"), 1);
  EXPECT_FALSE(hud->IsBlocking());
  EXPECT_FALSE(hud->BlockUI->activeSelf());
  EXPECT_FALSE(hud->DoneTask.has_value());
  EXPECT_EQ(std::count(panels.calls.begin(), panels.calls.end(), "SetUpData"), 2) << "at set-up and after";
}

// An item reward of the rooms goes into the reward queue at once and flies to the play button
// over the rooms; an id the game does not know is refused and queues nothing.
TEST_F(UIControllerTest, AnItemRewardIsQueuedAndFliesAndAnUnknownOneIsRefused) {
  world.services().Set<platform::IGuidSource>(&data.guids);
  auto known = std::make_shared<ItemDataBase>();
  known->ID = "3_1_2";
  dataController->ItemDataBases.push_back(known);
  platform::LogCapture log;
  EXPECT_FALSE(hud->SpawnItemReward("77_1_1", *hud->goBtnPlay, true).ok());
  EXPECT_FALSE(hud->SpawnItemReward("not an id", *hud->goBtnPlay, true).ok());
  EXPECT_TRUE(Game().ListItemInQueue.empty());
  ASSERT_TRUE(hud->SpawnItemReward("3_1_2", *hud->goBtnPlay, true).ok());
  ASSERT_EQ(Game().ListItemInQueue.size(), 1u);
  EXPECT_EQ(Game().ListItemInQueue[0]->ID, "3_1_2");
  EXPECT_EQ(IconsOut(), 1);
  world.services().Remove<platform::IGuidSource>();
}

TEST_F(UIControllerTest, ASecondFinishWhileOneRunsIsIgnored) {
  ASSERT_TRUE(hud->OnFinishTask(Task()).ok());
  platform::LogCapture log;
  EXPECT_FALSE(hud->OnFinishTask(Task()).ok());
  Seconds(UIController::kSameRoomFinishDelay + 0.05);
  EXPECT_FALSE(hud->OnFinishTask(Task()).ok());
  EXPECT_TRUE(log.ContainsFragment("while another finishes"));
  EXPECT_EQ(IconsOut(), 3);
  RunChain();
  EXPECT_TRUE(Done());
  EXPECT_EQ(hud->DoneTaskFinishFlyCount, 3);
}

TEST_F(UIControllerTest, ATaskTheScoreDoesNotOfferNeverStarts) {
  std::erase_if(Game().IIDOnBoard, [](const ItemRef& item) { return item->ID == "B"; });
  platform::LogCapture log;
  EXPECT_FALSE(hud->OnFinishTask(Task()).ok());
  Seconds(1.0);
  EXPECT_EQ(IconsOut(), 0);
  EXPECT_FALSE(hud->IsBlocking());
  EXPECT_FALSE(hud->DoneTask.has_value());
  EXPECT_TRUE(log.ContainsFragment("cannot be finished now"));
}

// The data refuses the hand-in at the last landing (an item went meanwhile): the chain ends,
// nothing is unlocked or paid, the blocker goes down and the log says why.
TEST_F(UIControllerTest, ARefusedHandInEndsTheChainWithoutGrantingAnything) {
  ASSERT_TRUE(hud->OnFinishTask(Task()).ok());
  Seconds(UIController::kSameRoomFinishDelay + 0.05);
  std::erase_if(Game().IIDOnBoard, [](const ItemRef& item) { return item->ID == "B"; });
  platform::LogCapture log;
  RunChain();
  EXPECT_FALSE(Done());
  EXPECT_EQ(Status(), -1);
  EXPECT_EQ(Game().Gold, 100);
  EXPECT_EQ(dataController->CountItem("A"), 2);
  EXPECT_FALSE(hud->IsBlocking());
  EXPECT_FALSE(hud->DoneTask.has_value());
  EXPECT_TRUE(log.ContainsFragment("ended without granting anything"));
  EXPECT_TRUE(log.ContainsFragment("needs 1 free B"));
}

// Whatever keeps the icons from landing on the button, the chain ends and the blocker is
// released; the finish itself goes through.
class UIControllerCaseTest : public UIControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(UIControllerCaseTest, TheChainEndsWhenItsIconsCannotLand) {
  const int which = GetParam();
  if (which == 1) catalogue->pfItemDoneTask = {};
  if (which == 2) dataController->ListGameTasksData.front()->CompleteCondition.clear();
  ASSERT_TRUE(hud->OnFinishTask(Task()).ok());
  Seconds(UIController::kSameRoomFinishDelay + 0.05);
  if (which == 0) {
    ItemDecoController* slot = view->dcr->GetItemDecoControllerByID("CH0_ROOM0_1");
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->aniChangeFurnitureBtn);
    world.Destroy(slot->aniChangeFurnitureBtn->gameObject());
  }
  RunChain();
  EXPECT_TRUE(Done());
  EXPECT_EQ(Status(), 0);
  EXPECT_FALSE(hud->IsBlocking());
  EXPECT_FALSE(hud->BlockUI->activeSelf());
}

std::string SpoilName(const ::testing::TestParamInfo<int>& param) {
  const char* spoils[] = {"ChangeButtonDestroyedInFlight", "NoIconToFlyWith", "TaskWithoutItems"};
  return spoils[param.param];
}

INSTANTIATE_TEST_SUITE_P(Spoilt, UIControllerCaseTest, ::testing::Values(0, 1, 2), SpoilName);

// What an opening curtain does with the room view's pending step, and that it is cleared.
TEST_F(UIControllerTest, TheOpeningCurtainRunsThePendingStep) {
  struct Case {
    const char* action;
    bool withTask;
    std::vector<std::string> calls;
    bool chainStarts;
  };
  const Case cases[] = {
      {"", false, {}, false},
      {"FinishTask", false, {}, false},
      {"FinishTask_NewRoom", false, {"NewRoom CH0_ROOM0"}, false},
      {"FinishTask_NewApartment", false, {"NewApartment 0"}, false},
      {"SomethingElse", false, {}, false},
      {"FinishTask", true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.action + "\"");
    panels.calls.clear();
    view->CallbackAction = c.action;
    if (c.withTask) hud->DoneTask = Task();
    hud->ShowRideau(false);
    EXPECT_TRUE(hud->sgRideau->gameObject().activeSelf());
    hud->HideRideau();
    Seconds(UIController::kCurtainOpenWait + 0.05);
    EXPECT_FALSE(hud->goTextLoading->activeSelf());
    EXPECT_TRUE(hud->sgRideau->gameObject().activeSelf());
    EXPECT_EQ(view->CallbackAction, c.action) << "nothing runs before the curtain is off";
    Seconds(UIController::kCurtainOffWait);
    EXPECT_FALSE(hud->sgRideau->gameObject().activeSelf());
    EXPECT_EQ(view->CallbackAction, "");
    EXPECT_EQ(panels.calls, c.calls);
    EXPECT_EQ(hud->IsBlocking(), c.chainStarts);
  }
  RunChain();
  EXPECT_TRUE(Done());
}

// The login reward is offered when the curtain opens with nothing pending, to a logged-in
// player who has not had it; however often the curtain opens, one panel, paid once.
TEST_F(UIControllerTest, AnOpeningWithNothingPendingOffersTheLoginRewardOnce) {
  world.services().Set<platform::IPreferences>(&preferences);
  dataController->LoadData();
  ASSERT_TRUE(dataController->HasLoadedData());
  const auto rewardPanels = [&] {
    int shown = 0;
    for (shell::LoginPanelController* panel : world.FindObjectsOfType<shell::LoginPanelController>()) {
      if (panel->gameObject().name() == "LoginReward") ++shown;
    }
    return shown;
  };
  const auto openCurtain = [&] {
    hud->ShowRideau(false);
    hud->HideRideau();
    Seconds(UIController::kCurtainOpenWait + UIController::kCurtainOffWait + 0.1);
  };
  struct Case {
    std::optional<int> loginType;
    int claimed;
    int panels;
  };
  for (const Case& c : {Case{std::nullopt, 0, 0}, Case{3, 0, 0}, Case{1, 1, 0}, Case{1, 0, 1}}) {
    SCOPED_TRACE(c.loginType.value_or(-1));
    if (c.loginType) {
      preferences.SetInt("LOGIN_TYPE", *c.loginType);
    } else {
      preferences.DeleteKey("LOGIN_TYPE");
    }
    Game().hasClaimLoginReward = c.claimed;
    for (int i = 0; i < 3; ++i) openCurtain();
    EXPECT_EQ(rewardPanels(), c.panels);
  }
  const int energy = Game().Energy;
  const int gems = Game().Gem;
  shell::LoginPanelController* panel = world.FindObjectOfType<shell::LoginPanelController>();
  ASSERT_NE(panel, nullptr);
  panel->OnClickClaim();
  panel->OnClickClaim();
  EXPECT_EQ(Game().Energy, energy + 100);
  EXPECT_EQ(Game().Gem, gems + 50);
  EXPECT_EQ(Game().hasClaimLoginReward, 1);
  Seconds(1.0);
  openCurtain();
  EXPECT_EQ(rewardPanels(), 0) << "claimed: never offered again";
  world.services().Remove<platform::IPreferences>();
}

// The display hands its interstitial moments to the run's advertising rules: back from the board
// (1), and the room view's own moments through the display (3, a style confirmed).
TEST_F(UIControllerTest, GoingBackFromTheBoardAsksTheAdsRulesForAnInterstitial) {
  class RecordingAds final : public shell::IAdsService {
   public:
    void InitAds() override {}
    void ShowInterstitial(int trigger) override { triggers.push_back(trigger); }
    int GetRemainQuota(const std::string&) const override { return 0; }
    bool CanShowAds(const std::string&, bool, bool) override { return false; }
    void ShowVideoReward(const std::string&, std::function<void()>, std::function<void()>) override {}
    shell::AdsSetting GetAdsSettingByName(const std::string& name) const override { return shell::AdsSetting{name}; }
    double GetAdsTimeStamp(const std::string&) const override { return 0; }
    std::vector<int> triggers;
  } ads;
  platform::PartPlug plug = world.parts().PlugStandIn<shell::IAdsService>(ads);
  hud->OnBtnPlayClick();
  Seconds(3.0);
  EXPECT_TRUE(ads.triggers.empty()) << "going to the board is no moment";
  hud->OnBtnBack2DecorClick();
  Seconds(UIController::kSwitchDelay + 0.05);
  static_cast<IRoomShell&>(*hud).ShowInterstitial(kInterstitialDecorPlaced);
  EXPECT_EQ(ads.triggers, (std::vector<int>{1, 3}));
}

TEST_F(UIControllerTest, PlayOpensTheBoardBehindTheCurtainAndMenusFollowTheFurnitureMode) {
  EXPECT_EQ(hud->AniBotRight->currentStateName(), "BottomRightOn");
  hud->OnBtnPlayClick();
  EXPECT_EQ(hud->AniBotRight->currentStateName(), "BottomRightOff");
  EXPECT_EQ(hud->AniTopLeft->currentStateName(), "TopLeftOff");
  EXPECT_TRUE(hud->sgRideau->gameObject().activeSelf());
  Seconds(UIController::kSwitchDelay + 0.05);
  EXPECT_FALSE(view->dcr->gameObject().activeSelf()) << "the room is hidden behind the curtain";
  EXPECT_EQ(hud->AniTopLeft->currentStateName(), "TopLeftOn");
  EXPECT_EQ(hud->AniBotRight->currentStateName(), "BottomRightOff");
  Seconds(2.0);
  EXPECT_FALSE(hud->sgRideau->gameObject().activeSelf());

  hud->OnBtnBack2DecorClick();
  Seconds(UIController::kSwitchDelay + 0.05);
  EXPECT_TRUE(view->dcr->gameObject().activeSelf());
  EXPECT_EQ(hud->AniBotRight->currentStateName(), "BottomRightOn");

  // While furniture is being changed only the top menu is shown, and nothing is hidden.
  hud->HideAllMainMenuUI(false);
  view->isChangingFurniture = true;
  hud->ShowAllMainMenuUI(false);
  EXPECT_EQ(hud->AniTopLeft->currentStateName(), "TopLeftOn");
  EXPECT_EQ(hud->AniBotRight->currentStateName(), "BottomRightOff");
  hud->HideAllMainMenuUI(false);
  EXPECT_EQ(hud->AniTopLeft->currentStateName(), "TopLeftOn");
}

}  // namespace
}  // namespace lumidell
