// The save file of a late-game player: the game's SaveData (JSON text, stream, atomic write)
// beside writing the same bytes with the atomic helper alone, and the read of that file.
//
//   bench_save --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "core/data/data_controller.h"
#include "core/data/game_rules.h"
#include "core/data/save_file.h"
#include "core/ports/ads_rules.h"
#include "core/ports/bundle_manager.h"
#include "core/ports/cloud_copy.h"
#include "core/ports/config_texts.h"
#include "core/ports/game_analytics.h"
#include "core/ports/player_classify.h"
#include "core/ports/reminders.h"
#include "core/ports/scenes.h"
#include "core/ports/shop_rules.h"
#include "core/ports/task_engine.h"
#include "core/time/game_clock.h"
#include "platform/base/clock.h"
#include "platform/base/file_io.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/base/memory_preferences.h"
#include "platform/base/random.h"
#include "platform/engine/part_registry.h"

namespace lumidell {
namespace {

namespace fs = std::filesystem;

class FixedGameClock final : public IGameClock {
 public:
  double GetUnixTimeStampNow(bool) const override { return 820540800.0; }
  void ClearTimers() override {}
};

class NoAnalytics final : public IGameAnalytics {
 public:
  void FASetEvent(std::string_view, const AnalyticsParameters&) override {}
  void FALogEvent(std::string_view) override {}
  void FASetUserProperty(std::string_view, std::string_view) override {}
};

// Each lookup fails with NotFound and the key in its message, so the controller meets a missing
// text as an error and not as an empty string.
class NoConfigTexts final : public IConfigTexts {
 public:
  platform::Result<std::string> GetText(std::string_view key) override {
    return platform::Error{"no text " + std::string(key), platform::ErrorKind::NotFound};
  }
};

// Everything a controller needs, and the controller holding a late-game record.
struct LateGame {
  // The controller is built from the members declared below, which all come before it there and so
  // exist by now.
  LateGame()
      : controller(folder.path(),
                   DataControllerServices{gameClock, deviceClock, guids, preferences, texts, analytics, tasks, shop,
                                          ads, cloud, bundles, scenes, parts, reminders, classify}) {
    // A reference to the controller's own record: the assignment replaces its content in place,
    // and everything added afterwards lands in what SaveData writes.
    GameData& data = controller.GetGameData();
    data = GameData(gameClock.GetUnixTimeStampNow(false),
                    std::make_shared<IAPData>(true, 820540800.0, std::array<std::string, 2>{"p1", "p2"}));
    // Chain 3 at level 4 gives the ID 3_2_4, 12 for CurrentItemCandrop and a drop time 51.75
    // seconds after the fixed clock's moment. The bubble time lies 99.5 seconds before that
    // moment. Both have fractions a double holds exactly.
    auto item = [&](int chain, int level, PointRef point) {
      auto record = std::make_shared<IngameItemData>(std::to_string(chain) + "_2_" + std::to_string(level),
                                                     std::move(point), guids);
      record->DropItemPoint = std::vector<KeyValue>{{"1_1_1", "3"}, {"2_1_1", "7"}, {"3_1_1", "1"}};
      record->CurrentItemCandrop = level * 3;
      record->DropItemTimeStamp = 820540800.0 + chain * 17.25;
      record->BubbleTimeStamp = 820540700.5;
      return record;
    };
    // Every cell is taken. Chain and level run through cycles of 12 and 9, so cell 13 holds chain
    // 2 at level 5, and a pair comes back only after 36 cells.
    for (int cell = 0; cell < rules::kBoardCells; ++cell)
      data.IIDOnBoard.push_back(item(cell % 12 + 1, cell % 9 + 1, std::make_shared<Point>(cell)));
    // Inventory items still carry a point, one far outside the board, whereas the queued items
    // below have none at all.
    for (int n = 0; n < 32; ++n)
      data.IIDInInventory.push_back(item(n % 12 + 1, n % 7 + 1, std::make_shared<Point>(999, 999)));
    for (int n = 0; n < 6; ++n) data.ListItemInQueue.push_back(item(20, n + 1, nullptr));
    // The digits of n are split so that no task repeats: 137 gives 2_1_7, and the 300 tasks run
    // from 0_0_0 to 4_5_9.
    for (int n = 0; n < 300; ++n)
      data.DoneTasks.push_back(std::to_string(n / 60) + "_" + std::to_string(n / 10 % 6) + "_" +
                               std::to_string(n % 10));
    for (int chain = 1; chain <= 40; ++chain) data.CurrentUnlockItemLevel.emplace_back(std::to_string(chain), "9");
    // The zeros are a fixed prefix, not padding, so the names grow from 000 to 0039.
    for (int n = 0; n < 40; ++n) data.Tutorials.push_back("00" + std::to_string(n));
    for (int h = 0; h < 5; ++h) {
      auto house = std::make_shared<InGameDecoHouse>();
      house->ID = h;
      house->HouseID = "CH" + std::to_string(h);
      // The room list, like the furniture list below, has to be created before it is dereferenced
      // and filled.
      house->Rooms.emplace();
      for (int r = 0; r < 4; ++r) {
        auto room = std::make_shared<InGameDecoRoom>();
        room->ID = r;
        // The IDs build on each other, so HouseID must be set before RoomID, and RoomID before the
        // slots: house 1, room 2, slot 5 is CH1_ROOM2_5. In all there are 5 x 4 x 8 = 160 slots.
        room->RoomID = *house->HouseID + "_ROOM" + std::to_string(r);
        room->Furniture.emplace();
        for (int s = 0; s < 8; ++s) {
          auto slot = std::make_shared<FurnitureData>(*room->RoomID + "_" + std::to_string(s));
          // Cycles through 0, 1 and 2, so each room has slots in all three states.
          slot->Status = s % 3;
          slot->UnlockItem = std::vector<int>{0, 1, 2};
          room->Furniture->push_back(slot);
        }
        house->Rooms->push_back(room);
      }
      data.GameDecoHouses.push_back(house);
    }
    for (int slot = 0; slot < 5; ++slot) {
      ShopItemData shopSlot;
      shopSlot.ID = std::to_string(slot + 1) + "_1_3";
      shopSlot.Slot = slot;
      // Slots 0 to 2 cost Coin, slots 3 and 4 cost Gem.
      shopSlot.Cost = KeyValue(slot < 3 ? "Coin" : "Gem", "40");
      shopSlot.Current = 5;
      data.IAPData->ShopItemDatas.push_back(shopSlot);
    }
    (void)controller.SaveData(false);
  }

