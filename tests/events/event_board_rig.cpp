/*
 * Sets up the saved event run and its definitions before a board exists, then gives tests helpers
 * to fill, redraw, read and tap that board. RunFirst is the first base of EventBoardTest, so its
 * constructor has published the controller through gRigEvent before the board rig is constructed,
 * and its destructor clears the pointer after the board rig is gone. Place adds records to the
 * run, Show rebuilds the board from them, and RunIdAt reads the records rather than the items.
 */
#include "tests/events/event_board_rig.h"

#include <memory>
#include <string>
#include <vector>

namespace lumidell {
namespace boardtest {

template class BasicBoardRig<GameplayEventController>;

}  // namespace boardtest

namespace eventtest {

RunFirst::RunFirst() {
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
    // The reference stays valid as the list grows, because the list holds shared pointers; the
    // oven's fields set later through it reach the registered definition.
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
RunFirst::~RunFirst() { boardtest::gRigEvent = nullptr; }

std::filesystem::path EventBoardTest::SavePath() const { return dir.path() / SaveFile::kFileName; }
ItemRef EventBoardTest::Place(const std::string& id, Point at) {
  auto record = std::make_shared<IngameItemData>(id, std::make_shared<Point>(at), dataRig.guids);
  run->IIDOnBoard.push_back(record);
  return record;
}
void EventBoardTest::Show() {
  board->isInit = false;
  board->InitGameBoard();
  Frames(40);
}
std::string EventBoardTest::RunIdAt(int x, int y) {
  for (const ItemRef& r : run->IIDOnBoard) {
    // The "?" marks a record without an ID, so it can't be mistaken for the "" of an empty cell.
    if (r->Point && *r->Point == Point(x, y)) return r->ID.value_or("?");
  }
  return "";
}
void EventBoardTest::TapItem(int x, int y) {
  IItem* item = ItemAt(x, y);
  // A fatal assertion here ends only this helper; the calling test goes on.
  ASSERT_NE(item, nullptr);
  platform::PointerEventData e;
  e.position = ScreenOf(x, y);
  dynamic_cast<platform::IPointerClickHandler*>(item)->OnPointerClick(e);
  Frames(40);
}

}  // namespace eventtest
}  // namespace lumidell
