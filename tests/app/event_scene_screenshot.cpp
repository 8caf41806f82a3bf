// The limited-time event's board scene through the game's own start-up: a player on the home
// screen starts event 1 and enters "GamePlayEvent"; the board shows the run's first board, drawn
// by the software renderer. Set LUMIDELL_SHOT_DIR to keep the pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/bundle_setup.h"
#include "app/game_start.h"
#include "core/app/scene_controller.h"
#include "core/data/data_controller.h"
#include "core/ui/theme.h"
#include "events/board/event_info_detail.h"
#include "events/board/gameplay_event_controller.h"
#include "events/event_data/event_data_manager.h"
#include "platform/base/asset_store.h"
#include "platform/base/clock.h"
#include "platform/base/guid.h"
#include "platform/base/memory_preferences.h"
#include "platform/base/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/input_event.h"
#include "tests/testkit/fake_http_client.h"
#include "tests/testkit/pictures.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using platform::Vec2;

class EventSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* resources = std::getenv("LUMIDELL_RESOURCES");
    if (!resources || !*resources) GTEST_SKIP() << "LUMIDELL_RESOURCES is not set";
    assets.emplace(resources);
    auto made = platform::CreateOffscreenRenderer({720, 1280});
    ASSERT_TRUE(made.ok()) << made.message();
    renderer = std::move(made.value());
    world.services().Set<platform::IRenderer>(renderer.get());
    world.services().Set<platform::IAssetSource>(&*assets);
    game = std::make_unique<app::GameStart>(
        app::GameMachine{
            world, dir.path(), *assets, preferences, deviceClock, guids, nullptr,
            app::MakeBundlewickFactory(app::DefaultBundleSettings(resources, dir.path()), preferences, http, random)},
        // These screens are looked at without the guided steps over them.
        [] {
          app::GameStartOptions options{false, {RemoteFetchBehaviour::Fetch::Succeed, 0.3}};
          options.tutorialsDone = true;
          return options;
        }());
    ASSERT_TRUE(game->RegisterScenes().ok());
    ASSERT_TRUE(game->Begin().ok());
    loop.RunFor(1.0);
    // The title's play button leads home.
    SceneController::Instance(world)->LoadScene("GamePlay", false);
    loop.RunFor(3.0);
    ASSERT_EQ(ActiveScene(), "GamePlay");
  }
  void TearDown() override {
    world.services().Remove<platform::IAssetSource>();
    world.services().Remove<platform::IRenderer>();
  }

  std::string ActiveScene() const { return world.scenes().GetActiveScene().name(); }
  // Starts event 1 and enters its scene as the event button does; `adjust` changes the run's
  // first board before.
  void EnterNewEvent(const std::function<void(GameDataEvent&)>& adjust = {}) {
    EventDataManager* manager = EventDataManager::Instance(world);
    ASSERT_NE(manager, nullptr) << "the home scene keeps the event data";
    ASSERT_TRUE(manager->GameEvent().StartNewEvent(1).ok());
    if (adjust) adjust(*manager->GameEvent().Record());
    ASSERT_EQ(manager->OnBtnPlayEventClick(), EventButtonAction::EnterEventScene);
    SceneController::Instance(world)->LoadScene("GamePlayEvent", true);
    loop.RunFor(3.0);
    ASSERT_EQ(ActiveScene(), "GamePlayEvent");
  }
  platform::PixelImage Shoot(const std::string& file) {
    platform::CanvasRenderer(world, *renderer).Render();
    EXPECT_EQ(testkit::MissingPictures(world), std::vector<std::string>{}) << "pictures that did not come";
    auto shot = renderer->Capture();
    EXPECT_TRUE(shot.ok()) << shot.message();
    const char* keep = std::getenv("LUMIDELL_SHOT_DIR");
    const std::filesystem::path folder = keep && *keep ? std::filesystem::path(keep) : dir.path();
    EXPECT_TRUE(platform::SavePng(shot.value(), folder / file).ok());
    return shot.value();
  }
  // Distinct colours in a canvas rectangle: a drawn board has many, an empty one a handful.
  std::size_t Colours(const platform::PixelImage& shot, platform::Rect area) const {
    std::set<std::uint32_t> seen;
    const Vec2 a = renderer->viewport().CanvasToScreen({area.x, area.y});
    const Vec2 b = renderer->viewport().CanvasToScreen({area.x + area.width, area.y + area.height});
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); y += 3) {
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); x += 3) {
        const std::uint8_t* px = shot.PixelAt(x, y);
        seen.insert(std::uint32_t{px[0]} << 16 | std::uint32_t{px[1]} << 8 | px[2]);
      }
    }
    return seen.size();
  }

  testkit::TempDir dir;
  std::optional<platform::AssetStore> assets;
  platform::MemoryPreferences preferences;
  platform::ManualCalendarClock deviceClock{{2026, 5, 6, 10, 0, 0, 0}};
  platform::SequentialGuidSource guids;
  testkit::FakeHttpClient http;
  platform::SeededRandom random{5};
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  platform::TweenManager tweens{world};
  platform::ScriptedInputSource source;
  platform::Input input{world, source};
  platform::EventSystem events{world, input};
  std::unique_ptr<platform::IRenderer> renderer;
  std::unique_ptr<app::GameStart> game;
};

