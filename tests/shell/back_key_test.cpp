// The keyboard of the desktop: Escape closes the panel on top, goes back from the board and asks
// before quitting; in the log-in dialog Tab moves between the fields and Return confirms.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/run_control.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "shell/panels/account_panels.h"
#include "shell/panels/back_key.h"
#include "shell/panels/notice_builders.h"
#include "shell/panels/panel_infomation_controller.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {
namespace {

using platform::GameObject;

// Stands in for the run control and writes down each exit code in order instead of ending the
// process, so a test can see whether a quit was asked for and with which code.
struct StopRecorder final : platform::IRunControl {
  void StopRun(int exitCode) override { stops.push_back(exitCode); }
  std::vector<int> stops;
};

// A small desktop scene with one BackKey, driven by scripted keys and a hand-moved clock. The
// members are built in the order they are declared: the world needs the clock, the loop needs
// both, the input needs the world and the source, and the event system needs the input. Moving one
// above what it refers to would hand out an unbuilt object.
struct KeyRig {
  KeyRig() {
    world.services().Set<platform::IRunControl>(&run);
    canvas = &platform::CreateCanvasRoot(world, "Canvas");
    key = &canvas->AddComponent<BackKey>();
    key->quitQuestion = BuildQuitQuestion(*canvas);
    loop.RunFrame();
  }
  // The world was given a plain pointer to run. This body runs before the members are destroyed,
  // so the entry is gone before run is.
  ~KeyRig() { world.services().Remove<platform::IRunControl>(); }
  // The press waits in the source until frames run. Half a second is about 30 frames, which also
  // gives a closing panel time to become inactive.
  void Escape() {
    source.PressKey(platform::Key::Escape);
    loop.RunFor(0.5);
  }
  bool Shown(const char* name) const { return world.FindActiveObject(name) != nullptr; }

  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  platform::ScriptedInputSource source;
  platform::Input input{world, source};
  platform::EventSystem events{world, input};
  StopRecorder run;
  GameObject* canvas = nullptr;
  BackKey* key = nullptr;
};

// A full-screen ad takes the key: nothing under it closes or opens while it is up.
TEST(BackKeyTest, EscapeDoesNothingWhileAFullScreenAdIsUp) {
  KeyRig rig;
  PanelInfomationController& information = BuildPanelInformation(*rig.canvas);
  information.OnShow("Keep decorating");
  GameObject& ad = platform::CreateCanvasRoot(rig.world, "AdCard");
  rig.loop.RunFrame();
  rig.Escape();
  EXPECT_TRUE(rig.Shown("PanelInformation")) << "the pop-up under the ad stays";
  EXPECT_FALSE(rig.Shown("QuitQuestion"));
  ad.SetActive(false);
  rig.Escape();
  EXPECT_FALSE(rig.Shown("PanelInformation")) << "once the ad is gone the key works again";
}

TEST(BackKeyTest, EscapeClosesThePanelOnTopThenAsksBeforeQuitting) {
  KeyRig rig;
  PanelInfomationController& information = BuildPanelInformation(*rig.canvas);
  information.OnShow("Keep decorating");
  rig.loop.RunFrame();
  rig.Escape();
  EXPECT_FALSE(rig.Shown("PanelInformation")) << "the open pop-up closed";
  EXPECT_FALSE(rig.Shown("QuitQuestion")) << "one press, one step";

  rig.Escape();
  EXPECT_TRUE(rig.Shown("QuitQuestion")) << "nothing open: the game asks";
  rig.Escape();
  EXPECT_FALSE(rig.Shown("QuitQuestion")) << "the question is a panel like the others";
  EXPECT_TRUE(rig.run.stops.empty());

  rig.Escape();
  ASSERT_TRUE(rig.Shown("QuitQuestion"));
  GameObject* quit = rig.world.FindActiveObject("btnQuitGame");
  ASSERT_NE(quit, nullptr);
  quit->GetComponent<platform::Button>()->onClick.Emit();
  // Comparing the whole list also catches a second stop, not just a wrong code.
  EXPECT_EQ(rig.run.stops, std::vector<int>{0}) << "a quit that saves";
}

TEST(BackKeyTest, OnTheBoardEscapeGoesBackAndUnderTheBlockerNothingHappens) {
  KeyRig rig;
  int back = 0;
  platform::Button& home = theme::MakeButton(*rig.canvas, "BtnBack2Decor", {0.0, 0.0}, {200.0, 100.0}, "Home");
  home.onClick.Add([&] { ++back; });
  rig.Escape();
  EXPECT_EQ(back, 1);
  EXPECT_FALSE(rig.Shown("QuitQuestion"));

  // The button is hidden first, so that the blocker is what holds the key back in the next step
  // and not the way home.
  home.gameObject().SetActive(false);
  GameObject& blocker = theme::Stretch(*rig.canvas, "BlockUI");
  theme::Fill(blocker, platform::Color::Clear());
  rig.Escape();
  EXPECT_FALSE(rig.Shown("QuitQuestion")) << "an animation runs: the key waits";
}

TEST(LoginDialogKeysTest, TabMovesBetweenTheFieldsAndReturnConfirms) {
  KeyRig rig;
  LoginDialog& dialog = BuildLoginDialog(*rig.canvas);
  // Each answer of the dialog is added here, so a size of 1 at the end proves that it answered
  // once.
  std::vector<std::optional<LoginCredentials>> answers;
  dialog.AskCredentials([&](std::optional<LoginCredentials> c) { answers.push_back(std::move(c)); });
  rig.loop.RunFrame();
  rig.events.SetSelectedGameObject(&dialog.loginNameInput->gameObject());
  rig.source.Type("ana");
  // Typed text gets a frame of its own before the next key, so it lands in the field that has the
  // focus at that moment.
  rig.loop.RunFrame();
  rig.source.PressKey(platform::Key::Tab);
  rig.loop.RunFrame();
  EXPECT_TRUE(dialog.loginPasswordInput->isFocused());
  EXPECT_FALSE(dialog.loginNameInput->isFocused());
  rig.source.Type("pw");
  rig.loop.RunFrame();
  rig.source.PressKey(platform::Key::Tab);
  rig.loop.RunFrame();
  EXPECT_TRUE(dialog.loginNameInput->isFocused()) << "and back";
  // The focus is on the name field again, so Return has to confirm from there, with the password
  // typed earlier still kept.
  rig.source.PressKey(platform::Key::Return);
  rig.loop.RunFor(0.5);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_TRUE(answers[0].has_value());
  EXPECT_EQ(answers[0]->name, "ana");
  EXPECT_EQ(answers[0]->password, "pw");
}

}  // namespace
}  // namespace lumidell::shell
