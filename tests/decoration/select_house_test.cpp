// The house and room selection: the card states, house switching, and a room's download against
// a loopback server through the bundle manager.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "decoration/bundles/bundlewick.h"
#include "decoration/houses/select_house.h"
#include "decoration/ports/file_storage.h"
#include "platform/base/random.h"
#include "platform/bundle/bundle_file.h"
#include "platform/net/curl_http_client.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/decoration/panel_rig.h"
#include "tests/platform/bundle/bundle_test_files.h"
#include "tests/testkit/loopback_server.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using namespace std::chrono_literals;

// Each room serves a purpose: CH0_ROOM0 is built in and has no furniture, room_0_1 can be
// downloaded, room_0_2 is refused by the rig's server, and CH1 has a single room, so switching
// houses leaves cards over.
constexpr const char* kHousesConfig = R"([
  {"HouseID": "CH0", "ID": 0, "Rooms": [
    {"RoomID": "CH0_ROOM0", "Furniture": [], "LinkDownloadAsset": "None"},
    {"RoomID": "CH0_ROOM1", "Furniture": [{"ID": "CH0_ROOM1_1"}, {"ID": "CH0_ROOM1_2"}], "LinkDownloadAsset": "room_0_1"},
    {"RoomID": "CH0_ROOM2", "Furniture": [{"ID": "CH0_ROOM2_1"}], "LinkDownloadAsset": "room_0_2"}]},
  {"HouseID": "CH1", "ID": 1, "Rooms": [
    {"RoomID": "CH1_ROOM0", "Furniture": [{"ID": "CH1_ROOM0_1"}], "LinkDownloadAsset": "room_1_0"}]}
])";

// Joins the real screen, bundle manager and HTTP client to a server on this machine. The order of
// the constructor matters: the routes are set before the server starts, the settings take their
// addresses from the running server, and the screen is built last, over a save that already has
// its first unlocks.
struct SelectRig : testing::PanelRig {
  SelectRig() {
    tasks.texts.texts["DecorateConfig"] = kHousesConfig;
    bundle = testing_bundles::SmallBundle("room_0_1");
    auto& s = server.server();
    s.Get("/online.txt",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("online", "text/plain"); });
    // Serves the same bytes as the fixed folder but counts them under a "store " prefix, so a test
    // can tell which of the two addresses was used.
    s.Get(R"(/Store/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      ++requests["store " + std::string(req.matches[1])];
      res.set_content(bundle, "application/octet-stream");
    });
    s.Get(R"(/Android/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      // Counted before the answer is chosen, so refused requests are counted too. Everything
      // except room_0_1 gets a 404, which is how the failure test makes room_0_2 fail.
      ++requests[req.matches[1]];
      if (req.matches[1] == "room_0_1") {
        res.set_content(bundle, "application/octet-stream");
      } else {
        res.status = 404;
      }
    });
    server.Start();
    BundlewickSettings settings;
    settings.packagedFolder = dir.path() / "app";
    settings.dataFolder = dir.path();
    settings.BundlesBaseUrl = server.Url("");
    settings.forceDownloadFolder = server.Url("/Android/");
    settings.probeUrl = server.Url("/online.txt");
    settings.wellKnownUrls = {settings.probeUrl, settings.probeUrl};
    settings.allowLoopbackHttp = true;
    bundles = &world.CreateGameObject("Bundlewick")
                   .AddComponent<Bundlewick>(
                       settings, BundlewickServices{.preferences = tasks.preferences, .http = http, .random = random});
    loop.RunFrame();
    // The checksum is computed from the very bytes the server sends, so a completed download
    // agrees with its version entry.
    bundles->ApplyVersionsText(R"({"bundles":[{"bundleName":"room_0_1","version":1,"crc":)" +
                               std::to_string(platform::Crc32(bundle)) + "}]}");
    // The least a player owns: house 0 and its first room. Rooms 1 and 2 and house 1 stay locked
    // until a test unlocks them.
    data->AddUnlockApartment("CH0");
    data->AddUnlockRoom("CH0_ROOM0");
    screen = &BuildSelectHouse(*canvas);
  }
  // The downloads really cross a socket, so the limit is 15 seconds of wall time, not a number of
  // frames. The condition is tested before each frame; one that already holds runs no frame, and a
  // timeout returns false for the caller to assert on.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      loop.RunFrame();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  int Requests(const std::string& name) {
    // The server's handlers write the counters from their own threads, so reading takes the same
    // lock. A name that was never requested reads as 0.
    std::lock_guard lock(mutex);
    return requests[name];
  }
  void Cache(const std::string& name) {
    std::filesystem::create_directories(dir.path() / Bundlewick::kCacheFolder);
    // The content is no real bundle. That is enough for the card states, which depend on the file
    // being present; a test that opens the room can't use it.
    testkit::WriteFile(dir.path() / Bundlewick::kCacheFolder / (name + Bundlewick::kCacheExtension), "cached");
  }
  RoomButton& Card(int i) { return *screen->roomButtons.at(static_cast<std::size_t>(i)); }

  testkit::LoopbackServer server;
  std::mutex mutex;
  std::map<std::string, int> requests;
  std::string bundle;
  platform::CurlHttpClient http;
  platform::SeededRandom random{5};
  Bundlewick* bundles = nullptr;
  SelectHouseController* screen = nullptr;
};

