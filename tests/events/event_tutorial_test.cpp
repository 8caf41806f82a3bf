// The event tutorial over the event board on the manual clock: the slots a drill lifts above its
// overlay go back under the board whatever ends the overlay (the hinted merge, a tap, the next
// step), and a step is recorded once.

#include "events/tutorial/event_tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/iholder.h"
#include "core/data/data_controller.h"
#include "events/tutorial/simple_tutorial.h"
#include "events/tutorial/tutorial_templates.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "tests/events/event_board_rig.h"

namespace lumidell::eventtest {
namespace {

class EventTutorialTest : public EventBoardTest {
 protected:
  EventTutorialTest() {
    events::AddTutorialTemplates(library, nullptr);
    world.services().Set<ITemplateSource>(&library);
    // A new player's save, as the scene has it once the game is loaded.
    data->LoadLocalData();
    data->AddDoneTutorial("Event_Gameplay_0001");
    Place("40_1_1", Point(3, 4));
    Place("40_1_1", Point(3, 3));
    Show();
  }
  ~EventTutorialTest() override { world.services().Remove<ITemplateSource>(); }

  events::Event1TutorialController& NewTutorial() {
    platform::GameObject& layer =
        platform::CreateCanvasRoot(world, "EventTutorialLayer", events::kTutorialSortingOrder);
    auto& made = layer.AddComponent<events::Event1TutorialController>();
    made.CanvasContain = layer;
    Frames(2);
    return made;
  }
  // Both drill slots sit under the board's slot container.
  void ExpectSlotsHome() {
    for (Point p : {Point(3, 4), Point(3, 3)}) {
      IHolder* slot = board->GetItemHolder(p);
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(slot->GetTransform().parent(), board->itemHoldersContain.get()) << p.X << "," << p.Y;
    }
  }
  int Recorded(const std::string& id) const {
    const auto& list = data->GetGameData().Tutorials;
    return static_cast<int>(std::count(list.begin(), list.end(), id));
  }

  TemplateLibrary library;
};

TEST_F(EventTutorialTest, DrillSlotsGoBackWhateverEndsTheOverlay) {
  struct Way {
    const char* name;
    void (*end)(platform::World&, events::EventTutorial&);
    bool recorded;
  };
  const Way ways[] = {
      {"the hinted merge's re-check", [](platform::World&, events::EventTutorial& t) { t.ReCheckMergeTut(nullptr); },
       true},
      {"a tap on the overlay",
       [](platform::World&, events::EventTutorial& t) {
         auto* overlay = t.goTut ? t.goTut->GetComponent<events::SimpleTutorial>() : nullptr;
         ASSERT_NE(overlay, nullptr);
         overlay->OnClick();
       },
       false},
      {"the next overlay", [](platform::World&, events::EventTutorial& t) { t.CloseOverlay(); }, false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    auto& guide = NewTutorial();
    guide.CheckTutorial();
    ASSERT_EQ(guide.ShownStep(), "Event_Gameplay_0002");
    ASSERT_EQ(guide.LiftedSlots(), 2u);
    EXPECT_NE(board->GetItemHolder(Point(3, 4))->GetTransform().parent(), board->itemHoldersContain.get());
    way.end(world, guide);
    Frames(2);
    EXPECT_EQ(Recorded("Event_Gameplay_0002"), way.recorded ? 1 : 0);
    if (way.recorded) {
      // The next drill holds its own slots, (3,3) among them, until it ends in turn.
      EXPECT_EQ(guide.ShownStep(), "Event_Gameplay_0003");
      EXPECT_EQ(board->GetItemHolder(Point(3, 4))->GetTransform().parent(), board->itemHoldersContain.get());
      guide.CloseOverlay();
      Frames(2);
    }
    ExpectSlotsHome();
    // Each way starts again from the drill, on a tutorial of its own.
    std::erase(data->GetGameData().Tutorials, std::string("Event_Gameplay_0002"));
    world.Destroy(guide.gameObject());
    Frames(2);
  }
}

TEST_F(EventTutorialTest, AReCheckRecordsTheDrillOnceAndShowsTheNextStep) {
  auto& guide = NewTutorial();
  guide.CheckTutorial();
  guide.ReCheckMergeTut(nullptr);
  Frames(2);
  EXPECT_EQ(Recorded("Event_Gameplay_0002"), 1);
  EXPECT_EQ(guide.ShownStep(), "Event_Gameplay_0003");
  EXPECT_EQ(guide.LiftedSlots(), 2u) << "the next drill's own two";
  // A second re-check of the same merge closes the next drill, never records the first again.
  guide.ReCheckMergeTut(nullptr);
  Frames(2);
  EXPECT_EQ(Recorded("Event_Gameplay_0002"), 1);
  EXPECT_EQ(Recorded("Event_Gameplay_0003"), 1);
}

}  // namespace
}  // namespace lumidell::eventtest
