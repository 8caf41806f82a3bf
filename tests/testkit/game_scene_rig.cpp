/*
 * Builds a complete game inside the test process and steps it through the loop a fixed number of
 * virtual seconds at a time. SetUp registers renderer, assets and preferences with the World
 * before it makes the game, and TearDown takes them out again. Tests then find objects by walking
 * the active scene's tree, tap them through the scripted source, and measure shots with probes
 * that first turn canvas areas into picture pixels.
 */
#include "tests/testkit/game_scene_rig.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/bundle_setup.h"
#include "core/app/scene_controller.h"
#include "platform/base/ipreferences.h"
#include "platform/engine/scene.h"
#include "platform/render/sdl_renderer.h"
#include "tests/testkit/pictures.h"

namespace lumidell::testkit {
namespace {

// Searches depth first, parent before children, so the first match in child order wins when names
// repeat. An inactive object of that name is passed over and the search goes on.
platform::GameObject* FindIn(platform::GameObject& go, const std::string& name) {
  if (go.name() == name && go.activeInHierarchy()) return &go;
  for (int i = 0; i < go.childCount(); ++i) {
    if (platform::GameObject* found = FindIn(*go.GetChild(i), name)) return found;
  }
  return nullptr;
}

// Turns a 0 to 1 channel into 0 to 255, rounded to nearest: 0.5 gives 127.5, so 128.
int Channel(float value) { return static_cast<int>(std::lround(value * 255.0f)); }

}  // namespace

void GameSceneRig::SetUp() {
  const char* resources = std::getenv("LUMIDELL_RESOURCES");
  if (!resources || !*resources) GTEST_SKIP() << "LUMIDELL_RESOURCES is not set";
  assets.emplace(resources);
  auto made = platform::CreateOffscreenRenderer({720, 1280});
  ASSERT_TRUE(made.ok()) << made.message();
  renderer = std::move(made.value());
  // The rig borrows this renderer, so it neither registers nor restores one itself.
  pictures.emplace(world, *renderer);
  world.services().Set<platform::IRenderer>(renderer.get());
  world.services().Set<platform::IAssetSource>(&*assets);
  // The game's preference store, as the app registers it (the settings keep their switches there).
  world.services().Set<platform::IPreferences>(&preferences);
  app::GameStartOptions options{false, {RemoteFetchBehaviour::Fetch::Succeed, 0.3}};
  // A derived fixture's override decides here, as the fixture is fully constructed by the time
  // SetUp runs.
  options.tutorialsDone = TutorialsDone();
  game = std::make_unique<app::GameStart>(
      app::GameMachine{
          .world = world,
          .dataFolder = dir.path(),
          .assets = *assets,
          .preferences = preferences,
          .deviceClock = deviceClock,
          .guids = guids,
          .device = nullptr,
          .makeBundleManager =
              app::MakeBundlewickFactory(app::DefaultBundleSettings(resources, dir.path()), preferences, http, random),
          .random = &rulesRandom,
      },
      options);
  ASSERT_TRUE(game->RegisterScenes().ok());
  ASSERT_TRUE(game->Begin().ok());
  loop.RunFor(1.0);
}

// The fixture's members are destroyed after this, the renderer before the World, so the World must
// not keep pointers to them.
void GameSceneRig::TearDown() {
  world.services().Remove<platform::IPreferences>();
  world.services().Remove<platform::IAssetSource>();
  world.services().Remove<platform::IRenderer>();
}

std::string GameSceneRig::ActiveScene() const { return world.scenes().GetActiveScene().name(); }

void GameSceneRig::LoadHome() {
  SceneController::Instance(world)->LoadScene("GamePlay", false);
  loop.RunFor(3.0);
  ASSERT_EQ(ActiveScene(), "GamePlay");
}

platform::GameObject* GameSceneRig::Named(const std::string& name) const {
  for (platform::GameObject* root : world.scenes().GetActiveScene().GetRootGameObjects()) {
    if (platform::GameObject* found = FindIn(*root, name)) return found;
  }
  return nullptr;
}

platform::Vec2 GameSceneRig::ScreenOf(const platform::GameObject& go) const {
  return pictures->ToPicture(go.WorldRect().centre());
}

void GameSceneRig::TapAt(platform::Vec2 screen) {
  // The frame in between gives the game one update with the finger down. The 0.8 seconds
  // afterwards, 48 frames, let the tap's effects play out.
  source.PressAt(screen);
  loop.RunFrame();
  source.ReleaseAt(screen);
  loop.RunFor(0.8);
}

void GameSceneRig::TapName(const std::string& name) {
  platform::GameObject* go = Named(name);
  // Leaves before the null pointer would be dereferenced below.
  ASSERT_NE(go, nullptr) << "no active object " << name;
  TapAt(ScreenOf(*go));
}

platform::PixelImage GameSceneRig::Shoot(const std::string& file) {
  platform::PixelImage shot = pictures->Shoot(file);
  EXPECT_EQ(MissingPictures(world), std::vector<std::string>{}) << "pictures that did not come";
  return shot;
}

std::size_t GameSceneRig::Colours(const platform::PixelImage& shot, platform::Rect canvasArea) const {
  return DistinctColours(shot, pictures->PictureRectOf(canvasArea), 3);
}

double GameSceneRig::Share(const platform::PixelImage& shot, const platform::GameObject& object,
                           platform::Color colour) const {
  // With tolerance 12, a channel of 0.5 becomes 128 and accepts 116 to 140.
  return ShareOf(shot, {Channel(colour.r), Channel(colour.g), Channel(colour.b)}, 12, pictures->PictureRectOf(object));
}

}  // namespace lumidell::testkit