// Reads the object's own flag, so a part counts as shown even if a parent is hidden; a reference
// that is gone counts as not shown.
bool HouseShown(const platform::WeakRef<platform::GameObject>& go) { return go && go->activeSelf(); }

TEST(SelectHouseTest, CardStates) {
  struct Case {
    const char* what;
    bool unlocked;
    bool cached;
    bool lock, full, unlock, icon, enter, download;
    const char* picture;
    platform::UiMaterial material;
  };
  using M = platform::UiMaterial;
  // The lock follows the unlock state alone and the download icon the missing cache alone.
  // Entering needs both the unlock and the cache, so a locked but cached room offers neither
  // button.
  const Case cases[] = {
      {"locked, link, no cache", false, false, true, false, false, true, false, true, "_AVA_OFF", M::Grey},
      {"locked, link, cached", false, true, true, false, false, false, false, false, "_AVA_OFF", M::Grey},
      {"unlocked, link, no cache", true, false, false, false, true, true, false, true, "_AVA_OFF", M::Default},
      {"unlocked, link, cached", true, true, false, false, true, false, true, false, "_AVA_OFF", M::Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each case, because an unlock or a cached file from one case would carry over
    // into the next.
    SelectRig rig;
    if (c.unlocked) rig.data->AddUnlockRoom("CH0_ROOM1");
    if (c.cached) rig.Cache("room_0_1");
    rig.screen->OnShow();
    RoomButton& card = rig.Card(1);
    EXPECT_EQ(card.RoomID(), "CH0_ROOM1");
    EXPECT_EQ(HouseShown(card.goLock), c.lock);
    EXPECT_EQ(HouseShown(card.goFull), c.full);
    EXPECT_EQ(HouseShown(card.goUnlock), c.unlock);
    EXPECT_EQ(HouseShown(card.iconDownload), c.icon);
    EXPECT_EQ(card.showBtnEnter, c.enter);
    EXPECT_EQ(card.showBtnDownLoad, c.download);
    EXPECT_EQ(card.imgIcon->material(), c.material);
    EXPECT_EQ(HouseShown(card.roomNameFrame), c.unlocked);
    if (c.unlocked) {
      // Two slots are configured for CH0_ROOM1 and none is furnished, hence 0 of 2.
      EXPECT_EQ(card.txtFuriture->text(), "0/2");
    }
  }
  // The built-in first room, with no furniture configured here, counts as finished and enters.
  SelectRig rig;
  rig.screen->OnShow();
  RoomButton& first = rig.Card(0);
  // Zero of zero pieces counts as complete, and a room linked as "None" needs no cached file to be
  // entered.
  EXPECT_TRUE(HouseShown(first.goFull));
  EXPECT_TRUE(first.showBtnEnter);
  EXPECT_FALSE(first.showBtnDownLoad);
}

TEST(SelectHouseTest, LockedHousesKeepTheCardsAndReopeningShowsTheLastHouse) {
  SelectRig rig;
  rig.screen->OnShow();
  EXPECT_TRUE(rig.screen->houseButtons[0]->isUnlock);
  EXPECT_FALSE(rig.screen->houseButtons[1]->isUnlock);
  EXPECT_TRUE(HouseShown(rig.screen->houseButtons[1]->Lock));
  // The handler is called directly, so the refusal has to come from the tab's own check and not
  // from a disabled control.
  rig.screen->houseButtons[1]->OnClick();
  EXPECT_EQ(rig.screen->CurrentSelectHouse, 0) << "a locked tab does nothing";
  rig.data->AddUnlockApartment("CH1");
  // The unlock above changes only the data; showing the screen again lets the tabs take it up.
  rig.screen->OnShow();
  rig.screen->houseButtons[1]->OnClick();
  EXPECT_EQ(rig.Card(0).RoomID(), "CH1_ROOM0");
  EXPECT_FALSE(rig.Card(1).gameObject().activeSelf()) << "house 1 has one room";
  // Two switches with no frame between them must leave a single running fade. The content starts
  // at 0 and is fully visible after 1.2 seconds.
  rig.screen->OnSelectHouse(0, false);
  rig.screen->OnSelectHouse(1, false);
  EXPECT_EQ(rig.screen->canvasGroupContent->alpha(), 0.0f) << "one fade from invisible";
  rig.loop.RunFor(1.2);
  EXPECT_EQ(rig.screen->canvasGroupContent->alpha(), 1.0f);
  rig.screen->OnHide();
  rig.loop.RunFor(0.6);
  EXPECT_FALSE(rig.screen->goPanel->activeSelf());
  // House 1 was the last one chosen before hiding. Opening the screen again must not fall back to
  // house 0, and its tab must be marked as well.
  rig.screen->OnShow();
  EXPECT_EQ(rig.screen->CurrentSelectHouse, 1);
  EXPECT_TRUE(rig.screen->houseButtons[1]->Select->activeSelf());
}

TEST(SelectHouseTest, DownloadOnceThenEnterBehindTheCurtainKeepingNoAddress) {
  SelectRig rig;
  rig.data->AddUnlockRoom("CH0_ROOM1");
  rig.screen->OnShow();
  RoomButton& card = rig.Card(1);
  ASSERT_TRUE(card.showBtnDownLoad);
  card.OnClick();
  card.OnClick();  // while it runs
  EXPECT_FALSE(HouseShown(card.iconDownload));
  // Downloads are tracked by room ID, while the server counts by bundle name, so CH0_ROOM1 here
  // and room_0_1 below are the same download.
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.screen->IsDownloading("CH0_ROOM1"); }));
  // The card is refreshed a little after the download ends, so two more frames run before it is
  // read.
  rig.loop.RunFrames(2);
  EXPECT_EQ(rig.Requests("room_0_1"), 1);
  EXPECT_TRUE(card.showBtnEnter) << "the card turns into an enter card";
  EXPECT_FALSE(card.showBtnDownLoad);
  EXPECT_FALSE(HouseShown(card.goDownload));
  EXPECT_TRUE(rig.bundles->FindBundle("room_0_1"));
  EXPECT_FALSE(rig.tasks.preferences.HasKey("URL_CH0_ROOM1")) << "no download address is kept";

  // The same handler as the download tap; the card's new state turns it into entering the room.
  card.OnClick();
  EXPECT_EQ(rig.hooks.Count("CloseCurtain"), 1);
  EXPECT_EQ(rig.hooks.Count("ShowInterstitial 0"), 1);
  // The room must not be switched while the curtain is still closing, so nothing has been called
  // yet. The 0.95 seconds below go just past the delay of 0.9.
  EXPECT_EQ(rig.hooks.Count("InitRoom"), 0);
  rig.loop.RunFor(0.95);
  EXPECT_EQ(rig.hooks.Count("InitRoom 0 1"), 1) << "the room is shown 0.9 s later";
  EXPECT_FALSE(rig.screen->goPanel->activeSelf()) << "the screen closed";
}

