// The overlay of a board item: effect switches, the recharge clock and the chest marks.

#include <gtest/gtest.h>

#include "board/effect_item_controller.h"
#include "platform/ui/image.h"
#include "tests/board/board_rig.h"

namespace lumidell::boardtest {
namespace {

// Exercises the effect overlay of a single board item and reads the result back from its scene
// objects. The fixture builds a board with one item at cell (0, 0) and borrows that item's overlay
// as fx. An animated clock sets ignoreChangeClock, which blocks clock and chest mark calls until
// the animation ends or the item is removed, so the tests advance time with Seconds before
// checking the final state.
class EffectItemControllerTest : public BoardRig {
 protected:
  EffectItemControllerTest() {
    Build({{"3_1_1", {0, 0}}});
    fx = dynamic_cast<BaseItemController*>(ItemAt(0, 0))->effects.get();
  }
  double Fill() const { return fx->ClockMask->fillAmount(); }
  EffectItemController* fx = nullptr;
};

TEST_F(EffectItemControllerTest, AnEffectIsOneObjectWhileOnAndGoesBackToThePoolWhenOff) {
  const int children = fx->gameObject().childCount();
  fx->SetActiveItemEff(ITEM_EFFECT::effCanDrop, false);
  EXPECT_EQ(fx->gameObject().childCount(), children) << "off when off: nothing";
  fx->SetActiveItemEff(ITEM_EFFECT::effCanDrop, true);
  // Taken while the effect is on, so that the last check can follow this same object into the
  // pool's container.
  GameObject* shown = fx->ItemsEffect[static_cast<std::size_t>(ITEM_EFFECT::effCanDrop)].get();
  fx->SetActiveItemEff(ITEM_EFFECT::effCanDrop, true);
  EXPECT_EQ(fx->gameObject().childCount(), children + 1) << "on twice keeps one object";
  fx->SetActiveItemEff(ITEM_EFFECT::effCanDrop, false);
  EXPECT_EQ(fx->gameObject().childCount(), children);
  EXPECT_EQ(shown->parent(), &pool->Container());
}

TEST_F(EffectItemControllerTest, TheClockShowsTheTimeLeftAndAnAnimatedClockIgnoresEveryChange) {
  // The fill is the share of time left, 1 - percent, held at zero: 0.25 gives 0.75, and 1.5 gives
  // 0.0 instead of -0.5.
  for (const auto& [percent, fill] : std::vector<std::pair<float, double>>{{0.0f, 1.0}, {0.25f, 0.75}, {1.5f, 0.0}}) {
    fx->ShowClock(percent, false);
    EXPECT_NEAR(Fill(), fill, 1e-6) << percent;
  }
  fx->ShowClock(0.5f, true);
  EXPECT_TRUE(fx->ignoreChangeClock);
  Seconds(0.4);
  // Applied, this call would leave a fill of 0.1. The 0.5 read after the animation shows that it
  // was dropped, not merely postponed.
  fx->ShowClock(0.9f, false);
  fx->HideClock();
  fx->SetActiveItemEff(ITEM_EFFECT::effChestCanDrop, true);
  EXPECT_TRUE(fx->Clock->activeSelf());
  EXPECT_FALSE(fx->IsEffectOn(ITEM_EFFECT::effChestCanDrop));
  Seconds(1.2);
  EXPECT_FALSE(fx->ignoreChangeClock);
  EXPECT_EQ(fx->Clock->localPosition(), EffectItemController::kClockRest) << "back in its resting place";
  EXPECT_NEAR(Fill(), 0.5, 1e-6);
  fx->ShowClock(0.6f, false);
  EXPECT_NEAR(Fill(), 0.4, 1e-6) << "the next tick updates it again";

  fx->ShowClock(1.0f, true);
  Seconds(1.3);
  EXPECT_FALSE(fx->Clock->activeSelf()) << "a clock that reached full goes";
  EXPECT_TRUE(fx->IsEffectOn(ITEM_EFFECT::effCanDrop));
  EXPECT_EQ(fx->Clock->localScale(), (Vec3{1.0, 1.0, 1.0}));
}

TEST_F(EffectItemControllerTest, AnAnimatedClockCutShortDoesNotDeafenTheItemsNextLife) {
  fx->ShowClock(0.5f, true);
  ItemAt(0, 0)->OnRemove();  // back to the pool mid-animation
  EXPECT_FALSE(fx->ignoreChangeClock);
  EXPECT_EQ(fx->Clock->localPosition(), EffectItemController::kClockRest);
  board->SpawnItemController("3_1_2", Slot(1, 1), {}, ITEM_STATUS::NONE);
  ASSERT_EQ(dynamic_cast<BaseItemController*>(ItemAt(1, 1))->effects.get(), fx) << "the pooled copy again";
  fx->ShowClock(0.25f, false);
  EXPECT_NEAR(Fill(), 0.75, 1e-6);
}

TEST_F(EffectItemControllerTest, AChestThatOpensShowsNoOpenMarks) {
  struct Case {
    bool active;
    int unlockStart;
    bool task0_1_12Done;
    bool canOpen;
    bool openMe;
  };
  // Both marks need an active chest with unlockStart 0, and goOpenMe also needs the task not done.
  // One overlay runs through all rows, so a row must also clear what the row before it switched
  // on.
  for (const Case& c : std::vector<Case>{{true, 0, false, true, true},
                                         {true, 0, true, true, false},
                                         {false, 0, false, false, false},
                                         {true, 1, false, false, false},
                                         {true, 2, false, false, false}}) {
    SCOPED_TRACE(std::to_string(c.unlockStart) + (c.active ? " active" : " inactive"));
    fx->SetEnableCanOpenChest(c.active, c.unlockStart, c.task0_1_12Done);
    EXPECT_EQ(fx->CanOpenChest->activeSelf(), c.canOpen);
    EXPECT_EQ(fx->IsEffectOn(ITEM_EFFECT::goOpenMe), c.openMe);
  }
}

}  // namespace
}  // namespace lumidell::boardtest
