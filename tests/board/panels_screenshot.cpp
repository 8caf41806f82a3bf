// The board's side panels drawn by the software renderer: the bar for an item, a chest and a
// producer, the merge-chain list and the inventory.

#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>

#include "core/app/table_translations.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"
#include "tests/board/offscreen_board.h"
#include "tests/board/panel_rig.h"
#include "tests/testkit/pictures.h"

namespace lumidell::boardtest {
namespace {

using S = ITEM_STATUS;

// Draws a board of ten items with its panels and checks single pixels. The off-screen board is the
// last member, so it exists before the constructor body builds anything and goes first at the end,
// while the rig's own renderer is still there to be handed back.
class PanelsScreenshotTest : public PanelRig {
 protected:
  TableTranslations texts{assets};
  platform::PartPlug textsPlug;

  PanelsScreenshotTest() {
    // The translations are plugged in before the bar is built anew, since the rig's constructor
    // made the first bar without them.
    textsPlug = world.parts().Plug<ITranslations>(texts);
    // The bar again, with its labels in English.
    world.Destroy(bar->gameObject());
    bar = &board_panels_look::BuildInfoDetailView(*canvas, *board, {dataRig.analytics, ads}, {540.0, 114.0});
    // Sell prices and both gates are set by hand so that the pictures do not depend on the loaded
    // prices or on progress in the save.
    data->GetItemDataBase("3_1_3")->SellPrice = 5;
    data->GetItemDataBase("1_2_4")->SellPrice = 10;
    OpenGates(true, true);
    Build({{"3_1_3", {0, 0}},
           {"3_1_3", {1, 0}},
           {"1_2_4", {3, 0}},
           {"23_6_1", {5, 0}},
           {"4_1_2", {6, 1}},
           {"5_1_2", {2, 2}},
           {"16_3_1", {4, 3}},
           {"8_1_2", {1, 5}},
           {"9_1_3", {5, 5}},
           {"24_6_1", {2, 7}}});
  }

  platform::PixelImage Shoot(const std::string& file) {
    // Panels get thirty frames to settle before the picture is taken.
    Frames(30);
    const platform::PixelImage shot = offscreen.Draw();
    // The chain list's levels not reached yet show the question mark on purpose.
    EXPECT_EQ(testkit::MissingPictures(world, {"ListItemInfoPanelController"}), std::vector<std::string>{})
        << "pictures that did not come";
    testkit::TempDir folder;
    EXPECT_TRUE(platform::SavePng(shot, folder / file).ok());
    // With the variable set, a copy is kept in that folder for viewing; a failure to write it does
    // not fail the test.
    if (const char* keep = std::getenv("LUMIDELL_SHOT_DIR"))
      (void)platform::SavePng(shot, std::string(keep) + "/" + file);
    return shot;
  }
  // The pixel at a canvas point.
  const std::uint8_t* At(const platform::PixelImage& shot, Vec2 canvasPoint) {
    // The picture is 540 x 960 while canvas points go beyond that, such as 960, 1700 for the
    // inventory button, so a point must be converted before it can index a pixel.
    const Vec2 p = offscreen->viewport().CanvasToScreen(canvasPoint);
    return shot.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  Vec2 CentreOf(GameObject& go) {
    const platform::Rect r = go.WorldRect();
    return {r.x + r.width / 2.0, r.y + r.height / 2.0};
  }

  OffscreenBoard offscreen{world, *canvas, renderer};
};

TEST_F(PanelsScreenshotTest, BarForAnItem) {
  data->GetGameData().Gold = 100;
  bar->SetUpData(RecordAt(0, 0));
  const platform::PixelImage shot = Shoot("info_bar_item.png");
  const std::uint8_t* sell = At(shot, CentreOf(*bar->BtnSell2));
  // Red minus blue tells the button from the bare paper: the paper's E9 and C6 differ by 233 - 198
  // = 35, which would not pass 60.
  EXPECT_GT(sell[0] - sell[2], 60) << "the sell button is honey";
}

TEST_F(PanelsScreenshotTest, BarForAChest) {
  bar->SetUpData(RecordAt(5, 0));
  const platform::PixelImage shot = Shoot("info_bar_chest.png");
  const std::uint8_t* open = At(shot, CentreOf(*bar->BtnOpenChest) + Vec2{0.0, 30.0});
  // The paper's green and blue differ by only 220 - 198 = 22, so an absent button fails here.
  EXPECT_GT(open[1] - open[2], 40) << "the open button is leaf green";
}

TEST_F(PanelsScreenshotTest, BarForAnEmptyProducer) {
  ItemRef producer = RecordAt(3, 0);
  producer->CurrentItemCandrop = 0;
  // No stock and a period begun a minute ago leave the producer waiting, the state in which both
  // speed-up buttons are expected.
  producer->DropItemTimeStamp = Now() - 60;
  bar->SetUpData(producer);
  const platform::PixelImage shot = Shoot("info_bar_producer.png");
  EXPECT_TRUE(bar->BtnSpeedUp->activeInHierarchy());
  EXPECT_TRUE(bar->BtnSpeedUpAds->activeInHierarchy());
}

TEST_F(PanelsScreenshotTest, ChainList) {
  ListItemInfoPanelController& panel = board_panels_look::BuildListItemInfoPanel(*canvas, *board);
  // Set before OnShow, so the list opens with chain 3 known up to level 4.
  board->SetCurrentUnlockItemLevel(3, 4);
  panel.OnShow("3_1_3");
  Seconds(0.5);
  const platform::PixelImage shot = Shoot("chain_list.png");
  const std::uint8_t* shade = At(shot, {540.0, 30.0});
  // Unshaded paper has a red value of 233, well above the limit.
  EXPECT_LT(shade[0], 160) << "the scene behind is shaded";
}

TEST_F(PanelsScreenshotTest, ChainListOfAChestWithItsDrops) {
  ListItemInfoPanelController& panel = board_panels_look::BuildListItemInfoPanel(*canvas, *board);
  panel.OnShow("16_3_1");
  Seconds(0.5);
  Shoot("chain_list_drops.png");
  EXPECT_TRUE(panel.TaskContentType6->activeInHierarchy());
}

TEST_F(PanelsScreenshotTest, Inventory) {
  InventoryPanelController& panel = board_panels_look::BuildInventoryPanel(*canvas, *board, dataRig.analytics);
  board_panels_look::BuildInventoryButton(*canvas, *board, panel, {960.0, 1700.0});
  for (const char* id : {"3_1_2", "3_1_4", "4_1_3", "1_2_4", "23_6_1"}) {
    // The cell 999, 999 lies off the board; these records go to the inventory only.
    data->AddItemInventory(Record({id, {999, 999}}));
  }
  // Five items in eight slots leave three free, so the picture has both kinds.
  data->GetGameData().InventorySlot = 8;
  panel.OnShow();
  Seconds(0.5);
  const platform::PixelImage shot = Shoot("inventory.png");
  const std::uint8_t* shade = At(shot, {540.0, 30.0});
  EXPECT_LT(shade[0], 160) << "the scene behind is shaded";
}

}  // namespace
}  // namespace lumidell::boardtest
