// The stack of open panels and the open and close protocol, on the manual clock.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "shell/panels/base_panel.h"
#include "shell/panels/panel_protocol.h"

namespace lumidell::shell {
namespace {

using platform::GameObject;

// The stack belongs to a world, so each test's own world starts without one. Helpers make panels
// and read the stack back as names, which gives readable failures.
class PanelTest : public ::testing::Test {
 protected:
  // Sets the kind directly and does not show the panel, so it is not on the stack until a test
  // calls OnShow.
  BasePanel& MakePanel(const std::string& name, PanelType kind = PanelType::none) {
    auto& panel = world.CreateGameObject(name).AddComponent<BasePanel>();
    panel.panelType = kind;
    return panel;
  }
  // The names of the live panels on the stack, bottom first.
  std::vector<std::string> Stack() {
    std::vector<std::string> names;
    // No stack exists until a panel has been shown. That reads as an empty list here, so tests
    // that care about the difference ask Find themselves.
    if (PanelStack* stack = PanelStack::Find(world)) {
      for (BasePanel* panel : stack->panels()) names.push_back(panel->gameObject().name());
    }
    return names;
  }

  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock};
};

// One action on a panel, which is looked up by name among the "A", "B" and "Tut" that every case
// creates.
struct Step {
  enum Op { Show, Hide, DestroyWithoutHide } op;
  std::string panel;
};

// The expected names run from bottom to top, so the last one is also the panel that must be
// reported as current.
struct StackCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> expected;
};

TEST_F(PanelTest, TheStackFollowsItsRules) {
  // In the tutorial case, A and Tut are pushed; B's show is then ignored, and the hides of B and A
  // pop nothing because neither is the tutorial on top. That leaves A and Tut. Without a tutorial,
  // hiding A while B is on top removes B's entry and leaves A.
  const std::vector<StackCase> cases = {
      {"shows push in order", {{Step::Show, "A"}, {Step::Show, "B"}}, {"A", "B"}},
      {"a panel shown twice is pushed twice", {{Step::Show, "A"}, {Step::Show, "A"}}, {"A", "A"}},
      {"a hide pops the top entry, whichever panel it is",
       {{Step::Show, "A"}, {Step::Show, "B"}, {Step::Hide, "A"}},
       {"A"}},
      {"a hide with nothing open does nothing", {{Step::Hide, "A"}}, {}},
      {"a tutorial on top keeps others from pushing and popping",
       {{Step::Show, "A"}, {Step::Show, "Tut"}, {Step::Show, "B"}, {Step::Hide, "B"}, {Step::Hide, "A"}},
       {"A", "Tut"}},
      {"the tutorial's own hide pops", {{Step::Show, "A"}, {Step::Show, "Tut"}, {Step::Hide, "Tut"}}, {"A"}},
      {"a panel destroyed without hiding drops out",
       {{Step::Show, "A"}, {Step::Show, "B"}, {Step::DestroyWithoutHide, "B"}},
       {"A"}},
      {"the next hide after a destroyed top pops the live one below",
       {{Step::Show, "A"}, {Step::Show, "B"}, {Step::DestroyWithoutHide, "B"}, {Step::Hide, "A"}},
       {}},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A separate world for each case keeps entries of one case from reaching the next. The clock
    // comes first because the world refers to it until it is destroyed.
    platform::ManualClock caseClock;
    platform::World caseWorld{caseClock};
    std::map<std::string, BasePanel*> panels;
    for (const char* name : {"A", "B", "Tut"}) {
      auto& panel = caseWorld.CreateGameObject(name).AddComponent<BasePanel>();
      panels[name] = &panel;
    }
    for (const Step& step : c.steps) {
      // Using at() makes a mistyped panel name in the table throw instead of quietly adding a null
      // pointer.
      BasePanel& panel = *panels.at(step.panel);
      switch (step.op) {
        // The name alone decides the kind: "Tut" is shown as a tutorial and the others as an
        // ordinary panel.
        case Step::Show: panel.OnShow(step.panel == "Tut" ? PanelType::Tutorial : PanelType::setting); break;
        case Step::Hide: panel.OnHide(); break;
        // Destroys at once, not at the end of a frame, since no loop runs here. The map still
        // holds the old pointer afterwards, so a case must not name that panel in a later step.
        case Step::DestroyWithoutHide: caseWorld.DestroyImmediate(panel.gameObject()); break;
      }
    }
    std::vector<std::string> names;
    if (PanelStack* stack = PanelStack::Find(caseWorld)) {
      for (BasePanel* panel : stack->panels()) names.push_back(panel->gameObject().name());
    }
    EXPECT_EQ(names, c.expected);
    BasePanel* top = BasePanel::GetCurrentBasePanel(caseWorld);
    if (c.expected.empty()) {
      EXPECT_EQ(top, nullptr);
    } else {
      // An assertion, because the next line dereferences the pointer.
      ASSERT_NE(top, nullptr);
      EXPECT_EQ(top->gameObject().name(), c.expected.back());
    }
  }
}

