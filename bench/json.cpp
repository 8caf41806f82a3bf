// Our JSON writer and full reader against the library's own parse and dump of the same text, on
// a save-sized record. Throughput is the text's size per run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/json/fields.h"
#include "platform/json/json_value.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"

namespace {

using lumidell::platform::json::NullableString;

// One record of 4000 items and 500 tasks is filled from a fixed seed and turned once into JSON
// text, and the four benchmarks share both. Each struct names its members in a Fields template
// that takes any visitor, so one list serves the writer and the reader alike. Save() and Text()
// build their value at the first call, and Text() calls Save(), so the benchmarks can run in any
// order or one at a time.
struct BenchPair {
  NullableString Key;
  NullableString Value;
  template <class V>
  void Fields(V& v) {
    v("Key", Key);
    v("Value", Value);
  }
};

struct BenchCell {
  int X = 0;
  int Y = 0;
  template <class V>
  void Fields(V& v) {
    v("X", X);
    v("Y", Y);
  }
};

enum class BenchStatus { None = 0, Bubble = 1 };

struct BenchItem {
  std::string InstanceID;
  std::string ItemID;
  BenchStatus Status = BenchStatus::None;
  BenchCell Cell;
  double TimeStamp = 0;
  float Progress = 0;
  std::int64_t Serial = 0;
  bool Sealed = false;
  std::vector<BenchPair> Drops;
  std::vector<int> Counters;
  template <class V>
  void Fields(V& v) {
    v("InstanceID", InstanceID);
    v("ItemID", ItemID);
    v("Status", Status);
    v("Cell", Cell);
    v("TimeStamp", TimeStamp);
    v("Progress", Progress);
    v("Serial", Serial);
    v("Sealed", Sealed);
    v("Drops", Drops);
    v("Counters", Counters);
  }
};

struct BenchSave {
  std::vector<std::shared_ptr<BenchItem>> Items;
  std::vector<std::string> Tasks;
  double SaveTime = 0;
  template <class V>
  void Fields(V& v) {
    v("Items", Items);
    v("Tasks", Tasks);
    v("SaveTime", SaveTime);
  }
};

BenchSave MakeSave() {
  // The fixed seed gives the same record on each run of one build. All draws come from this one
  // engine, so adding, removing or moving a draw changes the values that follow it.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> small(0, 99);
  std::uniform_real_distribution<double> stamp(0, 800000000);
  BenchSave save;
  for (int i = 0; i < 4000; ++i) {
    auto item = std::make_shared<BenchItem>();
    item->InstanceID = "item-" + std::to_string(i) + "-" + std::to_string(random());
    item->ItemID = std::to_string(small(random)) + "_" + std::to_string(small(random) % 9) + "_" +
                   std::to_string(small(random) % 12);
    item->Status = small(random) < 10 ? BenchStatus::Bubble : BenchStatus::None;
    item->Cell = {small(random) % 7, small(random) % 9};
    item->TimeStamp = stamp(random);
    // Sevenths rarely have a short decimal form: a draw of 10 becomes 1.428571..., while 14
    // becomes 2.
    item->Progress = static_cast<float>(small(random)) / 7.0f;
    // The cast comes before the shift so that a 32-bit draw keeps its top bits. The result stays
    // below 2^52: never negative, and up to 16 digits long.
    item->Serial = static_cast<std::int64_t>(random()) << 20;
    item->Sealed = small(random) < 5;
    // The count is drawn once, before the first pass: 0 to 4 drops, so some items carry an empty
    // list.
    for (int d = small(random) % 5; d > 0; --d) {
      item->Drops.push_back({std::to_string(small(random)) + "_1_1", std::to_string(small(random))});
    }
    for (int c = small(random) % 6; c > 0; --c) item->Counters.push_back(small(random));
    save.Items.push_back(std::move(item));
  }
  // Twenty tasks to a group: t = 45 gives 1_2_5, and the last, 499, gives 1_24_19.
  for (int t = 0; t < 500; ++t) save.Tasks.push_back("1_" + std::to_string(t / 20) + "_" + std::to_string(t % 20));
  save.SaveTime = 764553600.25;
  return save;
}

const BenchSave& Save() {
  static const BenchSave save = MakeSave();
  return save;
}

const std::string& Text() {
  static const std::string text = lumidell::platform::json::Write(Save());
  return text;
}

void BM_OurWriter(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(lumidell::platform::json::Write(Save()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}

void BM_OurFullReader(benchmark::State& state) {
  for (auto _ : state) {
    // A new record for each pass, so the reader never fills one that already holds items; making
    // and freeing it is part of the measured time.
    BenchSave save;
    if (!lumidell::platform::json::ReadFull(Text(), save)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(save);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}

void BM_LibraryParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(Text()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}

void BM_LibraryDump(benchmark::State& state) {
  // Parsed once ahead of the loop, so only the dump is timed. The rate still uses the size of
  // Text(), whatever the dump's own length, which keeps the four rates comparable.
  const nlohmann::json parsed = nlohmann::json::parse(Text());
  for (auto _ : state) benchmark::DoNotOptimize(parsed.dump());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}

BENCHMARK(BM_OurWriter);
BENCHMARK(BM_OurFullReader);
BENCHMARK(BM_LibraryParse);
BENCHMARK(BM_LibraryDump);

}  // namespace

BENCHMARK_MAIN();
