// The main board in play, as a new player reaches it (title, home screen, play button) and then
// with every cell taken: one game-clock tick of the board and its items, one whole frame (the
// world's update and the drawing) at the reference size and at a 540 x 960 window, and one merge
// from the release of the drag until the save is on disk.
//
// Run with SDL_VIDEODRIVER=dummy for the off-screen renderer.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/game_start.h"
#include "bench/bench_support.h"
#include "board/base_item_controller.h"
#include "board/game_play_controller.h"
#include "board/item_holder.h"
#include "core/data/data_controller.h"
#include "platform/base/asset_store.h"
#include "platform/base/clock.h"
#include "platform/base/guid.h"
#include "platform/base/memory_preferences.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/render/sdl_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/pointer_event_data.h"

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

struct BoardWorld {
  explicit BoardWorld(platform::Vec2 size) {
    auto made = platform::CreateOffscreenRenderer({static_cast<int>(size.x), static_cast<int>(size.y)});
    if (!made) std::abort();
    renderer = std::move(made.value());
    world.services().Set<platform::IRenderer>(renderer.get());
    world.services().Set<platform::IAssetSource>(&assets);
    canvas = std::make_unique<platform::CanvasRenderer>(world, *renderer);
    game = std::make_unique<app::GameStart>(app::GameMachine{world, folder.path(), assets, preferences, deviceClock, guids},
                                            app::GameStartOptions{false, {RemoteFetchBehaviour::Fetch::Succeed, 0.3}});
    if (!game->RegisterScenes() || !game->Begin()) std::abort();
    loop.RunFor(1.0);
    Press("btnTitlePlay");
    loop.RunFor(3.0);
    data = DataController::Instance(world);
    board = GamePlayController::Instance(world);
    if (!data || !board) std::abort();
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
  ~BoardWorld() {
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

}  // namespace

BENCHMARK_MAIN();