// The kind passed to OnShow replaces the one set at building, except for none, which leaves it
// alone. Queries look at the kind as it is after showing.
TEST_F(PanelTest, KindsAndQueriesBeforeAndAfterShowing) {
  EXPECT_FALSE(BasePanel::IsShowing(world, PanelType::setting));
  EXPECT_EQ(BasePanel::GetCurrentBasePanel(world), nullptr);
  // Has to come before the first OnShow, which would create the stack.
  EXPECT_EQ(PanelStack::Find(world), nullptr) << "asking makes no stack";

  BasePanel& languages = MakePanel("Languages", PanelType::LanguagesPanel);
  languages.OnShow(PanelType::none);
  EXPECT_EQ(languages.panelType, PanelType::LanguagesPanel) << "none keeps the kind set where it was built";
  BasePanel& rate = MakePanel("Rate", PanelType::setting);
  rate.OnShow(PanelType::RateUsController);
  EXPECT_EQ(rate.panelType, PanelType::RateUsController);
  // Languages lies below Rate by now, so this passes only if the whole stack is searched and not
  // just its top.
  EXPECT_TRUE(BasePanel::IsShowing(world, PanelType::LanguagesPanel)) << "anywhere on the stack";
  // Rate was built as a setting panel but shown as another kind, so its old kind must no longer be
  // found.
  EXPECT_FALSE(BasePanel::IsShowing(world, PanelType::setting));

  BasePanel::ClearStack(world);
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(BasePanel::IsShowing(world, PanelType::RateUsController));
}

TEST_F(PanelTest, TheStackOutlivesSceneChangesAndForgetsTheirPanels) {
  (void)world.scenes().RegisterScene("Home", [this](platform::Scene&) { MakePanel("HomePanel"); });
  (void)world.scenes().RegisterScene("Event", [](platform::Scene&) {});
  (void)world.scenes().LoadScene("Home");
  // The panel is made by the scene's own builder, so frames have to run before it can be looked up
  // on the next line.
  loop.RunFrames(2);
  world.FindObjectOfType<BasePanel>()->OnShow(PanelType::setting);
  ASSERT_EQ(Stack(), std::vector<std::string>{"HomePanel"});

  (void)world.scenes().LoadScene("Event");
  loop.RunFrames(2);
  // Separates two outcomes that Stack() would report alike: the stack itself survived, and only
  // the entry of the destroyed scene's panel is gone.
  ASSERT_NE(PanelStack::Find(world), nullptr) << "kept across the change";
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(BasePanel::GetCurrentBasePanel(world), nullptr) << "never hands out a destroyed panel";
  EXPECT_FALSE(BasePanel::IsShowing(world, PanelType::setting));
}

// --- the open and close protocol ---------------------------------------------------------------

struct CloseCase {
  // With innerTarget set, the rule's action falls on a child of the panel, while the animation
  // still plays on the panel.
  const char* name;
  PanelCloseRule rule;
  bool innerTarget;
};

