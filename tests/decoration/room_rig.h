#pragma once
// A headless home scene around the room view: the World on a manual clock with tweens, the
// player's data in a temporary folder, the bundle manager with small packed room bundles (the
// first room built in, two more served by an HTTP client), a small decoration configuration and
// a recording stand-in for the shell.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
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
inline std::string RoomBundle(int h, int r, int slots, const std::string& extraSlotJson = "") {
  const std::string room = "CH" + std::to_string(h) + "_ROOM" + std::to_string(r);
  platform::BundleWriter writer("room_" + std::to_string(h) + "_" + std::to_string(r));
  std::string list;
  for (int n = 1; n <= slots; ++n) {
    const std::string id = room + "_" + std::to_string(n);
    for (const char* end : {"_0", "_1", "_2", "_3", "_1_ICON", "_2_ICON", "_3_ICON"}) {
      (void)writer.AddSprite(id + end, testing_bundles::FakePng(40, 30), 0.5, 0.5);
    }
    if (!list.empty()) list += ",";
    list += R"({"ID":")" + id + R"(","x":)" + std::to_string(n * 100 - 300) + R"(,"y":0,"width":200,"height":150,"order":)" +
            std::to_string(n) + R"(,"HasDefaultImage":)" + (n == 1 ? "true" : "false") +
            R"(,"HasTransactionEffect":)" + (n == 2 ? "true" : "false") + extraSlotJson + "}";
  }
  (void)writer.AddSprite(std::to_string(h) + "_" + std::to_string(r) + "_BG", testing_bundles::FakePng(108, 150), 0.5, 0.5);
  (void)writer.AddLayout(std::to_string(h) + "_" + std::to_string(r),
                         R"({"RoomID":")" + room + R"(","width":1080,"height":1500,"background":")" + std::to_string(h) +
                             "_" + std::to_string(r) + R"(_BG","slots":[)" + list + "]}");
  return writer.Finish().value();
}

// House 0: room 0 built in with three slots (the third needs the first), rooms 1 to 3 downloaded.
inline std::string DecorateConfig() {
  return R"([{"HouseID":"CH0","ID":0,"Rooms":[
    {"RoomID":"CH0_ROOM0","Furniture":[
      {"ID":"CH0_ROOM0_1","UnlockCost":{"Key":"0","Value":"50"},"UnlockCondition":"None"},
      {"ID":"CH0_ROOM0_2","UnlockCost":{"Key":"1","Value":"30"},"UnlockCondition":""},
      {"ID":"CH0_ROOM0_3","UnlockCost":{"Key":"0","Value":"120.7"},"UnlockCondition":"CH0_ROOM0_1"}],
     "LinkDownloadAsset":"None"},
    {"RoomID":"CH0_ROOM1","Furniture":[{"ID":"CH0_ROOM1_1","UnlockCost":{"Key":"0","Value":"10"}},
                                       {"ID":"CH0_ROOM1_2","UnlockCost":{"Key":"0","Value":"10"}}],
     "LinkDownloadAsset":"room_0_1"},
    {"RoomID":"CH0_ROOM2","Furniture":[{"ID":"CH0_ROOM2_1","UnlockCost":{"Key":"0","Value":"10"}}],
     "LinkDownloadAsset":"room_0_2"},
    {"RoomID":"CH0_ROOM3","Furniture":[{"ID":"CH0_ROOM3_1","UnlockCost":{"Key":"0","Value":"10"}}],
     "LinkDownloadAsset":"room_0_3"}]}])";
}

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
  explicit RoomRig(platform::IHttpClient* client = nullptr, ITaskEngine* engine = nullptr) {
    fs::create_directories(dir.path() / "app");
    testkit::WriteFile(dir.path() / "app" / "room_0_0", RoomBundle(0, 0, 3));
    served["room_0_1"] = RoomBundle(0, 1, 2);
    served["room_0_2"] = RoomBundle(0, 2, 1);
    served["room_0_3"] = RoomBundle(0, 3, 1);
    settings.packagedFolder = dir.path() / "app";
    settings.dataFolder = dir.path() / "data";
    settings.BundlesBaseUrl = "https://rooms.test";
    settings.forceDownloadFolder = "https://fallback.test/Android/";
    settings.probeUrl = "https://rooms.test/online.txt";
    settings.wellKnownUrls = {settings.probeUrl, settings.probeUrl};
    settings.downloadStallSeconds = 1.0;
    http = client ? client : &fake;
    SetOnline(true);
    data.texts.texts["DecorateConfig"] = DecorateConfig();
    dataController = &world.CreateGameObject("DataController")
                          .AddComponent<DataController>(dir.path() / "data",
                                                        data.Services(engine ? *engine : data.taskEngine, nullptr, nullptr, &world.parts()));
    fs::create_directories(dir.path() / "data");
    shellPlug = world.parts().Plug<IRoomShell>(shell);
  }

  // Serves the room bundles under the storage address and the probe page.
  void SetOnline(bool online) {
    fake.replies.clear();
    if (!online) return;
    fake.replies[settings.probeUrl] = {200, "online"};
    for (const auto& [name, bytes] : served) fake.replies["https://rooms.test/Android/" + name] = {200, bytes};
  }

  // The bundle manager, with the served rooms' versions and checksums; made once.
  Bundlewick& MakeBundles() {
    if (bundles) return *bundles;
    bundles = &world.CreateGameObject("Bundlewick")
                   .AddComponent<Bundlewick>(settings, BundlewickServices{.preferences = preferences, .http = *http,
                                                                         .random = random});
    std::string versions;
    for (const auto& [name, bytes] : served) {
      if (!versions.empty()) versions += ",";
      versions += R"({"bundleName":")" + name + R"(","version":1,"crc":)" + std::to_string(platform::Crc32(bytes)) + "}";
    }
    bundles->ApplyVersionsText(R"({"bundles":[)" + versions + "]}");
    return *bundles;
  }

  GameData& Game() { return dataController->GetGameData(); }

  // The view as the home scene builds it; it shows the saved room after its start wait.
  DecoController& MakeView() {
    MakeBundles();
    view = &BuildRoomView(world.scenes().GetActiveScene(),
                          DecoControllerServices{.texts = data.texts, .packaged = nullptr, .storage = &storage});
    Frames(2);
    Seconds(DecoController::kStartWait + 0.1);
    return *view;
  }

  void Frames(int n = 1) { loop.RunFrames(n); }
  void Seconds(double s) { loop.RunFor(s); }
  // Frames until `done`; HTTP answers of a real client take real time.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      loop.RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  ItemDecoController& Slot(const std::string& id) {
    ItemDecoController* slot = view->dcr ? view->dcr->GetItemDecoControllerByID(id) : nullptr;
    EXPECT_NE(slot, nullptr) << id;
    return *slot;
  }
  std::string Picture(const std::string& id) {
    auto sprite = Slot(id).CurrentSprite();
    return sprite ? sprite->name : "";
  }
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
