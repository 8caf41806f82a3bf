// Toggles, text fields and scroll views driven through the pointer and the keyboard.

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "tests/platform/ui/ui_test_support.h"

namespace lumidell::platform::uitest {
namespace {

using ControlsTest = UiTest;

TEST_F(ControlsTest, TogglesFlipOnTapAndAGroupKeepsOneOn) {
  GameObject& root = MakeCanvas();
  auto& group = root.AddComponent<ToggleGroup>();
  Toggle* toggles[2];
  Image* marks[2];
  for (int i = 0; i < 2; ++i) {
    // Centres 300 apart with a width of 100 keep the two boxes from overlapping, so a tap reaches
    // just one toggle.
    GameObject& go = Box(root, std::string("T").append(std::to_string(i)), {200.0 + 300.0 * i, 300.0}, {100.0, 100.0});
    GameObject& mark = go.CreateChild("Mark");
    marks[i] = &mark.AddComponent<Image>();
    toggles[i] = &go.AddComponent<Toggle>();
    toggles[i]->SetGraphic(marks[i]);
  }
  std::vector<bool> changes;
  toggles[0]->onValueChanged.Add([&](bool on) { changes.push_back(on); });
  Frames();

  Tap(ScreenOf(toggles[0]->gameObject()));
  Tap(ScreenOf(toggles[0]->gameObject()));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(marks[0]->enabled()) << "the mark shows only while on";

  toggles[0]->SetGroup(&group);
  toggles[1]->SetGroup(&group);
  Tap(ScreenOf(toggles[0]->gameObject()));
  // Turning on the second toggle makes the group turn off the first, which also runs the first
  // one's onValueChanged with false; that is the last entry checked in changes below.
  Tap(ScreenOf(toggles[1]->gameObject()));
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  Tap(ScreenOf(toggles[1]->gameObject()));
  EXPECT_TRUE(toggles[1]->isOn()) << "without allowSwitchOff the one that is on stays on";
  // Allowing switch-off lifts the rule of one toggle on, so the tap that had no effect before now
  // leaves the group with none on.
  group.SetAllowSwitchOff(true);
  Tap(ScreenOf(toggles[1]->gameObject()));
  EXPECT_FALSE(group.AnyTogglesOn());
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false})) << "turned off by the group too";
  toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes.size(), 4u) << "the silent setter runs no callback";
}

TEST_F(ControlsTest, ATextFieldTakesTypedTextUpToItsLimitUntilTheEditEnds) {
  GameObject& root = MakeCanvas();
  GameObject& go = Box(root, "Field", {400.0, 400.0}, {400.0, 80.0});
  GameObject& textObject = go.CreateChild("Text");
  auto& shown = textObject.AddComponent<Text>();
  GameObject& placeholderObject = go.CreateChild("Placeholder");
  auto& placeholder = placeholderObject.AddComponent<Text>();
  placeholder.SetText("Name");
  auto& field = go.AddComponent<InputField>();
  // The limit counts characters, not bytes: é takes two bytes in UTF-8 but uses up one of the five
  // places.
  field.SetCharacterLimit(5);
  field.SetTextComponent(&shown);
  field.SetPlaceholder(&placeholder);
  std::vector<std::string> values, ends;
  field.onValueChanged.Add([&](const std::string& v) { values.push_back(v); });
  field.onEndEdit.Add([&](const std::string& v) { ends.push_back(v); });
  Frames();

  source.Type("ab");
  Frames();
  EXPECT_TRUE(values.empty()) << "typing goes nowhere before the field is tapped";

  Tap(ScreenOf(go));
  EXPECT_TRUE(field.isFocused());
  EXPECT_EQ(events.currentSelectedGameObject(), &go);
  source.Type("h\xC3\xA9\n");  // "hé" and a newline, which a one-line field drops
  // Two places are taken by "hé", so "llo" fits and both exclamation marks are dropped. Backspace
  // then removes the o, and the reported values are "hé", "héllo" and "héll".
  source.Type("llo!!");
  source.PressKey(Key::Backspace);
  Frames();
  EXPECT_EQ(field.text(), "h\xC3\xA9ll") << "cut at five characters, then one removed";
  // While the field has the focus, the Text shows a caret bar after the string; field.text() does
  // not contain it, and it goes when the edit ends.
  EXPECT_EQ(shown.text(), "h\xC3\xA9ll|");
  EXPECT_FALSE(placeholder.enabled());

  source.PressKey(Key::Return);
  Frames();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"h\xC3\xA9ll"}));
  EXPECT_EQ(shown.text(), "h\xC3\xA9ll");

  Tap(ScreenOf(go));
  // The second edit types nothing, yet its end runs onEndEdit again; values gains no entry.
  Tap(Screen({900.0, 1500.0}));  // a tap elsewhere ends the edit too
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_EQ(values, (std::vector<std::string>{"h\xC3\xA9", "h\xC3\xA9llo", "h\xC3\xA9ll"}))
      << "one change per typed chunk";
}