// Runs each closing rule through the same steps: the animation starts at once, nothing else
// changes until the rule's wait is over, then the follow-up runs once and the target is destroyed
// or switched off.
TEST_F(PanelTest, ClosingWaitsThePanelsTimeThenDestroysOrDeactivates) {
  const std::vector<CloseCase> cases = {
      {"pop-up made on demand", panel_close::kPopup, false},
      {"panel of the scene", panel_close::kScenePanel, false},
      {"settings: its inner panel", panel_close::kSetting, true},
      {"season pop-up", panel_close::kSeasonEventPopup, false},
      {"shop", panel_close::kShop, true},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& panel = world.CreateGameObject(c.name);
    auto& animator = panel.AddComponent<platform::Animator>(std::vector<platform::AnimatorState>{
        {"Idle", 1.0, true, {}, {}}, {kAppearState, 0.25, false, {}, {}}, {kDisappearState, 0.15, false, {}, {}}});
    GameObject& inner = panel.CreateChild("Contain");
    // A rule may destroy the panel or its child, after which plain references would dangle. Weak
    // references turn null instead and can be tested.
    platform::WeakRef<GameObject> panelRef(panel);
    platform::WeakRef<GameObject> innerRef(inner);
    int followUps = 0;
    loop.RunFrame();

    ClosePanel(
        panel, c.rule, [&followUps] { ++followUps; }, c.innerTarget ? &inner : nullptr);
    // Checked before any frame runs, so ClosePanel itself must switch the state rather than leave
    // it to a later update.
    EXPECT_EQ(animator.currentStateName(), kDisappearState);
    // Together with the 0.1 s run below this looks 0.05 s before and 0.05 s after the end of the
    // wait, so a rule with a wait of 0.2 s would be checked at 0.15 and 0.25 s.
    loop.RunFor(c.rule.wait - 0.05);
    EXPECT_TRUE(panelRef && panelRef->activeSelf() && inner.activeSelf()) << "still there before the wait";
    EXPECT_EQ(followUps, 0);
    loop.RunFor(0.1);
    EXPECT_EQ(followUps, 1);
    GameObject* closed = c.innerTarget ? innerRef.get() : panelRef.get();
    if (c.rule.then == PanelCloseAction::Destroy) {
      EXPECT_EQ(closed, nullptr);
    } else {
      ASSERT_NE(closed, nullptr);
      EXPECT_FALSE(closed->activeSelf());
      if (c.innerTarget) {
        EXPECT_TRUE(panel.activeSelf()) << "the panel's own object stays on";
      }
    }
    // Whatever a rule left alive, switched off or with its child gone, is removed before the next
    // case.
    if (panelRef) world.DestroyImmediate(*panelRef);
  }
}

// Closing begins with time running and is then frozen. A full second of frames adds nothing to the
// wait, and 0.2 s after time resumes the panel is gone, so the wait picks up again instead of
// being lost.
TEST_F(PanelTest, TheWaitIsScaledTime) {
  GameObject& panel = world.CreateGameObject("Panel");
  loop.RunFrame();
  ClosePanel(panel, panel_close::kScenePanel);
  world.time().SetTimeScale(0.0);
  loop.RunFor(1.0);
  EXPECT_TRUE(panel.activeSelf()) << "time stands still";
  world.time().SetTimeScale(1.0);
  loop.RunFor(0.2);
  EXPECT_FALSE(panel.activeSelf());
}

// Nothing calls the animator or OnShow here: the component alone must move it out of Idle during
// the popup's first frame.
TEST_F(PanelTest, AMadePopupAppearsWhenItStarts) {
  GameObject& popup = world.CreateGameObject("Popup");
  auto& animator = popup.AddComponent<platform::Animator>(
      std::vector<platform::AnimatorState>{{"Idle", 1.0, true, {}, {}}, {kAppearState, 0.25, false, {}, {}}});
  popup.AddComponent<AppearOnStart>();
  loop.RunFrame();
  EXPECT_EQ(animator.currentStateName(), kAppearState);
}

}  // namespace
}  // namespace lumidell::shell