TEST_F(EventSceneTest, TheEventSceneShowsTheRunsFirstBoard) {
  EnterNewEvent();
  GameplayEventController* board = GameplayEventController::Instance(world);
  ASSERT_NE(board, nullptr);
  const GameDataEvent& run = *DataController::Instance(world)->GetGameData().CurrentGameEvent;
  ASSERT_FALSE(run.IIDOnBoard.empty());
  EXPECT_EQ(board->IIDOnBoard, &run.IIDOnBoard) << "the board edits the run's own list";
  std::map<std::string, int> shown;
  for (IItem* item : board->LiveItems()) ++shown[item->GetIngameItemData()->ID.value_or("")];
  std::map<std::string, int> saved;
  for (const ItemRef& record : run.IIDOnBoard) ++saved[record->ID.value_or("")];
  EXPECT_EQ(shown, saved) << "every record of the first board is shown";
  const platform::PixelImage shot = Shoot("event_board.png");
  EXPECT_GT(Colours(shot, {80.0, 240.0, 920.0, 1320.0}), 200u) << "the board shows its items";
}

// A container and an oven on the board; the selected container's bar shows its slot frames in
// place of the description.
TEST_F(EventSceneTest, TheContainerPanelShowsItsSlots) {
  EnterNewEvent([](GameDataEvent& run) {
    for (const ItemRef& record : run.IIDOnBoard) {
      if (record->Point && *record->Point == Point(5, 6)) {
        record->ID = "1008_9_73";
        record->ITEM_STATUS = ITEM_STATUS::NONE;
      }
    }
  });
  GameplayEventController* board = GameplayEventController::Instance(world);
  ASSERT_NE(board, nullptr);
  IHolder* slot = board->GetItemHolder({4, 6});
  ASSERT_TRUE(slot && slot->GetIItem());
  ASSERT_EQ(slot->GetIItem()->GetIngameItemData()->ID, "1005_8_1");
  const platform::Rect cell = slot->GetTransform().WorldRect();
  const Vec2 at = renderer->viewport().CanvasToScreen({cell.x + cell.width / 2.0, cell.y + cell.height / 2.0});
  source.PressAt(at);
  loop.RunFrame();
  source.ReleaseAt(at);
  loop.RunFor(0.8);
  InfoDetailController* bar = board->EventInfoDetailController.get();
  ASSERT_NE(bar, nullptr);
  auto* panel = bar->gameObject().GetComponent<EventInfoDetailController>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->Type8Info && panel->Type8Info->activeInHierarchy()) << "the container's slots show";
  EXPECT_FALSE(panel->ObjBackground->activeSelf());
  const platform::PixelImage shot = Shoot("event_container_panel.png");
  // The corner of each slot frame shows the frame's well colour, where the description stood.
  for (int i = 0; i < 2; ++i) {
    const platform::Rect frame = panel->SlotFrames[static_cast<std::size_t>(i)]->WorldRect();
    const Vec2 corner = renderer->viewport().CanvasToScreen({frame.x + frame.width - 12.0, frame.y + 12.0});
    const std::uint8_t* px = shot.PixelAt(static_cast<int>(corner.x), static_cast<int>(corner.y));
    const platform::Color well = theme::colors::kPaperDeep;
    EXPECT_NEAR(px[0], well.r * 255.0, 12.0) << "slot " << i;
    EXPECT_NEAR(px[1], well.g * 255.0, 12.0) << "slot " << i;
    EXPECT_NEAR(px[2], well.b * 255.0, 12.0) << "slot " << i;
  }
  IHolder* ovenSlot = board->GetItemHolder({5, 6});
  ASSERT_TRUE(ovenSlot && ovenSlot->GetIItem());
  EXPECT_EQ(ovenSlot->GetIItem()->GetIngameItemData()->UnlockStart, 1) << "the oven bakes";
}

}  // namespace
}  // namespace lumidell
