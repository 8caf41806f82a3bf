// A merge played through the real event system: press, move, release.

#include <gtest/gtest.h>

#include "tests/board/board_rig.h"

namespace lumidell::boardtest {
namespace {

class BoardInputTest : public BoardRig {
 protected:
  // Frames run after the press and after each move, so the event system sees every stop on the
  // way. The cast keeps i / steps from being an integer division: with 4 steps the pointer stands
  // at a quarter, a half, three quarters and then exactly at `to`, where it is released.
  void Drag(Vec2 from, Vec2 to, int steps) {
    source.PressAt(from);
    Frames();
    for (int i = 1; i <= steps; ++i) {
      source.MoveTo(from + (to - from) * (static_cast<double>(i) / steps));
      Frames();
    }
    source.ReleaseAt(to);
    Frames();
  }
};

TEST_F(BoardInputTest, DraggingAnItemOntoItsTwinMergesThem) {
  Build({{"3_1_3", {0, 0}}, {"3_1_3", {3, 2}}, {"4_1_1", {1, 1}}});
  IItem* dragged = ItemAt(0, 0);
  source.PressAt(ScreenOf(0, 0));
  Frames();
  source.MoveTo(ScreenOf(1, 1));
  Frames();
  EXPECT_EQ(board->CurrentMoveItem.get(), dragged) << "the drag began";
  EXPECT_NE(dragged->GetTransform().parent(), &SlotObject(0, 0)) << "it hangs above the slots";
  source.MoveTo(ScreenOf(3, 2));
  Frames();
  EXPECT_EQ(dragged->GetPlaceHolderParent(), &Slot(3, 2)) << "the twin's slot took it";
  source.ReleaseAt(ScreenOf(3, 2));
  // The ids are read 40 frames after the release rather than at once, which gives whatever the
  // drop sets going time to finish.
  Frames(40);
  EXPECT_EQ(IdAt(3, 2), "3_1_4");
  EXPECT_EQ(IdAt(0, 0), "");
  EXPECT_EQ(IdAt(1, 1), "4_1_1") << "the item crossed on the way stays";
  EXPECT_FALSE(board->CurrentMoveItem);
  ExpectBoardAndSaveAgree();

  // Released off the board without crossing a slot: back where it came from, and selected.
  Drag(ScreenOf(3, 2), renderer.viewport().CanvasToScreen({540.0, 1880.0}), 1);
  Frames(40);
  EXPECT_EQ(IdAt(3, 2), "3_1_4");
  EXPECT_EQ(board->CurrentSelectedItem.get(), ItemAt(3, 2));
  ExpectBoardAndSaveAgree();
}

}  // namespace
}  // namespace lumidell::boardtest
