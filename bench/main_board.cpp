// The main board in play, as a new player reaches it (title, home screen, play button) and then
// with every cell taken: one game-clock tick of the board and its items, one whole frame (the
// world's update and the drawing) at the reference size and at a 540 x 960 window, and one merge
// from the release of the drag until the save is on disk. The same tick and merge also run on the
// board's model alone (no scene objects), beside the component path, in the same run.
//
// The home screen as the game builds it, on the real bundle manager: the room of the first
// house with the display over it and the board built and hidden; one whole frame of it at rest,
// and one of the finish chain of the first task (the bulb flying from the play button to its
// slot, the hand-in and save, the rewards flying to the counters), counted over whole chains.
//
// Run with SDL_VIDEODRIVER=dummy for the off-screen renderer.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/bundle_setup.h"
#include "app/game_start.h"
#include "bench/bench_support.h"
#include "board/base_item_controller.h"
#include "board/drop_item_fly.h"
#include "board/game_play_controller.h"
#include "board/item_holder.h"
#include "board/model/board_model.h"
#include "core/data/data_controller.h"
#include "decoration/item_done_task_controller.h"
#include "decoration/rooms/deco_controller.h"
#include "platform/base/asset_store.h"
#include "platform/base/clock.h"
#include "platform/base/guid.h"
#include "platform/base/memory_preferences.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/net/curl_http_client.h"
#include "platform/render/sdl_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/pointer_event_data.h"
#include "shell/home/ui_controller.h"

namespace {

using namespace lumidell;
using platform::GameObject;

const char* Resources() {
  const char* env = std::getenv("LUMIDELL_RESOURCES");
  return env && *env ? env : "resources";
}

GameObject* Named(GameObject& go, const std::string& name) {
  if (go.name() == name && go.activeInHierarchy()) return &go;
  for (int i = 0; i < go.childCount(); ++i) {
    if (GameObject* found = Named(*go.GetChild(i), name)) return found;
  }
  return nullptr;
}

// The game from its start to the home screen, drawn off-screen at `size`. With `room`, on the
// real bundle manager, so the home screen shows its room as in the game; without, on the
// stand-in, which loads no room.
struct GameWorld {
  GameWorld(platform::Vec2 size, bool room) {
    auto made = platform::CreateOffscreenRenderer({static_cast<int>(size.x), static_cast<int>(size.y)});
    if (!made) std::abort();
    renderer = std::move(made.value());
    world.services().Set<platform::IRenderer>(renderer.get());
    world.services().Set<platform::IAssetSource>(&assets);
    canvas = std::make_unique<platform::CanvasRenderer>(world, *renderer);
    app::GameMachine machine{world, folder.path(), assets, preferences, deviceClock, guids};
    if (room) {
      machine.makeBundleManager =
          app::MakeBundlewickFactory(app::DefaultBundleSettings(Resources(), folder.path()), preferences, http, random);
    }
    game = std::make_unique<app::GameStart>(std::move(machine),
                                            app::GameStartOptions{false, {RemoteFetchBehaviour::Fetch::Succeed, 0.3}});
    if (!game->RegisterScenes() || !game->Begin()) std::abort();
    loop.RunFor(1.0);
    Press("btnTitlePlay");
    loop.RunFor(3.0);
    data = DataController::Instance(world);
    board = GamePlayController::Instance(world);
    if (!data || !board) std::abort();
  }
  ~GameWorld() {
    world.services().Remove<platform::IAssetSource>();
    world.services().Remove<platform::IRenderer>();
  }

  void Press(const std::string& name) {
    for (GameObject* root : world.scenes().GetActiveScene().GetRootGameObjects()) {
      if (GameObject* go = Named(*root, name)) {
        if (auto* button = go->GetComponent<platform::Button>()) button->onClick.Emit();
        return;
      }
    }
    std::abort();
  }

