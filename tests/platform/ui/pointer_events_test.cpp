// The order and targets of pointer events.

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "tests/platform/ui/ui_test_support.h"

namespace lumidell::platform::uitest {
namespace {

// Scripts presses, moves and releases, runs frames, and checks which objects receive which pointer
// events and in what order. Recorders attached to the objects write into one shared journal, which
// the tests take and compare with an expected sequence or count. Input waits on the source until a
// frame runs, so the frame between two steps decides which events fall together. Other tests query
// hits directly or watch a button's clicks, colour and scale instead of the journal.
class PointerEventsTest : public UiTest {
 protected:
  Recorder& Record(GameObject& go) { return go.AddComponent<Recorder>(journal); }
  // Hands over what was noted so far and starts again from nothing. A moved-from vector has no
  // guaranteed content, so the explicit clear is what ensures the next sequence begins empty.
  Journal Take() {
    Journal taken = std::move(journal);
    journal.clear();
    return taken;
  }
  // Recorders keep a reference to this member, so it may be emptied but not replaced by another
  // object. It is destroyed before the base fixture's world, so no event may be noted while the
  // world is torn down.
  Journal journal;
};

// In a window wider than the canvas, the bars beside it take no pointer: an object that reaches
// past the canvas's edge (a menu slid out) is hit only where the canvas shows it.
TEST_F(PointerEventsTest, NothingInTheBarsBesideTheCanvasTakesAPointer) {
  renderer.SetScreenSize({2160.0, 1920.0});  // the canvas is the middle half
  GameObject& canvas = MakeCanvas();
  Box(canvas, "goOut", {-100.0, 960.0}, {400.0, 300.0});  // from -300 to 100 in canvas units
  EXPECT_EQ(HitAt({50.0, 960.0}), "goOut") << "its part on the canvas";
  EXPECT_EQ(HitAt({-200.0, 960.0}), "") << "its part in the bar";
  // This takes screen pixels, not canvas units: the canvas starts at pixel 540, so pixel 100 is
  // canvas x -440, inside the left bar.
  EXPECT_TRUE(events.RaycastAll({100.0, 960.0}).empty());
}

TEST_F(PointerEventsTest, DraggingAnItemOntoAnotherSlotSendsTheEngineSequence) {
  GameObject& root = MakeCanvas();
  GameObject& board = root.CreateChild("Board");
  board.SetAnchorMin({0.0, 0.0});
  board.SetAnchorMax({1.0, 1.0});
  GameObject& a = Box(board, "A", {200.0, 500.0}, {100.0, 100.0});
  GameObject& b = Box(board, "B", {500.0, 500.0}, {100.0, 100.0});
  Record(a);
  Record(b);
  GameObject& item = a.CreateChild("Item");
  item.SetSizeDelta({100.0, 100.0});
  // The image gives Item something to be hit; without a graphic the press would go to A's image
  // behind it.
  item.AddComponent<Image>();
  auto& group = item.AddComponent<CanvasGroup>();
  // Like a board item: lifted above the slots and transparent to the pointer while dragged.
  Record(item).onBeginDrag = [&](PointerEventData&) {
    ASSERT_TRUE(item.SetParent(&board, true).ok());
    group.SetBlocksRaycasts(false);
  };

  source.PressAt(Screen({200.0, 500.0}));
  Frames();
  source.MoveTo(Screen({215.0, 500.0}));  // past the threshold, still over the item
  Frames();
  source.MoveTo(Screen({350.0, 500.0}));  // between the slots
  Frames();
  source.MoveTo(Screen({500.0, 500.0}));
  Frames();
  source.ReleaseAt(Screen({500.0, 500.0}));
  Frames();

  // Enter and exit reach the ancestors too, so A is entered along with Item, and A still gets its
  // exit although Item has left it by then. In each frame the hover changes come before the drag
  // event. The handler does not move Item, so at x 350 the pointer is over neither slot. On
  // release the order is up, drop, endDrag and exit, with no click because a drag took place.
  EXPECT_EQ(Take(), (Journal{"Item.enter", "A.enter", "Item.down", "Item.beginDrag", "Item.drag", "Item.exit", "A.exit",
                             "Item.drag", "B.enter", "Item.drag", "Item.up", "B.drop", "Item.endDrag", "B.exit"}));
  // The finished drag must let go of its object, or later events of this pointer would still be
  // tied to Item.
  EXPECT_EQ(events.pointer(0)->pointerDrag.get(), nullptr);
  EXPECT_FALSE(events.IsPointerOverGameObject(0)) << "a lifted finger is over nothing";
}

TEST_F(PointerEventsTest, AClickNeedsTheReleaseOnThePressedObjectWithoutADrag) {
  GameObject& root = MakeCanvas();
  GameObject& target = Box(root, "Target", {300.0, 300.0}, {200.0, 200.0});
  Record(target);
  GameObject& other = Box(root, "Other", {700.0, 300.0}, {200.0, 200.0});
  Record(other);

  struct Case {
    const char* what;
    Vec2 moveTo;
    Vec2 releaseAt;
    bool clicked;
  };
  // The small move is 6 units on each axis, about 8.5 in all. The third case returns to its
  // starting point, so only the drag in between can cancel the click. The fourth jumps to Other in
  // the release itself, without a move before it.
  const Case cases[] = {
      {"still", {300.0, 300.0}, {300.0, 300.0}, true},
      {"moved less than the threshold", {306.0, 306.0}, {306.0, 306.0}, true},
      {"moved past the threshold", {340.0, 300.0}, {300.0, 300.0}, false},
      {"released over another object", {300.0, 300.0}, {700.0, 300.0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock.Advance(1.0);  // no double click between the cases
    source.PressAt(Screen({300.0, 300.0}));
    Frames();
    source.MoveTo(Screen(c.moveTo));
    Frames();
    source.ReleaseAt(Screen(c.releaseAt));
    Frames();
    const Journal got = Take();
    // Events are counted rather than compared as a list, since the enter, exit and drag events
    // differ from case to case.
    EXPECT_EQ(std::count(got.begin(), got.end(), "Target.click"), c.clicked ? 1 : 0);
    EXPECT_EQ(std::count(got.begin(), got.end(), "Target.up"), 1) << "the pressed object always gets its up";
    EXPECT_EQ(std::count(got.begin(), got.end(), "Other.click") + std::count(got.begin(), got.end(), "Other.down"), 0);
  }
}

TEST_F(PointerEventsTest, EventsBubbleToTheFirstHandlerAndDoubleTapsCount) {
  GameObject& root = MakeCanvas();
  GameObject& card = Box(root, "Card", {400.0, 400.0}, {300.0, 300.0});
  Record(card);
  // Card's lower left corner is at (250, 250), so the icon's centre is at (400, 400), right under
  // the taps. Its image is hit first and the events climb to Card.
  GameObject& icon = Box(card, "Icon", {150.0, 150.0}, {60.0, 60.0});  // no handlers of its own
  (void)icon;
  Tap(Screen({400.0, 400.0}));
  EXPECT_EQ(Take(), (Journal{"Card.enter", "Card.down", "Card.up", "Card.click", "Card.exit"}));
  EXPECT_EQ(events.pointer(0)->clickCount, 1);
  Tap(Screen({400.0, 400.0}));
  EXPECT_EQ(events.pointer(0)->clickCount, 2) << "a second tap within 0.3 s";
}

TEST_F(PointerEventsTest, AMousePointerHoversWithoutAPress) {
  GameObject& root = MakeCanvas();
  Record(Box(root, "Box", {400.0, 400.0}, {100.0, 100.0}));
  source.MoveTo(Screen({400.0, 400.0}), 0, PointerKind::Mouse);
  Frames();
  // Still inside the box, which reaches from 350 to 450, so this move must add no second enter.
  source.MoveTo(Screen({410.0, 400.0}), 0, PointerKind::Mouse);
  Frames();
  source.MoveTo(Screen({900.0, 900.0}), 0, PointerKind::Mouse);
  Frames();
  EXPECT_EQ(Take(), (Journal{"Box.enter", "Box.exit"}));
}

TEST_F(PointerEventsTest, ButtonsClickOnlyWhileEveryGroupAboveAllowsInteraction) {
  GameObject& root = MakeCanvas();
  GameObject& panel = root.CreateChild("Panel");
  panel.SetAnchorMin({0.0, 0.0});
  panel.SetAnchorMax({1.0, 1.0});
  auto& group = panel.AddComponent<CanvasGroup>();
  GameObject& go = Box(panel, "Button", {300.0, 300.0}, {200.0, 100.0});
  auto& button = go.AddComponent<Button>();
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });
  Frames();

  group.SetInteractable(false);
  // The group's change shows in the button's colour only after a frame has run.
  Frames();
  EXPECT_EQ(go.GetComponent<Image>()->tint(), button.colors().disabledColor) << "shows the disabled look";
  Tap(ScreenOf(go));
  EXPECT_EQ(clicks, 0);

  group.SetInteractable(true);
  Tap(ScreenOf(go));
  EXPECT_EQ(clicks, 1);

  // The group allows interaction again here, so the button's own switch alone must stop the click.
  button.SetInteractable(false);
  Tap(ScreenOf(go));
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, ATintedButtonShowsItsPressedLookWhileHeld) {
  GameObject& root = MakeCanvas();
  GameObject& go = Box(root, "Button", {300.0, 300.0}, {200.0, 100.0});
  auto& button = go.AddComponent<Button>();
  Frames();
  source.PressAt(ScreenOf(go));
  Frames();
  EXPECT_EQ(go.GetComponent<Image>()->tint(), button.colors().pressedColor);
  source.ReleaseAt(ScreenOf(go));
  Frames();
  EXPECT_EQ(go.GetComponent<Image>()->tint(), button.colors().normalColor);

  // Switched while nothing is pressed, so the next press starts from the normal scale of 1.
  button.SetTransition(SelectableTransition::Scale);
  source.PressAt(ScreenOf(go));
  Frames();
  EXPECT_DOUBLE_EQ(go.localScale().x, button.pressedScale());
  source.ReleaseAt(ScreenOf(go));
  Frames();
  EXPECT_DOUBLE_EQ(go.localScale().x, 1.0);
}

}  // namespace
}  // namespace lumidell::platform::uitest