TEST(SelectHouseTest, AFailedDownloadEndsItsWatcherAndCanBeTriedAgain) {
  SelectRig rig;
  rig.data->AddUnlockRoom("CH0_ROOM2");
  rig.screen->OnShow();
  RoomButton& card = rig.Card(2);
  ASSERT_TRUE(card.showBtnDownLoad);
  card.OnClick();
  // The 404 also ends the download, so this wait finishes on failure just as it does on success.
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.screen->IsDownloading("CH0_ROOM2"); }));
  rig.loop.RunFrames(3);
  EXPECT_TRUE(card.showBtnDownLoad) << "the card is not refreshed";
  // The watcher is gone: a bar shown now is not updated or refilled by it.
  card.imgprocessBar->SetFillAmount(0.25);
  rig.loop.RunFrames(3);
  // 0.25 has an exact binary form, so comparing for equality is sound. A watcher still running
  // would have replaced the value within the three frames.
  EXPECT_EQ(card.imgprocessBar->fillAmount(), 0.25);
  card.OnClick();
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.screen->IsDownloading("CH0_ROOM2"); }));
  // Both attempts reached the server: the first failure neither blocks the room nor is remembered
  // as an answer.
  EXPECT_EQ(rig.Requests("room_0_2"), 2) << "a later tap tries again";
}

