// Frame time of the widget gallery (63 emoji tiles, 20 texts on screen) with the software
// renderer at the full reference size: the world's update and the drawing, measured apart.

#include "app/gallery.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/base/clock.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/text.h"

namespace {

using namespace lumidell::platform;

std::unique_ptr<IRenderer> MakeRenderer() {
  auto made = CreateOffscreenRenderer({});
  if (!made) std::abort();
  return std::move(made.value());
}

// The gallery on a world wired like the app's, drawn off-screen.
struct GalleryWorld {
  GalleryWorld() {
    world.services().Set<IRenderer>(renderer.get());
    lumidell::app::BuildGallery(world);
    loop.RunFrames(2);
    canvas.Render();  // glyphs and emoji pictures made once, as in a running game
  }
  ~GalleryWorld() { world.services().Remove<IRenderer>(); }

  ManualClock clock;
  World world{clock};
  MainLoop loop{world, clock};
  std::unique_ptr<IRenderer> renderer = MakeRenderer();
  ScriptedInputSource source;
  Input input{world, source};
  EventSystem events{world, input};
  CanvasRenderer canvas{world, *renderer};
};

void Describe(benchmark::State& state, GalleryWorld& g) {
  int tiles = 0;
  for (const Image* image : g.world.FindObjectsOfType<Image>()) tiles += image->emoji().empty() ? 0 : 1;
  state.counters["tiles"] = tiles;
  state.counters["texts"] = static_cast<double>(g.world.FindObjectsOfType<Text>().size());
}

void BM_GalleryUpdate(benchmark::State& state) {
  GalleryWorld g;
  for (auto _ : state) g.loop.RunFrame();
  Describe(state, g);
}
BENCHMARK(BM_GalleryUpdate)->Unit(benchmark::kMicrosecond);

void BM_GalleryRender(benchmark::State& state) {
  GalleryWorld g;
  for (auto _ : state) g.canvas.Render();
  Describe(state, g);
}
BENCHMARK(BM_GalleryRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
