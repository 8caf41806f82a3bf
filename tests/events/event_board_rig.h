#pragma once
// The event board in its scene parts on the manual clock: the board rig with the event board in
// place of the plain one, playing a plain event run with small inline definitions (chains 40
// and 41, the container 50_8_1 whose two slots take 40_1_1 and 41_1_1 and make the cake 60_1_1,
// the oven 70_9_1 that bakes 60 s). Energy and saves are the main player's.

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
    cake.Final = "60_1_1";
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

}  // namespace eventtest
}  // namespace lumidell
