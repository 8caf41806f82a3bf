// The event board in its scene parts on the manual clock: its tick for the whole visit, and the
// recipe containers and ovens played through the items' own handlers. The event run is a plain
// controller with small inline definitions; energy and saves are the main player's.

#include <gtest/gtest.h>

#include "events/board/item_in_queue_event_controller.h"
#include "tests/events/event_board_rig.h"

namespace lumidell::eventtest {
namespace {

// The board binds the run's own lists at start; every period writes the save for as long as
// the player stays (no cap after the 49th), uploading nothing; the first hint waits ten ticks.
TEST_F(EventBoardTest, TheBoardPlaysTheRunAndKeepsSavingForTheWholeVisit) {
  EXPECT_EQ(board->IIDOnBoard, &run->IIDOnBoard);
  EXPECT_EQ(board->ListItemInQueue, &run->ListItemInQueue);
  EXPECT_EQ(controller->Scene(), board) << "the run reaches its board while the scene is shown";
  Place("40_1_1", {0, 0});
  Place("40_1_1", {3, 3});
  Show();
  for (int tick = 1; tick < 10; ++tick) board->OnTick();
  EXPECT_FALSE(board->icCanMerge1) << "no hint before the 10th tick";
  board->OnTick();
  EXPECT_TRUE(board->icCanMerge1) << "the hint on the 10th tick, with no tutorial gate";
  for (int period = 2; period <= 60; ++period) {
    SCOPED_TRACE(period);
    std::filesystem::remove(SavePath());
    for (int i = 0; i < 10; ++i) board->OnTick();
    ASSERT_TRUE(std::filesystem::exists(SavePath())) << "every period writes the save";
  }
  EXPECT_EQ(dataRig.cloud.posted.size(), 0u);
  EXPECT_EQ(board->countPostData, 60);
}

// An ingredient dragged onto a container goes into its slot; the last one turns the container
// into the recipe's target a frame later, saved; a baked oven chimes and produces on a tap.
TEST_F(EventBoardTest, ContainersAndOvensPlayThroughTheItems) {
  const ItemRef container = Place("50_8_1", {3, 3});
  Place("40_1_1", {0, 0});
  Place("41_1_1", {0, 1});
  const ItemRef oven = Place("70_9_1", {6, 8});
  dataRig.gameClock.now = timer->GetUnixTimeStampNow();
  data->GetGameData().EnergyTimeStamp = timer->GetUnixTimeStampNow();
  Show();
  EXPECT_EQ(oven->UnlockStart, 1) << "an oven starts baking once it is on the board";

  DragBy({0, 0}, {{1, 1}, {3, 3}});
  Frames(40);
  EXPECT_EQ(RunIdAt(0, 0), "");
  ASSERT_TRUE(container->Type8SlotIDs);
  EXPECT_EQ((*container->Type8SlotIDs)[0], "40_1_1");
  EXPECT_EQ(board->CurrentSelectedItem.get(), ItemAt(3, 3)) << "the container is selected, its bar shows";

  std::filesystem::remove(SavePath());
  DragBy({0, 1}, {{1, 1}, {3, 3}});
  Frames(40);
  EXPECT_EQ(RunIdAt(3, 3), "60_1_1") << "the filled container became the cake";
  EXPECT_TRUE(std::filesystem::exists(SavePath())) << "and the change was saved";
  EXPECT_EQ(board->LiveItems().size(), run->IIDOnBoard.size()) << "the ingredients left the board with their items";

  sounds.Clear();
  Seconds(61.0);
  EXPECT_EQ(oven->UnlockStart, 2);
  EXPECT_EQ(oven->CurrentItemCandrop, 2);
  const auto played = sounds.effects();
  EXPECT_NE(std::find(played.begin(), played.end(), "sfx_oven_complete"), played.end());
  const int energy = data->Energy();
  TapItem(6, 8);
  TapItem(6, 8);
  EXPECT_EQ(oven->CurrentItemCandrop, 1);
  EXPECT_EQ(data->Energy(), energy - 1);
}

// The run's queue shows one button for its head; a tap puts it on a random free cell, the
// tutorial's tap on the cell it names, and a taken cell leaves it waiting.
TEST_F(EventBoardTest, TheQueueButtonPlacesTheRunsRewards) {
  for (const char* id : {"40_1_1", "41_1_1", "60_1_1"}) {
    run->ListItemInQueue.push_back(std::make_shared<IngameItemData>(id, nullptr, dataRig.guids));
  }
  Place("40_1_2", {2, 2});
  board->tfInQueue = canvas->CreateChild("tfInQueue");
  Show();
  auto button = [&] {
    platform::GameObject* go = board->goInQueue.get();
    return go ? go->GetComponent<ItemInQueueEventController>() : nullptr;
  };
  ASSERT_NE(button(), nullptr);
  button()->OnClick();
  Frames(40);
  EXPECT_EQ(run->ListItemInQueue.size(), 2u);
  EXPECT_EQ(run->IIDOnBoard.back()->ID, "40_1_1");
  ASSERT_NE(button(), nullptr) << "the next head gets its button";
  button()->TutorialOnClick({2, 2});
  Frames(40);
  EXPECT_EQ(run->ListItemInQueue.size(), 2u) << "the named cell is taken";
  button()->TutorialOnClick({5, 6});
  Frames(40);
  EXPECT_EQ(RunIdAt(5, 6), "41_1_1");
  EXPECT_EQ(run->ListItemInQueue.size(), 1u);
}

}  // namespace
}  // namespace lumidell::eventtest
