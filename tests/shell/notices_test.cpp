// The toast and the information pop-up, built in the game's look, on the manual clock.

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "shell/panels/in_game_notification.h"
#include "shell/panels/notice_builders.h"
#include "shell/panels/panel_infomation_controller.h"

namespace lumidell::shell {
namespace {

class NoticeTest : public ::testing::Test {
 protected:
  NoticeTest() {
    canvas = &platform::CreateCanvasRoot(world, "HudCanvas");
    toast = &BuildInGameNotification(*canvas);
    info = &BuildPanelInformation(*canvas);
    loop.RunFrame();
  }

  bool Shown() const { return toast->gameObject().activeSelf(); }
  std::string State() const { return toast->ani->currentStateName(); }
  std::string Text() const { return toast->txtNotification->text(); }

  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock};
  platform::GameObject* canvas = nullptr;
  InGameNotification* toast = nullptr;
  PanelInfomationController* info = nullptr;
};

TEST_F(NoticeTest, AToastStaysTwoAndAHalfSecondsThenLeaves) {
  EXPECT_FALSE(Shown()) << "built hidden";
  toast->OnShow("No internet connection.");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(State(), "NotiOn");
  EXPECT_EQ(Text(), "No internet connection.");
  loop.RunFor(2.45);
  EXPECT_FALSE(toast->isClosing);
  loop.RunFor(0.1);
  EXPECT_TRUE(toast->isClosing);
  EXPECT_EQ(State(), "NotiOff");
  EXPECT_TRUE(Shown()) << "still leaving";
  toast->OnHide();  // a second hide while leaving changes nothing
  loop.RunFor(0.2);
  EXPECT_TRUE(Shown());
  loop.RunFor(0.1);
  EXPECT_FALSE(Shown());
}

TEST_F(NoticeTest, ANewMessageGetsItsOwnFullTime) {
  // Shown one second after the first: the first one's hide does not cut the second short.
  toast->OnShow("first");
  loop.RunFor(1.0);
  toast->OnShow("second");
  EXPECT_EQ(Text(), "second");
  loop.RunFor(2.0);
  EXPECT_FALSE(toast->isClosing) << "2.5 s after the first show";
  EXPECT_EQ(State(), "NotiOn");
  loop.RunFor(0.55);
  EXPECT_TRUE(toast->isClosing) << "2.5 s after the second show";

  // Shown while leaving: the pending switch-off does not hide the new message.
  loop.RunFor(0.1);
  toast->OnShow("third");
  EXPECT_FALSE(toast->isClosing);
  loop.RunFor(0.5);
  EXPECT_TRUE(Shown()) << "past the old switch-off";
  EXPECT_EQ(State(), "NotiOn");
  loop.RunFor(2.1);
  EXPECT_TRUE(toast->isClosing);
  loop.RunFor(0.35);
  EXPECT_FALSE(Shown());
}

TEST_F(NoticeTest, AnEmptyMessageIsShownLikeAnyOther) {
  toast->OnShow("");
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), "");
}

TEST_F(NoticeTest, TheInformationPopupShowsItsTextAndClosesAfterItsWait) {
  platform::GameObject& popup = info->gameObject();
  EXPECT_FALSE(popup.activeSelf());
  info->OnShow("Reach level 5 to join this event.");
  EXPECT_TRUE(popup.activeSelf());
  EXPECT_EQ(info->txtDes->text(), "Reach level 5 to join this event.");
  loop.RunFor(0.5);

  // The close button closes it.
  popup.Find("Card/Close")->GetComponent<platform::Button>()->onClick.Emit();
  EXPECT_EQ(info->animator->currentStateName(), "Disappear");
  loop.RunFor(0.1);
  EXPECT_TRUE(popup.activeSelf());
  loop.RunFor(0.1);
  EXPECT_FALSE(popup.activeSelf());

  // Reused for the next message.
  info->OnShow("Another");
  EXPECT_TRUE(popup.activeSelf());
  EXPECT_EQ(info->txtDes->text(), "Another");
}

}  // namespace
}  // namespace lumidell::shell