// The file storage answers a room's download address; one that fails leaves the fixed folder.
class AnsweringStorage final : public IFileStorage {
 public:
  // Calls back before it returns, so the caller must be ready for its callback to run inside the
  // call itself. An empty answer stands for a failed lookup.
  void GetDownloadUrl(const std::string& storageUrl, std::function<void(platform::Result<std::string>)> done) override {
    asked.push_back(storageUrl);
    if (answer.empty()) {
      done(platform::Error{"no such file"});
    } else {
      done(answer);
    }
  }
  std::string answer;
  std::vector<std::string> asked;
};

TEST(SelectHouseTest, TheDownloadAddressIsAskedOfTheFileStorageFirst) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers);
    SelectRig rig;
    AnsweringStorage storage;
    // This address leads to the store route, which sends the same bytes, so the checksum agrees
    // whichever way the bundle arrives.
    if (answers) storage.answer = rig.server.Url("/Store/room_0_1");
    rig.screen->fileStorage = &storage;
    rig.data->AddUnlockRoom("CH0_ROOM1");
    rig.screen->OnShow();
    rig.Card(1).OnClick();
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.screen->IsDownloading("CH0_ROOM1"); }));
    // The lookup is made once in both runs, with the bundle's own address; a failure is not asked
    // again before the fixed folder is used.
    EXPECT_EQ(storage.asked, std::vector<std::string>{rig.bundles->GetURLDownLoad("room_0_1")});
    // Just one of the two counters may move: 1 and 0 when the storage answers, 0 and 1 when it
    // fails.
    EXPECT_EQ(rig.Requests("store room_0_1"), answers ? 1 : 0);
    EXPECT_EQ(rig.Requests("room_0_1"), answers ? 0 : 1) << "the fixed folder after a failed lookup";
    EXPECT_TRUE(rig.bundles->FindBundle("room_0_1"));
  }
}

}  // namespace
}  // namespace lumidell