  BenchFolder folder;
  platform::AssetStore assets{Resources()};
  platform::MemoryPreferences preferences;
  platform::ManualCalendarClock deviceClock{{2026, 5, 6, 10, 0, 0, 0}};
  platform::SequentialGuidSource guids;
  platform::CurlHttpClient http;
  platform::SeededRandom random{11};
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  platform::TweenManager tweens{world};
  platform::ScriptedInputSource source;
  platform::Input input{world, source};
  platform::EventSystem events{world, input};
  std::unique_ptr<platform::IRenderer> renderer;
  std::unique_ptr<platform::CanvasRenderer> canvas;
  std::unique_ptr<app::GameStart> game;
  DataController* data = nullptr;
  GamePlayController* board = nullptr;
};

struct BoardWorld : GameWorld {
  explicit BoardWorld(platform::Vec2 size) : GameWorld(size, false) {
    // Every free cell of the save gets an item before the board is built from it.
    auto& records = data->GetGameData().IIDOnBoard;
    for (int index = 0; index < 63; ++index) {
      bool taken = false;
      for (const ItemRef& r : records) taken = taken || (r->Point && r->Point->ToArrayIndex() == index);
      if (!taken) records.push_back(std::make_shared<IngameItemData>("3_1_3", std::make_shared<Point>(index), guids));
    }
    Press("goBtnPlay");
    loop.RunFor(1.0);
    canvas->Render();  // glyphs and emoji pictures made once, as in a running game
  }
};

// Back on the home screen after a visit to the board, so the board's items are built (the
// finish hands its items in from there) and the room, the display and their curtain are at rest.
struct HomeWorld : GameWorld {
  explicit HomeWorld(platform::Vec2 size) : GameWorld(size, true) {
    loop.RunFor(2.0);
    const DecoController* view = DecoController::Instance(world);
    if (!view || !view->IsFinishLoadRoom || !view->dcr) std::abort();
    Press("goBtnPlay");
    loop.RunFor(2.0);
    Press("BtnBack2Decor");
    loop.RunFor(3.0);
    auto displays = world.FindObjectsOfType<shell::UIController>();
    if (displays.empty() || board->IsInGamePlay()) std::abort();
    display = displays.front();
    canvas->Render();
  }

  // The first task open again with its bulb on the board, and its finish asked for.
  void StartFinishChain() {
    GameData& record = data->GetGameData();
    std::erase(record.DoneTasks, "0_1_1");
    if (!data->IsInCurrentTask("0_1_1")) record.CurrentTasks.insert(record.CurrentTasks.begin(), "0_1_1");
    if (!data->ReSetListGameCurrentTasks()) std::abort();
    IHolder* free = nullptr;
    for (int index = 0; index < 63 && !free; ++index) {
      IHolder* slot = board->GetItemHolder(Point(index));
      if (slot && !slot->GetIItem()) free = slot;
    }
    if (!free) std::abort();
    board->SpawnItemController("3_1_3", *free, free->GetPosition(), ITEM_STATUS::NONE);
    const auto task = data->GetGameTaskData("0_1_1");
    if (!task || !display->OnFinishTask(*task)) std::abort();
  }

