#include "tests/board/board_rig.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace lumidell::boardtest {

std::string ResourcesFolder() {
  const char* env = std::getenv("LUMIDELL_RESOURCES");
  return env ? env : "resources";
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

template <class Board>
BasicBoardRig<Board>::BasicBoardRig() {
  world.services().Set<platform::IRenderer>(&renderer);
  world.services().Set<platform::IAssetSource>(&assets);
  timer = &world.CreateGameObject("GlobalTimer").AddComponent<GlobalTimer>(deviceClock, serverTime);
  data = &world.CreateGameObject("DataController").AddComponent<DataController>(dir.path(), dataRig.Services(dataRig.taskEngine, nullptr, nullptr, &world.parts()));
  EXPECT_TRUE(ReadItemData(ReadText(ResourcesFolder() + "/Item_Data.json"), data->ItemDataBases).ok());
  EXPECT_TRUE(
      ReadDoubleBubbleConfig(ReadText(ResourcesFolder() + "/Double_Bubble_Config.json"), data->DoubleBubbleConfig)
          .ok());
  audio = &world.CreateGameObject("AudioController")
               .AddComponent<AudioController>(dataRig.preferences, AudioController::GameplayClipNames());
  catalogue = &world.CreateGameObject("ResourceHelper").AddComponent<ResourceHelper>();
  board_look::Install(*catalogue);
  pool = &world.CreateGameObject("SmartPool").AddComponent<hollern::tools::SmartPool>();
  canvas = &platform::CreateCanvasRoot(world, "Canvas");
  board = &canvas->AddComponent<Board>(BoardServices{*data, *timer, random, dataRig.guids, *catalogue, *pool,
                                                          taskPanel, tutorial, audio});
  view = &board_look::BuildBoardView(*canvas, *board, {540.0, 900.0});
  GameData& game = data->GetGameData();
  board->InitInGameData(game.IIDOnBoard, game.ListItemInQueue, game.IIDInInventory, game.CurrentUnlockItemLevel,
                        game.ListInitItemIDs);
  Frames();  // the game clock starts
}

template <class Board>
BasicBoardRig<Board>::~BasicBoardRig() {
  world.services().Remove<platform::IAssetSource>();
  world.services().Remove<platform::IRenderer>();
}

template <class Board>
ItemRef BasicBoardRig<Board>::Record(const Placed& p) {
  auto record = std::make_shared<IngameItemData>(p.id, std::make_shared<Point>(p.cell), dataRig.guids);
  record->ITEM_STATUS = p.status;
  if (p.status == ITEM_STATUS::DOUBLE_BUBBLE) record->BubbleTimeStamp = timer->GetUnixTimeStampNow();
  return record;
}

template <class Board>
void BasicBoardRig<Board>::Build(const std::vector<Placed>& placed) {
  for (const Placed& p : placed) data->GetGameData().IIDOnBoard.push_back(Record(p));
  board->BuildBoardFromRecords();
  Frames(40);
}

template <class Board>
ItemRef BasicBoardRig<Board>::RecordAt(int x, int y) {
  for (const ItemRef& r : OnBoard()) {
    if (r->Point && *r->Point == Point(x, y)) return r;
  }
  return nullptr;
}

template <class Board>
std::string BasicBoardRig<Board>::IdAt(int x, int y) {
  ItemRef r = RecordAt(x, y);
  return r ? r->ID.value_or("?") : "";
}

template <class Board>
Vec2 BasicBoardRig<Board>::ScreenOf(int x, int y) {
  const platform::Rect r = SlotObject(x, y).WorldRect();
  return renderer.viewport().CanvasToScreen({r.x + r.width / 2.0, r.y + r.height / 2.0});
}

template <class Board>
void BasicBoardRig<Board>::DragBy(Point from, const std::vector<Point>& over) {
  IItem* item = ItemAt(from.X, from.Y);
  ASSERT_NE(item, nullptr);
  auto* handlers = dynamic_cast<platform::IBeginDragHandler*>(item);
  ASSERT_NE(handlers, nullptr);
  platform::PointerEventData e;
  e.position = ScreenOf(from.X, from.Y);
  e.pointerDrag = item->GetTransform();
  handlers->OnBeginDrag(e);
  IHolder* last = nullptr;
  for (Point p : over) {
    if (auto* leaving = dynamic_cast<platform::IPointerExitHandler*>(last)) leaving->OnPointerExit(e);
    e.position = ScreenOf(p.X, p.Y);
    dynamic_cast<platform::IDragHandler*>(item)->OnDrag(e);
    last = &Slot(p.X, p.Y);
    dynamic_cast<platform::IPointerEnterHandler*>(last)->OnPointerEnter(e);
  }
  if (auto* drop = dynamic_cast<platform::IDropHandler*>(last)) drop->OnDrop(e);
  dynamic_cast<platform::IEndDragHandler*>(item)->OnEndDrag(e);
}

template <class Board>
void BasicBoardRig<Board>::ExpectBoardAndSaveAgree() {
  std::set<const IngameItemData*> records;
  std::set<int> cells;
  for (const ItemRef& r : OnBoard()) {
    ASSERT_TRUE(r && r->Point) << "a record without a cell";
    EXPECT_TRUE(records.insert(r.get()).second) << "listed twice: " << r->ID.value_or("");
    EXPECT_TRUE(cells.insert(r->Point->ToArrayIndex()).second) << "two records on " << r->Point->X << "," << r->Point->Y;
  }
  const std::vector<IItem*> live = board->LiveItems();
  EXPECT_EQ(live.size(), OnBoard().size()) << "every record is shown by one live item";
  for (IItem* item : live) {
    ItemRef r = item->GetIngameItemData();
    ASSERT_TRUE(r);
    EXPECT_TRUE(records.count(r.get())) << "a live item's record is the save's own: " << r->ID.value_or("");
    IHolder* slot = board->GetItemHolder(*r->Point);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetIItem(), item) << "the slot at the record's cell names the item";
    EXPECT_EQ(item->GetTransform().parent(), &slot->GetTransform()) << "the item object hangs under that slot";
  }
}

template class BasicBoardRig<TestBoard>;
template class BasicBoardRig<GamePlayController>;

}  // namespace lumidell::boardtest
