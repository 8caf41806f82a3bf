// The board with items of every status, drawn by the software renderer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "board/effect_item_controller.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"
#include "tests/board/board_rig.h"
#include "tests/board/offscreen_board.h"

namespace lumidell::boardtest {
namespace {

using S = ITEM_STATUS;

// Draws the rig's board to pixels and samples them by slot. A test builds the board, lets it
// settle, takes one shot and reads colours at offsets from slot centres.
class BoardScreenshotTest : public BoardRig {
 protected:
  platform::PixelImage Draw() { return offscreen.Draw(); }
  // The pixel at an offset (canvas units) from the centre of a slot.
  const std::uint8_t* At(const platform::PixelImage& shot, int x, int y, Vec2 offset = {}) {
    const platform::Rect r = SlotObject(x, y).WorldRect();
    // The point goes through the offscreen renderer's viewport, since the shot has that renderer's
    // size; ScreenOf in the rig uses the null renderer's viewport instead.
    const Vec2 p =
        offscreen->viewport().CanvasToScreen({r.x + r.width / 2.0 + offset.x, r.y + r.height / 2.0 + offset.y});
    return shot.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // Largest channel minus smallest: 0 for pure grey and larger for stronger colour, so (200, 180,
  // 150) gives 50.
  static int Spread(const std::uint8_t* p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}); }

  OffscreenBoard offscreen{world, *canvas, renderer};
};

TEST_F(BoardScreenshotTest, EveryStatusReadsAtAGlance) {
  data->ListGameCurrentTasks.push_back(std::make_shared<GameTask>());
  // The task asks for one 8_1_2, which the loop below puts at (6, 0), where the check mark is
  // looked for.
  data->ListGameCurrentTasks.back()->CompleteCondition = {KeyValue("8_1_2", "1")};
  std::vector<Placed> placed;
  const char* ids[] = {"3_1_1",  "3_1_3",  "4_1_2",  "5_1_4",  "6_1_2", "7_1_1",  "8_1_2",  "9_1_3",  "10_1_1",
                       "11_1_2", "12_1_5", "13_1_1", "14_1_3", "2_2_1", "16_3_1", "20_4_2", "22_4_1", "35_4_2"};
  // Fills rows of seven from the top of the list: index 13, the producer 2_2_1, lands at (6, 1),
  // and index 17 at (3, 2). The next free cell is (4, 2).
  for (int i = 0; i < 18; ++i) placed.push_back({ids[i], Point(i % 7, i / 7)});
  placed.push_back({"3_1_8", {4, 2}});
  placed.push_back({"5_1_2", {1, 4}, S::DOUBLE_BUBBLE});
  placed.push_back({"7_1_2", {3, 4}, S::COBWEBBED});
  placed.push_back({"6_1_1", {5, 4}, S::SEAL_CARTON});
  placed.push_back({"6_1_1", {0, 6}, S::SEAL_CARTON});
  placed.push_back({"6_1_1", {1, 6}, S::SEAL_CARTON});
  // These two share an id, one cobwebbed and one plain, to make the hint pair animated below.
  placed.push_back({"4_1_3", {3, 6}, S::COBWEBBED});
  placed.push_back({"4_1_3", {5, 6}});
  Build(placed);
  // Selected, a wiggling hint pair and a producer's recharge clock a quarter through.
  dynamic_cast<BaseItemController*>(ItemAt(5, 6))->OnReSelectItem();
  ItemAt(3, 6)->DOCanMergeAnimation();
  ItemAt(5, 6)->DOCanMergeAnimation();
  dynamic_cast<BaseItemController*>(ItemAt(6, 1))->effects->ShowClock(0.25f, false);
  // About 1.2 seconds at 60 frames a second, on top of the 40 frames Build has run.
  Frames(70);  // the spawn sparkles are over

  const platform::PixelImage shot = Draw();
  ASSERT_EQ(shot.width, 540);
  const Vec2 tileCorner{-50.0, 46.0};  // inside the item tile, clear of the picture and the badges
  // The bounds leave a gap: a plain tile must spread over 25 and a cobwebbed one under 12, so one
  // colour cannot pass both.
  EXPECT_GT(Spread(At(shot, 0, 0, tileCorner)), 25) << "a plain item stands on its tinted tile";
  const std::uint8_t* cobweb = At(shot, 3, 4, tileCorner);
  EXPECT_LT(Spread(cobweb), 12) << "a cobweb greys its tile";
  const std::uint8_t* bubble = At(shot, 1, 4, {-38.0, 0.0});
  // The bytes promote to int before subtracting, so a red pixel gives a negative number and fails
  // instead of wrapping round.
  EXPECT_GT(bubble[2] - bubble[0], 25) << "a bubble is blue";
  const std::uint8_t* carton = At(shot, 5, 4, tileCorner);
  EXPECT_GT(carton[0] - carton[2], 50) << "a carton is cardboard";
  const std::uint8_t* frame = At(shot, 5, 6, {0.0, 67.0});
  EXPECT_GT(frame[0] - frame[2], 80) << "the selection frame is gold";
  // Starts at the lowest possible green minus red. The loops take 49 samples, 4 units apart,
  // around (44, -44) and keep the greenest, so the thin mark may sit up to 12 units off.
  int green = -255;
  for (double dx = -12.0; dx <= 12.0; dx += 4.0) {
    for (double dy = -12.0; dy <= 12.0; dy += 4.0) {
      const std::uint8_t* p = At(shot, 6, 0, {44.0 + dx, -44.0 + dy});
      green = std::max(green, p[1] - p[0]);
    }
  }
  EXPECT_GT(green, 40) << "the task check mark is green";
  EXPECT_LT(Spread(At(shot, 0, 3, tileCorner)), 60) << "an empty slot";

  testkit::TempDir folder;
  ASSERT_TRUE(platform::SavePng(shot, folder / "board.png").ok());
  // With the variable set, a second copy goes to that folder. Its result is dropped, so a failed
  // write there does not fail the test.
  if (const char* keep = std::getenv("LUMIDELL_SHOT_DIR"))
    (void)platform::SavePng(shot, std::string(keep) + "/board.png");
}

}  // namespace
}  // namespace lumidell::boardtest
