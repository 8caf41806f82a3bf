// The limited-time event's board scene through the game's own start-up: a player on the home
// screen starts event 1 and enters "GamePlayEvent"; the board shows the run's first board, drawn
// by the software renderer. Set LUMIDELL_SHOT_DIR to keep the pictures.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/app/scene_controller.h"
#include "core/data/data_controller.h"
#include "core/ui/theme.h"
#include "events/board/event_info_detail.h"
#include "events/board/gameplay_event_controller.h"
#include "events/event_data/event_data_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/geometry.h"
#include "platform/render/color.h"
#include "platform/render/pixel_image.h"
#include "tests/testkit/game_scene_rig.h"

namespace lumidell {
namespace {

using platform::Vec2;

class EventSceneTest : public testkit::GameSceneRig {
 protected:
  void SetUp() override {
    GameSceneRig::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    LoadHome();
  }

  // Starts event 1 and enters its scene as the event button does; `adjust` changes the run's
  // first board before.
  void EnterNewEvent(const std::function<void(GameDataEvent&)>& adjust = {}) {
    EventDataManager* manager = EventDataManager::Instance(world);
    ASSERT_NE(manager, nullptr) << "the home scene keeps the event data";
    ASSERT_TRUE(manager->GameEvent().StartNewEvent(1).ok());
    if (adjust) adjust(*manager->GameEvent().Record());
    ASSERT_EQ(manager->OnBtnPlayEventClick(), EventButtonAction::EnterEventScene);
    SceneController::Instance(world)->LoadScene("GamePlayEvent", true);
    loop.RunFor(3.0);
    ASSERT_EQ(ActiveScene(), "GamePlayEvent");
  }
};

TEST_F(EventSceneTest, TheEventSceneShowsTheRunsFirstBoard) {
  EnterNewEvent();
  GameplayEventController* board = GameplayEventController::Instance(world);
  ASSERT_NE(board, nullptr);
  const GameDataEvent& run = *DataController::Instance(world)->GetGameData().CurrentGameEvent;
  ASSERT_FALSE(run.IIDOnBoard.empty());
  EXPECT_EQ(board->IIDOnBoard, &run.IIDOnBoard) << "the board edits the run's own list";
  std::map<std::string, int> shown;
  for (IItem* item : board->LiveItems()) ++shown[item->GetIngameItemData()->ID.value_or("")];
  std::map<std::string, int> saved;
  for (const ItemRef& record : run.IIDOnBoard) ++saved[record->ID.value_or("")];
  EXPECT_EQ(shown, saved) << "every record of the first board is shown";
  const platform::PixelImage shot = Shoot("event_board.png");
  EXPECT_GT(Colours(shot, {80.0, 240.0, 920.0, 1320.0}), 200u) << "the board shows its items";
}

// A container and an oven on the board; the selected container's bar shows its slot frames in
// place of the description.
TEST_F(EventSceneTest, TheContainerPanelShowsItsSlots) {
  EnterNewEvent([](GameDataEvent& run) {
    for (const ItemRef& record : run.IIDOnBoard) {
      if (record->Point && *record->Point == Point(5, 6)) {
        record->ID = "1008_9_73";
        record->ITEM_STATUS = ITEM_STATUS::NONE;
      }
    }
  });
  GameplayEventController* board = GameplayEventController::Instance(world);
  ASSERT_NE(board, nullptr);
  IHolder* slot = board->GetItemHolder({4, 6});
  ASSERT_TRUE(slot && slot->GetIItem());
  ASSERT_EQ(slot->GetIItem()->GetIngameItemData()->ID, "1005_8_1");
  TapAt(ScreenOf(slot->GetTransform()));
  InfoDetailController* bar = board->EventInfoDetailController.get();
  ASSERT_NE(bar, nullptr);
  auto* panel = bar->gameObject().GetComponent<EventInfoDetailController>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->Type8Info && panel->Type8Info->activeInHierarchy()) << "the container's slots show";
  EXPECT_FALSE(panel->ObjBackground->activeSelf());
  const platform::PixelImage shot = Shoot("event_container_panel.png");
  // The corner of each slot frame shows the frame's well colour, where the description stood.
  for (int i = 0; i < 2; ++i) {
    const platform::Rect frame = panel->SlotFrames[static_cast<std::size_t>(i)]->WorldRect();
    const Vec2 corner = pictures->ToPicture({frame.x + frame.width - 12.0, frame.y + 12.0});
    const std::uint8_t* px = shot.PixelAt(static_cast<int>(corner.x), static_cast<int>(corner.y));
    const platform::Color well = theme::colors::kPaperDeep;
    EXPECT_NEAR(px[0], well.r * 255.0, 12.0) << "slot " << i;
    EXPECT_NEAR(px[1], well.g * 255.0, 12.0) << "slot " << i;
    EXPECT_NEAR(px[2], well.b * 255.0, 12.0) << "slot " << i;
  }
  IHolder* ovenSlot = board->GetItemHolder({5, 6});
  ASSERT_TRUE(ovenSlot && ovenSlot->GetIItem());
  EXPECT_EQ(ovenSlot->GetIItem()->GetIngameItemData()->UnlockStart, 1) << "the oven bakes";
}

}  // namespace
}  // namespace lumidell