class ScrollTest : public UiTest {
 protected:
  // The content is 1000 high in a view of 400, which leaves 600 to scroll. Anchored and pivoted at
  // the top edge, it has an anchored y of 0 at the top and 600 at the bottom, so the tests can
  // read the scroll distance straight from it. The row fills the top 100, from 900 to 1000 on the
  // canvas.
  ScrollTest() {
    GameObject& root = MakeCanvas();
    view = &Box(root, "View", {400.0, 800.0}, {400.0, 400.0});
    view->AddComponent<Mask>();
    scroll = &view->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    content = &view->CreateChild("Content");
    content->SetAnchorMin({0.0, 1.0});
    content->SetAnchorMax({1.0, 1.0});
    content->SetPivot({0.5, 1.0});
    content->SetSizeDelta({0.0, 1000.0});
    scroll->SetContent(content);
    GameObject& row = content->CreateChild("Row");
    row.SetAnchorMin({0.0, 1.0});
    row.SetAnchorMax({1.0, 1.0});
    row.SetPivot({0.5, 1.0});
    row.SetSizeDelta({0.0, 100.0});
    row.AddComponent<Image>();
    button = &row.AddComponent<Button>();
    button->onClick.Add([this] { ++clicks; });
    Frames();
  }
  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ScrollTest, DraggingMovesTheContentWithinItsBounds) {
  EXPECT_DOUBLE_EQ(scroll->verticalNormalizedPosition(), 1.0) << "starts at the top";
  const Vec2 start = Screen({400.0, 950.0});
  Drag(start, start + Vec2{0.0, -200.0});  // finger up the screen: content scrolls up
  EXPECT_DOUBLE_EQ(content->anchoredPosition().y, 200.0);
  EXPECT_DOUBLE_EQ(content->anchoredPosition().x, 0.0) << "no horizontal scrolling";
  // A third of the 600 is used up: 1 - 200 / 600 is about 0.667.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0 - 200.0 / 600.0, 1e-9);
  EXPECT_EQ(clicks, 0) << "a drag that starts on a button does not click it";
  EXPECT_FALSE(button->isPressed()) << "the button was released when the drag began";

  // From 200 the drag would reach 2200, but the limit is 600, the content's height minus the
  // view's.
  Drag(start, start + Vec2{0.0, -2000.0});
  EXPECT_DOUBLE_EQ(content->anchoredPosition().y, 600.0) << "held at the bottom end";
  EXPECT_DOUBLE_EQ(scroll->verticalNormalizedPosition(), 0.0);

  scroll->SetVerticalNormalizedPosition(0.5);
  EXPECT_DOUBLE_EQ(content->anchoredPosition().y, 300.0);
  content->SetAnchoredPosition({0.0, -500.0});  // moved out of bounds by code
  // A position set by code is checked only after a frame, because the scroll view brings it back
  // in its update and not through a drag.
  Frames();
  EXPECT_DOUBLE_EQ(content->anchoredPosition().y, 0.0) << "brought back on the next update";
}

TEST_F(ScrollTest, ATapOnARowStillClicks) {
  Tap(Screen({400.0, 950.0}));
  EXPECT_EQ(clicks, 1);
  // This point lies 300 below the content's top, while the row ends at 100, so the tap hits no
  // button.
  Tap(Screen({400.0, 700.0}));  // on the content but below the row
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace lumidell::platform::uitest
