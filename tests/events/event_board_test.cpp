// The event board in its scene parts on the manual clock: its tick for the whole visit, and the
// recipe containers and ovens played through the items' own handlers. The event run is a plain
// controller with small inline definitions; energy and saves are the main player's.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/data/save_file.h"
#include "events/board/gameplay_event_controller.h"
#include "events/board/item_event_controller.h"
#include "tests/board/board_rig.h"
#include "tests/events/event_rig.h"

namespace lumidell {
namespace boardtest {

// The run the next event board plays (one rig at a time).
inline BaseEventDataController* gRigEvent = nullptr;

template <>
struct BoardFactory<GameplayEventController> {
  static GameplayEventController& Add(GameObject& canvas, BoardServices services) {
    auto& board = canvas.AddComponent<GameplayEventController>(services, [] { return gRigEvent; });
    board.pfIem = board_look::ItemTemplate(
        [](GameObject& go) -> BaseItemController& { return go.AddComponent<ItemEventController>(); });
    return board;
  }
};

}  // namespace boardtest

namespace eventtest {
namespace {

using boardtest::BasicBoardRig;

// The run exists before the board starts.
struct RunFirst {
  RunFirst() {
    run->EventID = 1;
    run->EventStatus = 1;
    events.gameData.CurrentGameEvent = run;
    controller->Bind(run);
    auto def = [&](const std::string& id, int type, int level, const std::string& mergeID) -> ItemDataBase& {
      auto d = std::make_shared<ItemDataBase>();
      d->ID = id;
      d->ItemType = type;
      d->ItemLevel = level;
      d->ItemTypeID = std::stoi(id.substr(0, id.find('_')));
      d->MergeID = mergeID;
      d->DropItem = std::vector<KeyValue>{{"40_1_1", "99"}};
      d->DropItemPoint = std::vector<KeyValue>{{"40_1_1", "5"}};
      controller->ItemDataBases.push_back(d);
      return *d;
    };
    def("40_1_1", 1, 1, "40_1_2");
    def("40_1_2", 1, 2, "0");
    def("41_1_1", 1, 1, "0");
    def("50_8_1", 8, 1, "0");
    def("60_1_1", 1, 1, "0");
    def("35_4_1", 4, 1, "0");
    ItemDataBase& oven = def("70_9_1", 9, 1, "0");
    oven.NumberDropPerStack = 2;
    oven.MaxStack = 1;
    oven.StackRecharge = 60;
    ItemType8Config container;
    container.ItemID = "50_8_1";
    container.Slot1 = std::vector<std::string>{"40_1_1"};
    container.Slot2 = std::vector<std::string>{"41_1_1"};
    ItemType8Receipt cake;
    cake.Target = "60_1_1";
    cake.Source = {"40_1_1", "41_1_1"};
    container.Receipts = {cake};
    controller->ItemType8Configs = {container};
    boardtest::gRigEvent = controller.get();
  }
  ~RunFirst() { boardtest::gRigEvent = nullptr; }
  EventRig events;
  std::unique_ptr<GameEventDataController> controller = events.Make();
  std::shared_ptr<GameDataEvent> run = std::make_shared<GameDataEvent>();
};

class EventBoardTest : public RunFirst, public BasicBoardRig<GameplayEventController> {
 protected:
  std::filesystem::path SavePath() const { return dir.path() / SaveFile::kFileName; }
  ItemRef Place(const std::string& id, Point at) {
    auto record = std::make_shared<IngameItemData>(id, std::make_shared<Point>(at), dataRig.guids);
    run->IIDOnBoard.push_back(record);
    return record;
  }
  // Builds the board anew from the run's records, as a new visit does.
  void Show() {
    board->isInit = false;
    board->InitGameBoard();
    Frames(40);
  }
  std::string RunIdAt(int x, int y) {
    for (const ItemRef& r : run->IIDOnBoard) {
      if (r->Point && *r->Point == Point(x, y)) return r->ID.value_or("?");
    }
    return "";
  }
  void TapItem(int x, int y) {
    IItem* item = ItemAt(x, y);
    ASSERT_NE(item, nullptr);
    platform::PointerEventData e;
    e.position = ScreenOf(x, y);
    dynamic_cast<platform::IPointerClickHandler*>(item)->OnPointerClick(e);
    Frames(40);
  }
};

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

}  // namespace
}  // namespace eventtest
}  // namespace lumidell
