// The app's widget gallery played through the event system.

#include <gtest/gtest.h>

#include "app/gallery.h"
#include "app/gallery_board.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tests/platform/ui/ui_test_support.h"

namespace lumidell::platform::uitest {
namespace {

class GalleryInputTest : public UiTest {
 protected:
  // canvas is a reference to an object built in the inherited world, so it must be bound here.
  // Frames then runs the new gallery before a test sends input.
  GalleryInputTest() : canvas(app::BuildGallery(world)) { Frames(); }

  // Slots are named x_y, with row 0 at the top of the board and row 8 at the bottom. The slot must
  // exist, as the result of Find is dereferenced at once.
  GameObject& Slot(int x, int y) { return *canvas.Find("Board/" + std::to_string(x) + "_" + std::to_string(y)); }
  std::string EmojiIn(int x, int y) {
    auto* tile = Slot(x, y).GetComponent<app::GallerySlot>()->tile();
    return tile ? tile->emoji() : "";
  }

  GameObject& canvas;
};

TEST_F(GalleryInputTest, DraggingATileOntoAnotherSwapsThem) {
  const std::string first = EmojiIn(0, 0), second = EmojiIn(2, 1);
  // A swap of two equal emoji could not be seen, so the test stops here unless they differ.
  ASSERT_NE(first, second);
  Drag(ScreenOf(Slot(0, 0)), ScreenOf(Slot(2, 1)), 6);
  EXPECT_EQ(EmojiIn(0, 0), second);
  EXPECT_EQ(EmojiIn(2, 1), first);
  EXPECT_EQ(canvas.Find("Status")->GetComponent<Text>()->text(), "Swapped " + first + " and " + second);
  const GameObject& tile = *Slot(2, 1).Find("Tile");
  EXPECT_EQ(tile.anchoredPosition(), (Vec2{0.0, 0.0})) << "settled in the centre of its new slot";
  EXPECT_EQ(HitAt(CentreOf(tile)), "Tile") << "catches the pointer again";

  // Off the top of the board without crossing another slot: back where it came from.
  Drag(ScreenOf(Slot(0, 0)), Screen({CentreOf(Slot(0, 0)).x, 1880.0}));
  // The first drag left second in this slot, so that is the tile expected back.
  EXPECT_EQ(EmojiIn(0, 0), second);
  EXPECT_EQ(canvas.Find("Status")->GetComponent<Text>()->text(), second + " went back");

  // Released between slots after crossing some: on the last slot crossed, as on the game's board.
  const std::string moving = EmojiIn(3, 3), bottom = EmojiIn(3, 8);
  Drag(ScreenOf(Slot(3, 3)), Screen({540.0, 60.0}), 12);
  EXPECT_EQ(EmojiIn(3, 8), moving);
  EXPECT_EQ(EmojiIn(3, 3), bottom);
}

TEST_F(GalleryInputTest, ThePanelOpensAboveEverythingAndCloses) {
  GameObject& panel = *canvas.Find("Panel");
  EXPECT_FALSE(panel.activeSelf());
  Tap(ScreenOf(*canvas.Find("OpenPanel")));
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(HitAt({540.0, 1700.0}), "Panel") << "the shade covers the board";
  Tap(ScreenOf(*panel.Find("Card/Close")));
  EXPECT_TRUE(panel.activeSelf()) << "still on while it plays Disappear";
  // These 12 frames run past the 0.15 s after which the panel is switched off; a check straight
  // after the tap still finds it on.
  Frames(12);  // 0.2 s
  EXPECT_FALSE(panel.activeSelf()) << "switched off 0.15 s after Disappear";
}

TEST_F(GalleryInputTest, TheOtherWidgetsAnswer) {
  auto* toggle = canvas.Find("Toggle")->GetComponent<Toggle>();
  const bool wasOn = toggle->isOn();
  // The tap lands on the label, a child, and the toggle on its parent has to answer it.
  Tap(ScreenOf(*canvas.Find("Toggle/Label")));
  EXPECT_NE(toggle->isOn(), wasOn);

  auto* field = canvas.Find("Field")->GetComponent<InputField>();
  Tap(ScreenOf(*canvas.Find("Field")));
  source.Type("Mia");
  source.PressKey(Key::Return);
  Frames();
  EXPECT_EQ(field->text(), "Mia");

  auto* list = canvas.Find("List")->GetComponent<ScrollRect>();
  const Vec2 middle = ScreenOf(*canvas.Find("List"));
  // Dragging up the screen scrolls away from the top, where the normalized position is 1.
  Drag(middle, middle + Vec2{0.0, -150.0});
  EXPECT_LT(list->verticalNormalizedPosition(), 1.0);
}

}  // namespace
}  // namespace lumidell::platform::uitest
