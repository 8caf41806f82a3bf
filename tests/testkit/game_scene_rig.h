#pragma once
// The whole game started off screen as the executable starts it: its scenes and its own bundle
// manager (offline) with the packed resources, the preference store, the manual clock and seeded
// random sources, input through a scripted source, drawn by the software renderer at 720 x 1280.
// The fixture of the screenshot tests of the game's scenes: a test goes to the scene and state it
// looks at, shoots and asserts what the picture shows. Set LUMIDELL_SHOT_DIR to keep the pictures.
// Skipped when LUMIDELL_RESOURCES is not set.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/game_start.h"
#include "platform/base/asset_store.h"
#include "platform/base/clock.h"
#include "platform/base/guid.h"
#include "platform/base/memory_preferences.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/geometry.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/render/color.h"
#include "platform/render/pixel_image.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/input_event.h"
#include "tests/testkit/fake_http_client.h"
#include "tests/testkit/screenshot_rig.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::testkit {

class GameSceneRig : public ::testing::Test {
 protected:
  // Whether the guided steps count as done before the start: by default the screens are looked
  // at without them over.
  virtual bool TutorialsDone() const { return true; }
  // Starts the game on its title and lets it settle for a second. A fixture that goes further
  // calls this first and stops when it skipped or failed.
  void SetUp() override;
  void TearDown() override;

  std::string ActiveScene() const;
  // Loads the home scene, as the title's play button leads there, and waits for it.
  void LoadHome();
  // The active object of that name in the active scene.
  platform::GameObject* Named(const std::string& name) const;
  template <class T>
  T* Find() const {
    const auto found = world.FindObjectsOfType<T>();
    return found.empty() ? nullptr : found.front();
  }
  // The middle of an object on the picture (where a finger taps it).
  platform::Vec2 ScreenOf(const platform::GameObject& go) const;
  void TapAt(platform::Vec2 screen);
  void TapName(const std::string& name);

  // Draws the scene, checks that every picture on show came, and keeps the shot as `file`.
  platform::PixelImage Shoot(const std::string& file);
  // Distinct colours in a canvas rectangle: a drawn board has many, an empty one a handful.
  std::size_t Colours(const platform::PixelImage& shot, platform::Rect canvasArea) const;
  // The share of the pixels within 12 of `colour` (per channel) over `object`.
  double Share(const platform::PixelImage& shot, const platform::GameObject& object, platform::Color colour) const;

  TempDir dir;
  std::optional<platform::AssetStore> assets;
  platform::MemoryPreferences preferences;
  platform::ManualCalendarClock deviceClock{{2026, 5, 6, 10, 0, 0, 0}};
  platform::SequentialGuidSource guids;
  FakeHttpClient http;
  // The bundle manager's source, and the one the game's rules draw from (drops, bubbles, the
  // cartons' looks), so every run draws the same pictures.
  platform::SeededRandom random{5};
  platform::SeededRandom rulesRandom{6};
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  platform::TweenManager tweens{world};
  platform::ScriptedInputSource source;
  platform::Input input{world, source};
  platform::EventSystem events{world, input};
  std::unique_ptr<platform::IRenderer> renderer;
  // The shots and the probes' way from the canvas to the picture.
  std::optional<ScreenshotRig> pictures;
  std::unique_ptr<app::GameStart> game;
};

}  // namespace lumidell::testkit
