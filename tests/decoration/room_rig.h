#pragma once
// A headless home scene around the room view: the World on a manual clock with tweens, the
// player's data in a temporary folder, the bundle manager with small packed room bundles (the
// first room built in, two more served by an HTTP client), a small decoration configuration and
// a recording stand-in for the shell.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/data/data_controller.h"
#include "core/data/game_data.h"
#include "decoration/bundles/bundlewick.h"
#include "decoration/mask_wipe.h"
#include "decoration/ports/file_storage.h"
#include "decoration/ports/room_shell.h"
#include "decoration/rooms/deco_controller.h"
#include "decoration/rooms/deco_room_controller.h"
#include "decoration/rooms/item_deco_controller.h"
#include "decoration/rooms/room_builder.h"
#include "platform/base/memory_preferences.h"
#include "platform/base/random.h"
#include "platform/bundle/bundle_file.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "tests/core/core_fakes.h"
#include "tests/platform/bundle/bundle_test_files.h"
#include "tests/testkit/fake_http_client.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::roomtest {

namespace fs = std::filesystem;

// A room bundle: the layout h_r with `slots` slots, and every picture of each slot.
std::string RoomBundle(int h, int r, int slots, const std::string& extraSlotJson = "");

// House 0: room 0 built in with three slots (the third needs the first), rooms 1 to 3 downloaded.
std::string DecorateConfig();

class RecordingShell final : public IRoomShell {
 public:
  void ShowPanel(platform::Component&, int kind) override { calls.push_back("ShowPanel " + std::to_string(kind)); }
  void HidePanel(platform::Component&) override { calls.push_back("HidePanel"); }
  void ShowRideau(bool) override { calls.push_back("ShowRideau"); }
  void HideRideau() override {
    calls.push_back("HideRideau");
    ++opened;
  }
  void HideAllMainMenuUI(bool) override { calls.push_back("HideMenus"); }
  void ShowAllMainMenuUI(bool) override { calls.push_back("ShowMenus"); }
  void ShowInGameNotification(const std::string& text) override { toasts.push_back(text); }
  void ReleaseInputBlocker() override { ++released; }
  void ShowInterstitial(int trigger) override { interstitials.push_back(trigger); }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  std::vector<std::string> calls;
  std::vector<std::string> toasts;
  std::vector<int> interstitials;
  int opened = 0;
  int released = 0;
};

class RoomRig : public ::testing::Test {
 protected:
  // With `engine` the player's data runs that task engine instead of the rig's recording one.
  explicit RoomRig(platform::IHttpClient* client = nullptr, ITaskEngine* engine = nullptr);

  // Serves the room bundles under the storage address and the probe page.
  void SetOnline(bool online);

  // The bundle manager, with the served rooms' versions and checksums; made once.
  Bundlewick& MakeBundles();

  GameData& Game() { return dataController->GetGameData(); }

  // The view as the home scene builds it; it shows the saved room after its start wait.
  DecoController& MakeView();

  void Frames(int n = 1) { loop.RunFrames(n); }
  void Seconds(double s) { loop.RunFor(s); }
  // Frames until `done`; HTTP answers of a real client take real time.
  bool RunUntil(const std::function<bool()>& done);

  ItemDecoController& Slot(const std::string& id);
  std::string Picture(const std::string& id);
  fs::path Cache(const std::string& name) const { return dir.path() / "data" / "PlenkoBrasko" / (name + ".bundle"); }

  testkit::TempDir dir;
  std::map<std::string, std::string> served;
  BundlewickSettings settings;
  testkit::FakeHttpClient fake;
  platform::IHttpClient* http = nullptr;
  platform::MemoryPreferences preferences;
  platform::SeededRandom random{11};
  LocalFileStorage storage;
  testing::DataControllerRig data{dir.path() / "data"};
  RecordingShell shell;
  platform::ManualClock clock;
  platform::World world{clock};
  platform::TweenManager tweens{world};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  DataController* dataController = nullptr;
  Bundlewick* bundles = nullptr;
  DecoController* view = nullptr;
  platform::PartPlug shellPlug;
};

}  // namespace lumidell::roomtest
