// The account panels drawn by the software renderer: the log-in dialog with a name and a hidden
// password, the gift-code entry and failure views, the progress chooser, the log-out
// confirmation, the login reward and the loading overlay. Set LUMIDELL_SHOT_DIR to keep them.

#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/data/game_data.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shell/panels/account_panels.h"
#include "shell/uikit/theme.h"
#include "tests/testkit/pictures.h"
#include "tests/testkit/screenshot_rig.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::shell {
namespace {

using platform::Color;
using platform::GameObject;

// Gives each test a new world with a painted room behind an empty HudCanvas. Tests judge a picture
// by counting colours, by the share of pixels that changed between two shots, or by how much of
// the wall colour is left.
class AccountScreenshotTest : public ::testing::Test {
 protected:
  AccountScreenshotTest() {
    GameObject& room = platform::CreateCanvasRoot(world, "HomeCanvas");
    // The overlay tests look for this same colour as {0xF3, 0xD9, 0xB8}; change it in both places
    // or their measurements lose their meaning.
    theme::Fill(theme::Place(room, "Wall", {0, 200}, {1080, 1520}), Color::FromRgb(0xF3D9B8));
    theme::Fill(theme::Place(room, "Floor", {0, -760}, {1080, 400}), Color::FromRgb(0xB9835A));
    theme::Fill(theme::Place(room, "Sofa", {160, -430}, {620, 260}), Color::FromRgb(0x7FB07A), 60);
    // The 5 puts this canvas above the room, as 30 later puts Second above both.
    canvas = &platform::CreateCanvasRoot(world, "HudCanvas", 5);
    loop.RunFrame();
  }

  platform::PixelImage Shoot(const std::string& file) {
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. The
    // shot is still taken when a picture is missing.
    EXPECT_EQ(testkit::MissingPictures(world), std::vector<std::string>{}) << "pictures that did not come";
    return shots.Shoot(file);
  }
  // How much is drawn on the object's rectangle.
  std::size_t ColoursOn(const platform::PixelImage& shot, const GameObject& object) {
    return testkit::DistinctColours(shot, shots.PictureRectOf(object));
  }
  static std::size_t Colours(const platform::PixelImage& shot) {
    std::set<std::uint32_t> seen;
    // Steps over five pixels of four bytes at a time, so a fifth of the pixels are sampled. Red,
    // green and blue are packed into one number, for example 0xF3D9B8 for the wall; alpha is left
    // out.
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4 * 5)
      seen.insert(std::uint32_t{shot.rgba[i]} << 16 | std::uint32_t{shot.rgba[i + 1]} << 8 | shot.rgba[i + 2]);
    return seen.size();
  }

  testkit::TempDir dir;
  // The order of these members matters: world is built on clock, and tweens, loop and shots are
  // built on world. Destruction runs the other way.
  platform::ManualClock clock;
  platform::World world{clock};
  platform::TweenManager tweens{world};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  testkit::ScreenshotRig shots{world, 720, 1280};
  GameObject* canvas = nullptr;
};

TEST_F(AccountScreenshotTest, LoginDialog) {
  LoginDialog& dialog = BuildLoginDialog(*canvas);
  loop.RunFrame();
  // The answer is ignored, as the question is asked just to open the dialog.
  dialog.AskCredentials([](std::optional<LoginCredentials>) {});
  dialog.loginNameInput->SetText("Ana");
  dialog.loginPasswordInput->SetText("secret");
  // At 60 steps a second this is about 36 frames, so the shot does not catch the dialog as it
  // opens.
  loop.RunFor(0.6);
  const platform::PixelImage shot = Shoot("login_dialog.png");
  EXPECT_GT(Colours(shot), 60u);
}

// The overlay is built on the world and the dialog on HudCanvas, so their drawing order is what is
// tested. Many colours on the dialog's rectangle show that it is on top, and the missing wall
// colour shows that the overlay is there as well.
TEST_F(AccountScreenshotTest, LoginDialogOverTheLoadingOverlay) {
  BuildLoadingOverlay(world);
  LoginDialog& dialog = BuildLoginDialog(*canvas);
  loop.RunFrame();
  dialog.AskCredentials([](std::optional<LoginCredentials>) {});
  dialog.OnClickConfirm();  // nothing typed: the hint shows
  loop.RunFor(0.6);
  const platform::PixelImage shot = Shoot("login_dialog_over_overlay.png");
  EXPECT_GT(ColoursOn(shot, dialog.gameObject()), 40u) << "the dialog is drawn over the overlay";
  EXPECT_LT(testkit::ShareOf(shot, {0xF3, 0xD9, 0xB8}, 3), 0.05) << "the overlay covers the wall";
}