  shell::UIController* display = nullptr;
};

// One game-clock second: the board's tick (hint, periodic save every tenth, energy) and every
// item's own.
void BM_BoardTick(benchmark::State& state) {
  BoardWorld w({1080.0, 1920.0});
  for (auto _ : state) {
    w.board->OnTick();
    for (IItem* item : w.board->LiveItems()) item->GetITimer().OnTick();
  }
  state.counters["items"] = static_cast<double>(w.board->LiveItems().size());
}
BENCHMARK(BM_BoardTick)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) {
  BoardWorld w({static_cast<double>(state.range(0)), static_cast<double>(state.range(1))});
  for (auto _ : state) {
    w.loop.RunFrame();
    w.canvas->Render();
  }
  state.counters["items"] = static_cast<double>(w.board->LiveItems().size());
}
BENCHMARK(BM_Frame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

// The home screen at rest: the room with its slots, the display's counters and menus over it.
void BM_HomeFrame(benchmark::State& state) {
  HomeWorld w({static_cast<double>(state.range(0)), static_cast<double>(state.range(1))});
  for (auto _ : state) {
    w.loop.RunFrame();
    w.canvas->Render();
  }
}
BENCHMARK(BM_HomeFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

// Frames of the finish chain, from the press until the last reward has landed: the wait, the
// bulb's pop and flight, the hand-in with its save, the rewards' flights. Each chain starts
// again with the bulb put back; only the frames are timed.
void BM_FinishChainFrame(benchmark::State& state) {
  HomeWorld w({540.0, 960.0});
  const auto inFlight = [&w] {
    for (const ItemDoneTaskController* icon : w.world.FindObjectsOfType<ItemDoneTaskController>()) {
      if (icon->gameObject().activeInHierarchy()) return true;
    }
    for (const DropItemFly* flyer : w.world.FindObjectsOfType<DropItemFly>()) {
      if (flyer->gameObject().activeInHierarchy()) return true;
    }
    return false;
  };
  bool running = false;
  int chains = 0;
  for (auto _ : state) {
    if (!running) {
      w.StartFinishChain();
      running = true;
      ++chains;
    }
    const auto begin = std::chrono::steady_clock::now();
    w.loop.RunFrame();
    w.canvas->Render();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    running = w.display->DoneTask || w.display->IsBlocking() || inFlight();
  }
  state.counters["chains"] = chains;
}
// Long enough for several whole chains (about 170 frames each).
BENCHMARK(BM_FinishChainFrame)->UseManualTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

// The release of a drag onto a twin until the save file is written.
void BM_MergeToSave(benchmark::State& state) {
  BoardWorld w({540.0, 960.0});
  const Point from(3, 4);
  const Point to(4, 4);
  for (auto _ : state) {
    state.PauseTiming();
    for (Point p : {from, to}) {
      IHolder* slot = w.board->GetItemHolder(p);
      if (IItem* occupant = slot->GetIItem()) w.board->DestroyItem(occupant->GetIngameItemData());
      w.board->SpawnItemController("3_1_2", *slot, slot->GetPosition(), ITEM_STATUS::NONE);
    }
    w.loop.RunFor(0.6);
    IItem* dragged = w.board->GetItemHolder(from)->GetIItem();
    platform::PointerEventData e;
    e.pointerDrag = dragged->GetTransform();
    dynamic_cast<platform::IBeginDragHandler*>(dragged)->OnBeginDrag(e);
    auto* target = dynamic_cast<ItemHolderBase*>(w.board->GetItemHolder(to));
    target->OnPointerEnter(e);
    state.ResumeTiming();
    target->OnDrop(e);
    dynamic_cast<platform::IEndDragHandler*>(dragged)->OnEndDrag(e);
    if (!w.data->SaveData(false)) std::abort();
  }
}
BENCHMARK(BM_MergeToSave)->Unit(benchmark::kMicrosecond);

// The board's rules alone on the same full board: one tick of every record.
void BM_ModelTick(benchmark::State& state) {
  BoardWorld w({540.0, 960.0});
  BoardModel* model = w.board->MutableModel();
  if (!model) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(model->Tick());
  state.counters["items"] = static_cast<double>(model->OnBoard().size());
}
BENCHMARK(BM_ModelTick)->Unit(benchmark::kMicrosecond);

// The merge of two twins on the full board by the model, and the same followed by the save.
void ModelMerge(benchmark::State& state, bool save) {
  BoardWorld w({540.0, 960.0});
  BoardModel* model = w.board->MutableModel();
  if (!model) std::abort();
  const Point from(3, 4);
  const Point to(4, 4);
  auto& records = w.data->GetGameData().IIDOnBoard;
  for (auto _ : state) {
    state.PauseTiming();
    for (Point p : {from, to}) {
      if (ItemRef r = model->At(p)) {
        r->ID = "3_1_2";
        r->ITEM_STATUS = ITEM_STATUS::NONE;
      } else {
        records.push_back(std::make_shared<IngameItemData>("3_1_2", std::make_shared<Point>(p), w.guids));
      }
    }
    state.ResumeTiming();
    if (!model->Merge(from, to).ok()) std::abort();
    if (save && !w.data->SaveData(false)) std::abort();
  }
  state.counters["items"] = static_cast<double>(model->OnBoard().size());
}
void BM_ModelMerge(benchmark::State& state) { ModelMerge(state, false); }
void BM_ModelMergeToSave(benchmark::State& state) { ModelMerge(state, true); }
BENCHMARK(BM_ModelMerge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModelMergeToSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
