// The home display over the first room, at rest and with a finished task's items in the air,
// drawn by the software renderer. Set LUMIDELL_SHOT_DIR to keep the pictures.

#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/base/asset_store.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "tests/shell/home_rig.h"
#include "tests/testkit/pictures.h"
#include "tests/testkit/screenshot_rig.h"

namespace lumidell {
namespace {

// Holds the asset store and the renderer in a base class of their own. UIControllerTest takes
// pointers to both in its constructor, and bases are built before members, in the order they are
// listed. As members of the fixture they would not exist yet; as the first base they are ready in
// time and are also destroyed last.
struct DrawingFirst {
  DrawingFirst() {
    auto store = platform::OpenAssetStore(std::nullopt);
    EXPECT_TRUE(store.ok()) << store.message();
    if (store.ok()) assets = std::make_unique<platform::AssetStore>(std::move(store.value()));
    auto made = platform::CreateOffscreenRenderer({720, 1280});
    EXPECT_TRUE(made.ok()) << made.message();
    if (made.ok()) renderer = std::move(made.value());
  }
  std::unique_ptr<platform::AssetStore> assets;
  std::unique_ptr<platform::IRenderer> renderer;
};

class HomeHudScreenshot : public DrawingFirst, public hometest::UIControllerTest {
 protected:
  HomeHudScreenshot() : UIControllerTest(assets.get(), renderer.get()) {
    // The new amounts reach the display through the three SetText calls below, so they have to be
    // set before those.
    Game().Gold = 1250;
    Game().Gem = 86;
    Game().Energy = 73;
    hud->SetTextGold();
    hud->SetTextGem();
    hud->SetTextEnergy();
    Seconds(0.5);  // the menus slide in, the pulses settle
  }

  // Fails with the names of the pictures that are missing, so a screenshot with gaps in it does
  // not pass unnoticed.
  platform::PixelImage Shoot(const std::string& name) {
    EXPECT_EQ(testkit::MissingPictures(world), std::vector<std::string>{}) << "pictures that did not come";
    return testkit::ScreenshotRig(world, *renderer).Shoot(name);
  }
};

TEST_F(HomeHudScreenshot, TheRoomWithTheDisplay) {
  EXPECT_EQ(hud->txtGold->text(), "1250");
  const platform::PixelImage shot = Shoot("home_hud.png");
  testkit::ScreenshotRig probe(world, *renderer);
  // An empty patch behind the count would have very few colours; the drawn digits with their edges
  // bring it above 3.
  EXPECT_GT(testkit::DistinctColours(shot, probe.PictureRectOf(hud->txtGold->gameObject()), 1), 3u)
      << "the gold count is written";
  EXPECT_GT(testkit::DistinctColours(shot), 100u) << "the room is drawn behind the display";
}

TEST_F(HomeHudScreenshot, AFinishedTasksItemsInFlight) {
  // Items the catalogue has pictures of.
  dataController->ListGameTasksData.front()->CompleteCondition = {KeyValue("1_1_1", "2"), KeyValue("1_1_2", "1")};
  dataController->ListGameTasksData.front()->Rewards = {KeyValue("20_4_3", "1")};
  // Puts down exactly what the condition asks for, 1_1_1 twice and 1_1_2 once, so the task can be
  // finished.
  for (const char* id : {"1_1_1", "1_1_2", "1_1_1"}) tasktest::PutOnBoard(*dataController, data.guids, id);
  ASSERT_TRUE(hud->OnFinishTask(Task()).ok());
  // Stops the clock partway through the chain: fewer than the three items are counted as flown and
  // the display still blocks input, which is the moment the first picture is meant to show.
  Seconds(shell::UIController::kSameRoomFinishDelay + 1.25);
  EXPECT_LT(hud->DoneTaskFinishFlyCount, 3);
  EXPECT_TRUE(hud->IsBlocking());
  Shoot("finish_chain_in_flight.png");
  RunChain();
  EXPECT_TRUE(Done());
  Seconds(0.3);
  Shoot("finish_chain_landed.png");
}

}  // namespace
}  // namespace lumidell