TEST_F(AccountScreenshotTest, LoadingOverlay) {
  // The control shot: without a wall share above 0.3 here, a share below 0.05 afterwards would
  // prove nothing.
  const platform::PixelImage before = Shoot("before_overlay.png");
  BuildLoadingOverlay(world);
  loop.RunFor(0.2);
  const platform::PixelImage shot = Shoot("loading_overlay.png");
  EXPECT_GT(testkit::ShareOf(before, {0xF3, 0xD9, 0xB8}, 3), 0.3) << "the wall shows before";
  EXPECT_LT(testkit::ShareOf(shot, {0xF3, 0xD9, 0xB8}, 3), 0.05) << "the overlay covers the wall";
  EXPECT_GT(testkit::DistinctColours(shot), 5u) << "the room still shows through, dimmed";
}

TEST_F(AccountScreenshotTest, GiftCodeEntryAndFailure) {
  GiftCodePanelController& panel = BuildGiftCodePanel(*canvas);
  loop.RunFrame();
  panel.giftCodeInput->SetText("SPRING-2026");
  loop.RunFor(0.6);
  const platform::PixelImage entry = Shoot("gift_code_entry.png");
  // The message is handed in directly, so the failure view needs no server reply.
  panel.GetGiftMessage("This gift code has already been used on this device.");
  loop.RunFrame();
  const platform::PixelImage failure = Shoot("gift_code_failure.png");
  EXPECT_GT(ColoursOn(entry, panel.gameObject()), 40u);
  // The limit is low because the change may be small: 0.002 of a 720 by 1280 picture is about
  // 1,843 pixels.
  EXPECT_GT(testkit::ShareChanged(entry, failure), 0.002) << "the failure shows its message";
}

TEST_F(AccountScreenshotTest, AccountAlert) {
  AccountAlert& alert = BuildAccountAlert(*canvas);
  // Neither save leads in everything: local has more gold and the higher level, remote more gems.
  GameData local, remote;
  local.Gold = 1250;
  local.Gem = 40;
  local.Level = 6;
  remote.Gold = 380;
  remote.Gem = 95;
  remote.Level = 3;
  alert.Init(local, remote);
  loop.RunFor(0.6);
  const platform::PixelImage locked = Shoot("account_alert_locked.png");
  alert.toogles[1]->SetIsOn(true);
  loop.RunFrame();
  const platform::PixelImage cloud = Shoot("account_alert_cloud.png");
  EXPECT_GT(ColoursOn(locked, alert.gameObject()), 40u);
  EXPECT_GT(testkit::ShareChanged(locked, cloud), 0.002) << "choosing the cloud copy changes the picture";
  world.Destroy(alert.gameObject());
  // A frame runs after Destroy so that the first alert is gone before another is built on the same
  // canvas.
  loop.RunFrame();

  // With a save kept aside that is further on than both.
  AccountAlert& three = BuildAccountAlert(*canvas, true);
  // Starts as a copy of local and is then put ahead with three done tasks and level 9.
  GameData kept = local;
  kept.DoneTasks = {"0_1_1", "0_1_2", "0_1_3"};
  kept.Level = 9;
  three.Init(local, remote, &kept);
  loop.RunFor(0.6);
  three.toogles[2]->SetIsOn(true);
  loop.RunFrame();
  // The choices exclude each other: turning on the third leaves the first off.
  EXPECT_FALSE(three.toogles[0]->isOn());
  const platform::PixelImage keptAside = Shoot("account_alert_kept_aside.png");
  EXPECT_GT(ColoursOn(keptAside, three.gameObject()), 40u);
}

TEST_F(AccountScreenshotTest, LogOutLoginRewardAndProfile) {
  auto& logOut = BuildLogOutPanel(*canvas);
  loop.RunFor(0.6);
  const platform::PixelImage out = Shoot("log_out.png");
  // The log-out panel stays up beneath, so the difference between the two shots comes from what
  // Second adds.
  GameObject& second = platform::CreateCanvasRoot(world, "Second", 30);
  BuildLoginReward(second);
  BuildProfilePicture(second, {0, 700}, 220);
  loop.RunFor(0.6);
  const platform::PixelImage reward = Shoot("login_reward.png");
  EXPECT_GT(ColoursOn(out, logOut.gameObject()), 30u);
  EXPECT_GT(testkit::ShareChanged(out, reward), 0.02) << "the reward and the picture are drawn on top";
}

}  // namespace
}  // namespace lumidell::shell