  // Members are destroyed in reverse order, so the folder, declared first, is removed last, after
  // the controller that saves into it.
  BenchFolder folder;
  FixedGameClock gameClock;
  platform::ManualCalendarClock deviceClock;
  // Must stay above guids, which is constructed from it.
  platform::SeededRandom random{1};
  platform::RandomGuidSource guids{random};
  NoConfigTexts texts;
  RecordOnlyTaskEngine tasks;
  NoShopRules shop;
  NoCloudCopy cloud;
  platform::MemoryPreferences preferences;
  NoAnalytics analytics;
  NoAdsRules ads;
  NoBundles bundles;
  NoScenes scenes;
  platform::PartRegistry parts;
  NoReminders reminders;
  NoPlayerClassify classify;
  // Keep this last: it is built from the members above, and they must outlive it.
  DataController controller;
};

// Built at the first call and kept until the program exits. The benchmarks call it before their
// loops, so the building is never timed, but they all work on the same controller and folder.
LateGame& Game() {
  static LateGame game;
  return game;
}

void BM_SaveData(benchmark::State& state) {
  LateGame& game = Game();
  for (auto _ : state) benchmark::DoNotOptimize(game.controller.SaveData(false).ok());
  // The size is taken after the loop, from the file the last save left.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(game.controller.dataPath)));
}

void BM_EncodeOnly(benchmark::State& state) {
  LateGame& game = Game();
  // Kept outside the loop because each pass's string is gone when the rate is worked out.
  std::size_t size = 0;
  for (auto _ : state) {
    std::string bytes = SaveFile::Encode(game.controller.GetGameData());
    size = bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

void BM_WriteFileAtomicSameBytes(benchmark::State& state) {
  LateGame& game = Game();
  const std::string bytes = SaveFile::Encode(game.controller.GetGameData());
  // A file of its own, so the save that the reading benchmarks need is left alone.
  const fs::path path = game.folder.path() / "same-bytes.dat";
  for (auto _ : state) benchmark::DoNotOptimize(platform::WriteFileAtomic(path, bytes).ok());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_ReadSaveFile(benchmark::State& state) {
  LateGame& game = Game();
  const fs::path path = game.controller.dataPath;
  std::size_t size = 0;
  for (auto _ : state) {
    auto bytes = platform::ReadFileBytes(path);
    // Each pass decodes into an empty record, so nothing from the pass before is left in it.
    GameData record;
    benchmark::DoNotOptimize(SaveFile::Decode(*bytes, record).ok());
    size = bytes->size();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

void BM_LoadLocalData(benchmark::State& state) {
  LateGame& game = Game();
  for (auto _ : state) {
    game.controller.LoadLocalData();
    // Reading one field of the loaded record keeps its result in use.
    benchmark::DoNotOptimize(game.controller.GetGameData().Gold);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(game.controller.dataPath)));
}

BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFileAtomicSameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSaveFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLocalData)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumidell

BENCHMARK_MAIN();
