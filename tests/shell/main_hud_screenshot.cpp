// The home display's counters over a plain scene, at rest and with rewards in the air, drawn by
// the software renderer. Set LUMIDELL_SHOT_DIR to keep the pictures.

#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <memory>
#include <string>

#include "board/drop_item_fly.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"
#include "shell/uikit/theme.h"
#include "tests/shell/hud_rig.h"
#include "tests/testkit/pictures.h"
#include "tests/testkit/screenshot_rig.h"

namespace lumidell {
namespace {

using platform::Color;
using platform::GameObject;

// Draws the display with the real asset store into an offscreen picture of 720 by 1280. The seed
// is fixed and the clock is moved by hand, so the same steps lead to the same scene in each run.
class MainHudScreenshot : public ::testing::Test {
 protected:
  MainHudScreenshot() {
    auto store = platform::OpenAssetStore(std::nullopt);
    EXPECT_TRUE(store.ok()) << store.message();
    assets = std::make_unique<platform::AssetStore>(std::move(store.value()));
    auto made = platform::CreateOffscreenRenderer({720, 1280});
    EXPECT_TRUE(made.ok()) << made.message();
    renderer = std::move(made.value());
    rig = std::make_unique<hudtest::HudRig>(17, UIMainController::Slot::Main, assets.get(), renderer.get());

    // A plain scene behind the display, drawn first.
    GameObject& back = shell::theme::Stretch(*rig->canvas, "Backdrop");
    shell::theme::Fill(back, Color::FromRgb(0xF3E2C7));
    GameObject& floor = shell::theme::Place(back, "Floor", {0.0, -560.0}, {1080.0, 800.0});
    shell::theme::Fill(floor, Color::FromRgb(0xD9B98F));
    // The backdrop is added after the display was built, so without this move it would cover the
    // counters.
    back.SetAsFirstSibling();

    GameData& game = rig->game();
    game.Level = 4;
    game.EXP = 23;  // of 40
    game.Gold = 1250;
    game.Gem = 86;
    game.Energy = 73;
    // The values above were written straight into the data, so each counter is told to take its
    // new one.
    rig->hud->SetTextEnergy();
    rig->hud->SetTextLevel();
    rig->hud->SetTextGold();
    rig->hud->SetTextGem();
    rig->hud->UpdateEXP(false);
    rig->hud->UpdateTextEnergyCountTime(true, "01:42");
    rig->loop.RunFor(0.3);  // the pulses settle
  }
  // The rig goes first because its world uses the renderer and the assets by pointer.
  ~MainHudScreenshot() override { rig.reset(); }

  platform::PixelImage Shoot(const std::string& name) {
    // Checked before drawing but without stopping, so a picture with gaps is still taken and can
    // be looked at.
    EXPECT_EQ(testkit::MissingPictures(rig->world), std::vector<std::string>{}) << "pictures that did not come";
    return testkit::ScreenshotRig(rig->world, *renderer).Shoot(name);
  }

  std::unique_ptr<platform::AssetStore> assets;
  std::unique_ptr<platform::IRenderer> renderer;
  std::unique_ptr<hudtest::HudRig> rig;
};

TEST_F(MainHudScreenshot, CountersAtRest) {
  EXPECT_EQ(rig->Shown(rig->hud->txtGold), "1250");
  // Level 4 needs 40 experience in the rig's rows, so 23 fills 0.575 of the bar.
  EXPECT_NEAR(rig->hud->imgProgressBar->gameObject().sizeDelta().x, 23.0 / 40.0 * UIMainController::kBarWidth, 1e-9);
  const platform::PixelImage shot = Shoot("main_hud.png");
  // Guards against a blank picture: the two flat fills behind the display come nowhere near 60
  // colours.
  EXPECT_GT(testkit::DistinctColours(shot), 60u);
}

TEST_F(MainHudScreenshot, RewardsInTheAirAndALevelUpWaiting) {
  // Taken before anything changes, as the picture the flight is compared with.
  const platform::PixelImage atRest = Shoot("main_hud.png");
  // 40 of 40 fills the bar, which is what brings up the level-up effect checked below.
  rig->game().EXP = 40;
  rig->hud->UpdateEXP(false);
  rig->hud->SpawnRewardCoin(50, *rig->source, true);
  ASSERT_TRUE(rig->hud->SpawnReward("36_1_3", *rig->source, true).ok());
  ASSERT_TRUE(rig->hud->SpawnReward("3_1_4", *rig->source, true).ok());
  // Late enough for rewards to be out, and well short of the 3 seconds the rig allows for landing.
  rig->loop.RunFor(1.15);
  // A reward may be a popping icon or a flyer at this moment, so both kinds are counted together.
  EXPECT_GT(static_cast<int>(rig->world.FindObjectsOfType<DropItemFly>().size()) + rig->IconsOut(), 0)
      << "still in the air";
  EXPECT_TRUE(rig->hud->effCanLevelUp->activeSelf());
  const platform::PixelImage flight = Shoot("main_hud_flight.png");
  // Half a percent of 720 by 1280 is 4,608 pixels.
  EXPECT_GT(testkit::ShareChanged(atRest, flight), 0.005) << "the rewards in the air and the full bar show";
}

}  // namespace
}  // namespace lumidell
