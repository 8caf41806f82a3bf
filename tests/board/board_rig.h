#pragma once
// A headless board built from records: a World on a manual clock with the UI services, the game
// clock, a data controller holding the real item definitions, the catalogue with the board's
// looks, the object pool and a board view of 63 slots. Frames run at 60 a second.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/base_item_controller.h"
#include "board/board_controller.h"
#include "board/board_look.h"
#include "board/game_play_controller.h"
#include "board/item_holder.h"
#include "board/ports/board_hooks.h"
#include "core/app/audio_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/config_readers.h"
#include "core/data/data_controller.h"
#include "core/ports/server_time.h"
#include "core/time/global_timer.h"
#include "core/tools/smart_pool.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/audio/world_audio.h"
#include "platform/base/asset_store.h"
#include "platform/base/clock.h"
#include "platform/base/random.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/render/null_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/input_event.h"
#include "tests/core/core_fakes.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::boardtest {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// The game's resources folder (LUMIDELL_RESOURCES, else "resources").
std::string ResourcesFolder();
std::string ReadText(const std::string& path);

class RecordingTaskPanel final : public ITaskNotification {
 public:
  void CheckNotification() override { ++checks; }
  int checks = 0;
};

class RecordingTutorial final : public IBoardTutorial {
 public:
  void DeAcvitePassiveHand() override { ++handsHidden; }
  void ReCheckMergeTut(const ItemRef& iid) override { rechecks.push_back(iid ? iid->ID.value_or("") : "none"); }
  void CheckFirstMergeTutorial() override { ++chainListChecks; }
  int handsHidden = 0;
  int chainListChecks = 0;
  std::vector<std::string> rechecks;
};

// The board as a derived board would make it, with its information bar and view switch observable.
class TestBoard final : public BoardController {
 public:
  using BoardController::BoardController;
  using BoardController::SpawnItemController;
  bool IsInGamePlay() const override { return shown; }
  void OnShowInfo(const ItemRef& iid) override { shownInfo.push_back(iid); }
  bool shown = true;
  std::vector<ItemRef> shownInfo;
};

// One record for a fixture: "3_1_4@2,3" is 3_1_4 at cell (2, 3).
struct Placed {
  std::string id;
  Point cell;
  ITEM_STATUS status = ITEM_STATUS::NONE;
};

// How the rig puts a board of class `Board` on the canvas; a board that needs more than its
// services (an event board's item template) specialises it.
template <class Board>
struct BoardFactory {
  static Board& Add(GameObject& canvas, BoardServices services) { return canvas.AddComponent<Board>(services); }
};

// `Board` is the board class under test: the plain derived board above, or the main board.
template <class Board>
class BasicBoardRig : public ::testing::Test {
 protected:
  BasicBoardRig();
  ~BasicBoardRig() override;

  ItemRef Record(const Placed& p);
  // Puts the records in the save and builds the board from them; lets the items settle.
  void Build(const std::vector<Placed>& placed);
  void Frames(int n = 1) { loop.RunFrames(n); }
  void Seconds(double s) { loop.RunFor(s); }

  std::vector<ItemRef>& OnBoard() { return data->GetGameData().IIDOnBoard; }
  IHolder& Slot(int x, int y) { return *board->GetItemHolder(Point(x, y)); }
  IItem* ItemAt(int x, int y) { return Slot(x, y).GetIItem(); }
  ItemRef RecordAt(int x, int y);
  std::string IdAt(int x, int y);
  GameObject& SlotObject(int x, int y) { return Slot(x, y).GetTransform(); }
  Vec2 ScreenOf(int x, int y);

  // A drag by the handlers, in the event system's order: begin, enter on each slot crossed
  // (leaving the one before), then drop and end on release.
  void DragBy(Point from, const std::vector<Point>& over);

  // The save's board list and the board agree: each record once, on a cell of its own, shown
  // by exactly one live item whose slot names it.
  void ExpectBoardAndSaveAgree();

  // What the world's objects use goes first, so it outlives them.
  testkit::TempDir dir;
  testing::DataControllerRig dataRig{dir.path()};
  platform::AssetStore assets{ResourcesFolder()};
  platform::ManualCalendarClock deviceClock{{2026, 1, 1, 12, 0, 0, 0}};
  NoServerTime serverTime;
  platform::SeededRandom random{12};
  RecordingTaskPanel taskPanel;
  RecordingTutorial tutorial;
  platform::RecordingAudioBackend sounds;
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock};
  platform::TweenManager tweens{world};
  platform::NullRenderer renderer;
  platform::ScriptedInputSource source;
  platform::Input input{world, source};
  platform::EventSystem events{world, input};
  platform::WorldAudio worldAudio{world, sounds};
  GlobalTimer* timer = nullptr;
  AudioController* audio = nullptr;
  DataController* data = nullptr;
  ResourceHelper* catalogue = nullptr;
  hollern::tools::SmartPool* pool = nullptr;
  GameObject* canvas = nullptr;
  Board* board = nullptr;
  GameObject* view = nullptr;
};

template <class Board>
BasicBoardRig<Board>::BasicBoardRig() {
  world.services().Set<platform::IRenderer>(&renderer);
  world.services().Set<platform::IAssetSource>(&assets);
  timer = &world.CreateGameObject("GlobalTimer").AddComponent<GlobalTimer>(deviceClock, serverTime);
  data = &world.CreateGameObject("DataController")
              .AddComponent<DataController>(dir.path(),
                                            dataRig.Services(dataRig.taskEngine, nullptr, nullptr, &world.parts()));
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
  board = &BoardFactory<Board>::Add(
      *canvas, BoardServices{*data, *timer, random, dataRig.guids, *catalogue, *pool, taskPanel, tutorial, audio});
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
    EXPECT_TRUE(cells.insert(r->Point->ToArrayIndex()).second)
        << "two records on " << r->Point->X << "," << r->Point->Y;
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

using BoardRig = BasicBoardRig<TestBoard>;

// The rig's bodies are compiled once, in board_rig.cpp, for the plain board and the main board;
// another board (the event board) compiles them where it is used.
extern template class BasicBoardRig<TestBoard>;
extern template class BasicBoardRig<GamePlayController>;

}  // namespace lumidell::boardtest
