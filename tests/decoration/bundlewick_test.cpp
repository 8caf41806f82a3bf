/*
 * Drives the bundle manager through a real HTTP client, a loopback server and a temporary folder,
 * so that downloads, cache files and version checks run end to end. A test changes the settings
 * first and then calls Make, because they are handed over when the component is created. Loads
 * report through callbacks into an Outcome, and RunUntil runs frames until the awaited state is
 * reached. Preferences, data folder and request counts outlive a single manager, so destroying one
 * and making another within a test acts as a restart of the game.
 */
#include "decoration/bundles/bundlewick.h"
#include "decoration/bundles/download_all.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/base/log.h"
#include "platform/base/memory_preferences.h"
#include "platform/base/random.h"
#include "platform/bundle/sha256.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/net/curl_http_client.h"
#include "tests/platform/bundle/bundle_test_files.h"
#include "tests/testkit/fake_http_client.h"
#include "tests/testkit/loopback_server.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_bundles::SmallBundle;

// The name goes in unescaped, so it must hold no quote or backslash. ("room_0_1", 3, 77) gives
// {"bundles":[{"bundleName":"room_0_1","version":3,"crc":77}]}. The last three characters are the
// closing brackets, and the failed-download test counts on that to slip in one more field.
std::string VersionsText(const std::string& name, std::uint32_t version, std::uint32_t crc) {
  return R"({"bundles":[{"bundleName":")" + name + R"(","version":)" + std::to_string(version) + R"(,"crc":)" +
         std::to_string(crc) + "}]}";
}

// Room bundles served from memory on the loopback address, with the requests counted.
class RoomServer {
 public:
  // The handlers capture this and run on the server's own threads, so the object must stay where
  // it was built while the server runs. They are registered before Start, so the first request
  // already finds them.
  RoomServer() {
    auto& s = loopback.server();
    s.Get("/online.txt", [this](const httplib::Request&, httplib::Response& res) {
      // Only the probe address obeys the flag. Rooms are still served while online is false, so a
      // test that sees no request knows the manager held back by itself.
      res.status = online ? 200 : 503;
      res.set_content("online", "text/plain");
    });
    s.Get(R"(/Android/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string name = req.matches[1];
      // Answered before the lock is taken, so the sleeping handler blocks neither other requests
      // nor Requests(). It is not counted either.
      if (name == "stall") {
        // Says nothing for longer than the manager waits.
        std::this_thread::sleep_for(2500ms);
        res.set_content("late", "application/octet-stream");
        return;
      }
      // Held for the counting and the lookup, because several requests may be handled at the same
      // time. A request that ends in 404 or breaks off has been counted by then.
      std::lock_guard lock(mutex);
      ++requests[name];
      if (name == "broken") {
        // Announces more than it sends and then hangs up.
        res.set_content_provider(100000, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink& sink) {
                                   // The first call has offset 0 and sends 3000 bytes. The second
                                   // has offset 3000 and returns false, which ends the answer
                                   // 97000 bytes short of the announced 100000.
                                   if (offset > 0) return false;
                                   sink.write(std::string(3000, 'x').data(), 3000);
                                   return true;
                                 });
        return;
      }
      auto found = files.find(name);
      if (found == files.end()) {
        res.status = 404;
        return;
      }
      res.set_content(found->second, "application/octet-stream");
    });
    loopback.Start();
  }

  // Indexing adds a zero entry for a name that was never asked for, so the result is 0 then, and
  // the method cannot be const. The count is cumulative over the test.
  int Requests(const std::string& name) {
    std::lock_guard lock(mutex);
    return requests[name];
  }

  testkit::LoopbackServer loopback;
  std::atomic<bool> online{true};
  std::mutex mutex;
  std::map<std::string, std::string> files;
  std::map<std::string, int> requests;
};

class BundlewickTest : public ::testing::Test {
 protected:
  // room_0_0 exists only in the packaged folder, while room_0_1 and room_1_0 exist only on the
  // server. A load of the latter two therefore needs a download or a cache file written earlier.
  BundlewickTest() {
    fs::create_directories(dir / "app");
    testkit::WriteFile(dir / "app" / "iconitem", SmallBundle("iconitem"));
    testkit::WriteFile(dir / "app" / "roomavatar", SmallBundle("roomavatar"));
    testkit::WriteFile(dir / "app" / "newbundle", SmallBundle("newbundle"));
    testkit::WriteFile(dir / "app" / "room_0_0", SmallBundle("room_0_0"));
    rooms.files["room_0_1"] = SmallBundle("room_0_1");
    rooms.files["room_1_0"] = SmallBundle("room_1_0");
    settings.packagedFolder = dir / "app";
    settings.dataFolder = dir / "data";
    settings.BundlesBaseUrl = rooms.loopback.Url("");
    // Ends in a slash, because the tests append the bundle name directly. BundlesBaseUrl stands
    // without the Android part, which GetURLDownLoad adds.
    settings.forceDownloadFolder = rooms.loopback.Url("/Android/");
    settings.probeUrl = rooms.loopback.Url("/online.txt");
    // Both fallbacks point at the same loopback page as the probe. Switching the server's online
    // flag off therefore makes all of them fail, and no test depends on the outside network.
    settings.wellKnownUrls = {settings.probeUrl, settings.probeUrl};
    // Shorter than the 2.5 seconds the stalling handler sleeps, so that download is given up, and
    // far below the 15 seconds RunUntil allows.
    settings.downloadStallSeconds = 1.0;
    settings.allowLoopbackHttp = true;
  }

  // The World owns the component, so the reference is good until its game object is destroyed.
  // Tests that make several managers destroy the old one first. With no client given, the real one
  // is used.
  Bundlewick& Make(platform::IHttpClient* client = nullptr) {
    return world.CreateGameObject("Bundlewick")
        .AddComponent<Bundlewick>(
            settings,
            BundlewickServices{.preferences = preferences, .http = client ? *client : http, .random = random});
  }

  // Frames, on the manual clock, until `done` holds; the downloads themselves take real time.
  bool RunUntil(const std::function<bool()>& done) {
    // Measured on the real clock, because network transfers do not follow the manual one. A load
    // that never ends makes the test fail after 15 seconds instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    // The condition is tested before the first frame, so one that already holds costs no frame. It
    // is called once per round, and some tests use that to sample progress or move the clock.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      loop.RunFrame();
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Probes once, so hasInternet is known.
  void Probe(Bundlewick& bundles) {
    // The callback's value is ignored: an offline answer ends the probe just as well, and the
    // caller reads hasInternet afterwards.
    bool ended = false;
    bundles.StartCoroutine(bundles.CheckInternetConnection([&](bool) { ended = true; }));
    ASSERT_TRUE(RunUntil([&] { return ended; }));
  }

  fs::path Cache(const std::string& name) const { return dir / "data" / "PlenkoBrasko" / (name + ".bundle"); }
  // Writes the file behind the manager's back: no version or checksum is recorded for it in the
  // preferences.
  void WriteCache(const std::string& name, const std::string& bytes) const {
    fs::create_directories(Cache(name).parent_path());
    testkit::WriteFile(Cache(name), bytes);
  }

  // The callbacks below keep a reference to this object, so it must outlive the load it belongs
  // to. Counting calls, instead of keeping a flag, lets a test notice a callback that ran twice.
  struct Outcome {
    int finished = 0;
    std::vector<std::string> errors;
    std::shared_ptr<Progress> progress;
    // True after a success or after the first error. An error may arrive before the progress
    // object shows the end, so tests check that separately.
    bool ended() const { return finished > 0 || !errors.empty(); }
  };
  Bundlewick::Finished CountFinished(Outcome& o) {
    return [&o](const LoadedBundle&) { ++o.finished; };
  }
  Bundlewick::Failed CountErrors(Outcome& o) {
    return [&o](const std::string& message) { o.errors.push_back(message); };
  }

  // Members are destroyed in reverse order. The World and its components thus go before the
  // client, random source and preferences they were given, and the temporary folder goes last.
  testkit::TempDir dir;
  RoomServer rooms;
  BundlewickSettings settings;
  platform::MemoryPreferences preferences;
  platform::SeededRandom random{7};
  platform::CurlHttpClient http;
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock};
};

TEST_F(BundlewickTest, StartUpAppliesTheVersionsLoadsTheAppBundlesHandsOverAndProbes) {
  Bundlewick& bundles = Make();
  int handedOver = 0;
  // The first function supplies the versions text, and the second is called when start-up hands
  // over. The second one looks up a packaged bundle, which proves the order from inside the call.
  bundles.SetHandOver([] { return platform::Result<std::string>(VersionsText("room_0_1", 3, 77)); },
                      [&] {
                        ++handedOver;
                        EXPECT_NE(bundles.FindBundle("newbundle"), nullptr) << "the app bundles come first";
                      });
  platform::LogCapture log;
  bundles.StartPrepareBundle();

  // No frame has run yet, so the versions, the packaged bundles and the hand-over are all done
  // within StartPrepareBundle itself. Only the probe needs frames, which is why hasInternet is
  // still false below.
  EXPECT_EQ(handedOver, 1);
  EXPECT_TRUE(log.ContainsFragment("Start Prepare Bundle: "));
  for (const char* name : {"iconitem", "roomavatar", "newbundle"}) EXPECT_NE(bundles.FindBundle(name), nullptr) << name;
  EXPECT_EQ(bundles.FindBundle("room_0_0"), nullptr) << "the first room is loaded when it is shown";
  EXPECT_EQ(bundles.Versions.at("room_0_1"), 3u);
  // Versions are keyed by the plain bundle name, but checksums carry the prefix "unknown/". The
  // stored download record uses the same two kinds of key.
  EXPECT_EQ(bundles.CRCs.at("unknown/room_0_1"), 77u);
  EXPECT_EQ(preferences.GetString("VersionsAssetBundle"), VersionsText("room_0_1", 3, 77));
  EXPECT_FALSE(bundles.hasInternet);
  ASSERT_TRUE(RunUntil([&] { return bundles.hasInternet; }));

  // Read from the packaged folder within the call, so the bundle can be looked up on the next line
  // without running a frame.
  bundles.LoadDefaultRoom0_0();
  const LoadedBundle* first = bundles.FindBundle("room_0_0");
  ASSERT_NE(first, nullptr);
  auto sprite = first->LoadSprite("CH0_ROOM1_1_1");
  ASSERT_TRUE(sprite && sprite->sprite);
  EXPECT_EQ(sprite->sprite->size().x, 30);
  auto layout = first->FindLayout("0_1");
  ASSERT_TRUE(layout) << layout.message();
  EXPECT_EQ(layout->RoomID, "CH0_ROOM1");
}

TEST_F(BundlewickTest, AnUncachedRoomIsDownloadedWithProgressRecordedAndThenReadFromTheCache) {
  Bundlewick& bundles = Make();
  // The checksum is computed from the very bytes the server holds, so the downloaded file passes
  // the check.
  bundles.ApplyVersionsText(VersionsText("room_0_1", 2, platform::Crc32(rooms.files["room_0_1"])));
  Outcome o;
  o.progress = bundles.LoadBundleFromLocalStorage("", "room_0_1", CountFinished(o), CountErrors(o));
  EXPECT_FALSE(o.progress->isDone);
  std::vector<float> seen;
  ASSERT_TRUE(RunUntil([&] {
    // Progress is read before isDone in the same round, so the last sample is taken in the round
    // that sees the end. That makes seen.back() the final value, expected to be 1.
    seen.push_back(o.progress->GetProgress());
    return o.progress->isDone;
  }));
  EXPECT_EQ(o.finished, 1);
  EXPECT_TRUE(o.errors.empty()) << o.errors.front();
  EXPECT_FALSE(o.progress->failed);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(rooms.Requests("room_0_1"), 1);
  EXPECT_TRUE(bundles.HasPredownload("room_0_1"));
  // No probe was run by the test, so the load must have found out about the connection itself
  // before downloading.
  EXPECT_TRUE(bundles.hasInternet);
  EXPECT_TRUE(bundles.CurrentDownLoadBundle.empty());
  EXPECT_EQ(bundles.cdlbInfo.Versions.at("room_0_1"), 2u);
  // Compared as exact text, so the order of the keys and the absence of spaces count too. This
  // record is what a later manager compares with the versions text.
  EXPECT_EQ(preferences.GetString("CurrentDownLoadedBundleInfo"),
            R"({"CRCs":{"unknown/room_0_1":)" + std::to_string(platform::Crc32(rooms.files["room_0_1"])) +
                R"(},"Versions":{"room_0_1":2}})");
  for (const auto& entry : fs::directory_iterator(dir / "data" / "PlenkoBrasko")) {
    EXPECT_EQ(entry.path().filename(), "room_0_1.bundle") << "no temporary file is left";
  }

  // Released and asked for again: it comes from the cache, with no request.
  bundles.UnloadBundle("room_0_1", true, 0);
  // Unloading is not relied on to finish within the call, so frames run until the bundle is gone.
  // Otherwise the next load could be answered from memory and prove nothing about the cache.
  ASSERT_TRUE(RunUntil([&] { return bundles.FindBundle("room_0_1") == nullptr; }));
  Outcome again;
  again.progress = bundles.LoadBundle("", "room_0_1", CountFinished(again), CountErrors(again), true);
  EXPECT_TRUE(again.progress->isDone) << "a current bundle is read at once";
  EXPECT_EQ(again.finished, 1);
  EXPECT_EQ(rooms.Requests("room_0_1"), 1);
}

TEST_F(BundlewickTest, ANewerVersionIsDownloadedAgainUnlessTheKeepRuleSaysOtherwise) {
  const std::uint32_t crc = platform::Crc32(rooms.files["room_0_1"]);
  {
    Bundlewick& bundles = Make();
    bundles.ApplyVersionsText(VersionsText("room_0_1", 1, crc));
    Outcome o;
    o.progress = bundles.LoadBundleFromLocalStorage("", "room_0_1", CountFinished(o), CountErrors(o));
    ASSERT_TRUE(RunUntil([&] { return o.progress->GetProgress() >= 1.0f && o.progress->isDone; }));
    ASSERT_EQ(rooms.Requests("room_0_1"), 1);
    // The cached file and its record of version 1 stay behind in the data folder and the
    // preferences. The managers made below start from them.
    world.DestroyImmediate(bundles.gameObject());
  }
  const std::string url = settings.forceDownloadFolder + "room_0_1";
  struct Case {
    const char* what;
    int ignoreRedownLoad;
    bool online;
    std::uint32_t version;
    int expectedRequests;
  };
  // The cases build on each other, so their order matters. The second downloads and records
  // version 2. The third asks for 3 but stays offline, so 2 remains recorded, and the fourth's
  // version 4 is therefore still newer than the cache.
  const Case cases[] = {
      {"same version: read from the cache", 0, true, 1, 0},
      {"newer version online: downloaded again", 0, true, 2, 1},
      {"newer version offline: the outdated file is used", 0, false, 3, 0},
      {"newer version with IgnoreRedownLoad: the cached file is used", 1, true, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before Make, because the manager reads this preference when it is created.
    preferences.SetInt("IgnoreRedownLoad", c.ignoreRedownLoad);
    rooms.online = c.online;
    // The server's count runs on from case to case, so only the difference tells what this load
    // requested.
    const int before = rooms.Requests("room_0_1");
    Bundlewick& bundles = Make();
    bundles.ApplyVersionsText(VersionsText("room_0_1", c.version, crc));
    Probe(bundles);
    EXPECT_EQ(bundles.hasInternet, c.online);
    Outcome o;
    o.progress = bundles.LoadBundle(url, "room_0_1", CountFinished(o), CountErrors(o), true);
    ASSERT_TRUE(RunUntil([&] { return o.ended(); }));
    EXPECT_EQ(o.finished, 1);
    EXPECT_EQ(rooms.Requests("room_0_1") - before, c.expectedRequests);
    world.DestroyImmediate(bundles.gameObject());
  }
}

TEST_F(BundlewickTest, OfflineAnUncachedRoomEndsInTheInternetMessage) {
  rooms.online = false;
  Bundlewick& bundles = Make();
  Outcome o;
  o.progress = bundles.LoadBundleFromLocalStorage("", "room_0_1", CountFinished(o), CountErrors(o));
  ASSERT_TRUE(RunUntil([&] { return o.ended(); }));
  ASSERT_EQ(o.errors.size(), 1u);
  EXPECT_EQ(o.errors[0], "You Need Internet to download it");
  EXPECT_FALSE(bundles.hasInternet);
  // Progress is polled once before the flags are read, as the waiting loops of the other tests do.
  o.progress->GetProgress();
  EXPECT_TRUE(o.progress->isDone) << "the progress ends too";
  EXPECT_TRUE(o.progress->failed);
  EXPECT_EQ(rooms.Requests("room_0_1"), 0);
}

TEST_F(BundlewickTest, ARefusedNameTouchesNoFileAndMakesNoRequest) {
  testkit::FakeHttpClient fake;
  Bundlewick& bundles = Make(&fake);
  // Set by hand, since the fake client answers no probe. With the connection reported as present,
  // the name alone is left as the reason to hold back.
  bundles.hasInternet = true;
  platform::LogCapture log;
  // Covers a way up at the start and in the middle, an empty name, a space, a dot, an absolute
  // path and a name of 200 characters.
  const std::vector<std::string> names{"../room_0_1", "room_0_1/../../x",   "", "room 1", "room_0_1.bundle",
                                       "/etc/passwd", std::string(200, 'r')};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Outcome a, b;
    a.progress = bundles.LoadBundle("", name, CountFinished(a), CountErrors(a), true);
    b.progress = bundles.LoadBundleFromLocalStorage("", name, CountFinished(b), CountErrors(b));
    EXPECT_EQ(a.errors.size(), 1u);
    EXPECT_EQ(b.errors.size(), 1u);
    EXPECT_TRUE(a.progress->isDone && a.progress->failed);
    EXPECT_FALSE(bundles.HasPredownload(name));
    bundles.LoadDefaultBundle(name);
  }
  // Some work might only start in a later frame, so a few frames pass before the test concludes
  // that no request was made.
  loop.RunFrames(3);
  EXPECT_TRUE(fake.requests.empty());
  EXPECT_FALSE(fs::exists(dir / "data")) << "not even the cache folder is made";
  EXPECT_TRUE(log.ContainsFragment("refused the bundle name"));
  EXPECT_TRUE(bundles.Bundles().empty());
}

TEST_F(BundlewickTest, TwoRequestsForOneBundleMakeOneRequest) {
  Bundlewick& bundles = Make();
  bundles.ApplyVersionsText(VersionsText("room_1_0", 1, platform::Crc32(rooms.files["room_1_0"])));
  Probe(bundles);
  Outcome first, second, third;
  // No frame runs between this call and the next two, so the transfer cannot have finished when
  // they ask. Each caller must still get its own callback, hence three successes for one request.
  first.progress = bundles.LoadBundle(settings.forceDownloadFolder + "room_1_0", "room_1_0", CountFinished(first),
                                      CountErrors(first), true);
  // The room view and the selection screen ask while it is on its way.
  second.progress = bundles.LoadBundleFromLocalStorage("", "room_1_0", CountFinished(second), CountErrors(second));
  third.progress = bundles.LoadBundle("", "room_1_0", CountFinished(third), CountErrors(third), true);
  ASSERT_TRUE(RunUntil([&] { return first.ended() && second.ended() && third.ended(); }));
  EXPECT_EQ(first.finished + second.finished + third.finished, 3);
  EXPECT_EQ(rooms.Requests("room_1_0"), 1);
}

TEST_F(BundlewickTest, AFailedDownloadIsNeitherRecordedNorLeftInTheCache) {
  const std::string good = rooms.files["room_0_1"];
  // Outside the data folder: nothing may read or write it.
  const fs::path canary = dir / "canary";
  fs::create_directories(canary);
  testkit::WriteFile(canary / "secret", "keep out");
  settings.shippedRoomFolder = dir / "shipped";
  const std::string goodSha = platform::Sha256Hex(good);
  // One way for a download to fail. The fields after expectedError have defaults, so a row names
  // only what differs: no address means the loopback server, and no SHA-256 means the versions
  // text has none.
  struct Case {
    const char* what;
    std::string name;
    std::uint32_t crc;
    std::string expectedError;  // how the error begins
    std::string url = {};       // empty: the loopback server's
    std::string sha256 = {};
    std::uint64_t cap = platform::BundleFile::kMaxFileBytes;
  };
  // The first three fail in transport, the next three deliver an answer that is then rejected, and
  // the rest are refused because of their address. In the SHA-256 and byte-cap rows the CRC is
  // right, so it cannot be what stops them.
  const Case cases[] = {
      {"HTTP error", "room_9_9", 1, "DownloadAndSaveBundleCoroutine HTTP status 404"},
      {"broken off", "broken", 1, "DownloadAndSaveBundleCoroutine isNetworkError "},
      {"no answer in time", "stall", 1, "DownloadAndSaveBundleCoroutine isNetworkError "},
      {"checksum mismatch", "room_0_1", platform::Crc32(good) + 1, "DownloadAndSaveBundleCoroutine checksum mismatch"},
      {"the right CRC but another SHA-256", "room_0_1", platform::Crc32(good),
       "DownloadAndSaveBundleCoroutine SHA-256 mismatch", "", std::string(64, 'e')},
      {"an answer past the byte cap", "room_0_1", platform::Crc32(good),
       "DownloadAndSaveBundleCoroutine the answer is larger than 100 bytes", "", goodSha, 100},
      {"a link up out of the shipped folder", "room_0_1", platform::Crc32(good),
       "DownloadAndSaveBundleCoroutine refused",
       "file://" + (dir / "shipped" / "Android" / ".." / ".." / "canary" / "secret").string()},
      {"an escaped way up", "room_0_1", platform::Crc32(good), "DownloadAndSaveBundleCoroutine refused",
       "file://" + (dir / "shipped").string() + "/%2e%2e/canary/secret"},
      {"a file beside the shipped folder", "room_0_1", platform::Crc32(good), "DownloadAndSaveBundleCoroutine refused",
       "file://" + (dir / "shippedX").string() + "/room_0_1"},
      {"plain http away from the loopback", "room_0_1", platform::Crc32(good), "DownloadAndSaveBundleCoroutine refused",
       "http://192.0.2.1/Android/room_0_1"},
      {"another scheme", "room_0_1", platform::Crc32(good), "DownloadAndSaveBundleCoroutine refused",
       "ftp://127.0.0.1/room_0_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An older copy in the cache is dropped too: the failed download replaces nothing with it.
    WriteCache(c.name, "older");
    // Changed before Make, so that the manager of this case is created with this cap.
    settings.maxDownloadBytes = c.cap;
    Bundlewick& bundles = Make();
    std::string versions = VersionsText(c.name, 5, c.crc);
    // Inserts the field in front of the three closing characters, so ..."crc":77}]} becomes
    // ..."crc":77,"sha256":"eee..."}]} and stays valid JSON.
    if (!c.sha256.empty()) versions.insert(versions.size() - 3, R"(,"sha256":")" + c.sha256 + "\"");
    bundles.ApplyVersionsText(versions);
    Probe(bundles);
    Outcome o;
    const std::string url = c.url.empty() ? settings.forceDownloadFolder + c.name : c.url;
    o.progress = bundles.LoadBundle(url, c.name, CountFinished(o), CountErrors(o), true);
    ASSERT_TRUE(RunUntil([&] { return o.ended(); }));
    ASSERT_EQ(o.errors.size(), 1u);
    // Only the beginning is compared, because the rest of a network error may depend on the client
    // library.
    EXPECT_TRUE(o.errors[0].starts_with(c.expectedError)) << o.errors[0];
    EXPECT_EQ(testkit::ReadFile(canary / "secret"), "keep out");
    o.progress->GetProgress();
    EXPECT_TRUE(o.progress->isDone && o.progress->failed);
    EXPECT_FALSE(fs::exists(Cache(c.name)));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data" / "PlenkoBrasko"), fs::directory_iterator{}), 0)
        << "no temporary file is left";
    EXPECT_TRUE(bundles.cdlbInfo.Versions.empty());
    // The preferences are shared by the cases, so this also shows that none of the earlier ones
    // left a record.
    EXPECT_FALSE(preferences.HasKey("CurrentDownLoadedBundleInfo"));
    EXPECT_TRUE(bundles.CurrentDownLoadBundle.empty());
    world.DestroyImmediate(bundles.gameObject());
  }
}

TEST_F(BundlewickTest, ACacheFileThatCannotBeLoadedIsDeletedSoTheNextLoadDownloadsIt) {
  // Fifty bytes are only the start of a bundle, so the file exists but cannot be parsed.
  WriteCache("room_0_1", SmallBundle("room_0_1").substr(0, 50));
  Bundlewick& bundles = Make();
  Outcome o;
  o.progress = bundles.LoadBundleFromLocalStorage("", "room_0_1", CountFinished(o), CountErrors(o));
  // Holds without running a frame: the cached file is read, found bad and deleted within the call.
  // The second load below is the same call, and now it goes to the server.
  EXPECT_TRUE(o.progress->isDone && o.progress->failed);
  ASSERT_EQ(o.errors.size(), 1u);
  EXPECT_FALSE(fs::exists(Cache("room_0_1")));

  Outcome next;
  next.progress = bundles.LoadBundleFromLocalStorage("", "room_0_1", CountFinished(next), CountErrors(next));
  ASSERT_TRUE(RunUntil([&] { return next.ended(); }));
  EXPECT_EQ(next.finished, 1);
  EXPECT_EQ(rooms.Requests("room_0_1"), 1);

  // A loaded bundle is answered at once, without files or versions.
  Outcome loaded;
  loaded.progress = bundles.LoadBundle("", "room_0_1", CountFinished(loaded), CountErrors(loaded), true);
  EXPECT_TRUE(loaded.progress->isDone);
  EXPECT_EQ(loaded.finished, 1);
}

TEST_F(BundlewickTest, DownloadAllFetchesEveryBundleWithoutLoadingItAndSetsTheKeepRule) {
  Bundlewick& bundles = Make();
  Probe(bundles);
  DownloadAll& panel = world.CreateGameObject("DownloadAll").AddComponent<DownloadAll>(preferences);
  panel.txtLink = "[]";
  panel.DownloadAllAsset();
  EXPECT_EQ(preferences.GetInt("IgnoreRedownLoad"), 1) << "an empty list ends at once";
  // Removes the 1 that the empty list has just set. The wait below would otherwise be over before
  // anything was fetched.
  preferences.DeleteKey("IgnoreRedownLoad");

  panel.txtLink = R"(["room_0_1", "room_1_0"])";
  panel.DownloadAllAsset();
  ASSERT_TRUE(RunUntil([&] {
    // Steps the manual clock on each round, so waits measured in game time pass along with the
    // real downloads.
    clock.Advance(0.1);
    return preferences.GetInt("IgnoreRedownLoad") == 1;
  }));
  EXPECT_EQ(bundles.IgnoreRedownLoad, 0) << "read when the manager is made, so it counts from the next start";
  EXPECT_TRUE(bundles.HasPredownload("room_0_1"));
  EXPECT_TRUE(bundles.HasPredownload("room_1_0"));
  EXPECT_TRUE(bundles.Bundles().empty());

  // One bundle of the list fails: the others are still fetched, and the list is not marked done.
  preferences.DeleteKey("IgnoreRedownLoad");
  // The failing name comes first, so the request for room_1_0 can only happen if the list goes on
  // after the error. That bundle is already cached, yet it is requested once more.
  panel.txtLink = R"(["room_9_9", "room_1_0"])";
  const int before = rooms.Requests("room_1_0");
  platform::LogCapture log;
  panel.DownloadAllAsset();
  ASSERT_TRUE(RunUntil([&] {
    clock.Advance(0.1);
    return log.ContainsFragment("not every bundle was fetched");
  }));
  EXPECT_EQ(rooms.Requests("room_1_0"), before + 1) << "the list goes on after a failure";
  EXPECT_EQ(preferences.GetInt("IgnoreRedownLoad"), 0);
  EXPECT_FALSE(bundles.HasPredownload("room_9_9"));
}

TEST_F(BundlewickTest, AddressesOfARoom) {
  Bundlewick& bundles = Make();
  EXPECT_EQ(bundles.GetURLDownLoad("room_0_1"), settings.BundlesBaseUrl + "/Android/room_0_1");
  // The name is glued to the base address without a slash between them, and the result is still
  // the same as for the plain name.
  EXPECT_EQ(bundles.GetURLDownLoad(settings.BundlesBaseUrl + "room_0_1"),
            settings.BundlesBaseUrl + "/Android/room_0_1");
  EXPECT_EQ(bundles.CombineForceDownLink("room_1_1"), settings.forceDownloadFolder + "room_1_1");
}

}  // namespace
}  // namespace lumidell

namespace lumidell {
namespace {

fs::path ShippedResources() {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("LUMIDELL_RESOURCES"); env != nullptr && *env != '\0') return env;
  return "resources";
}

TEST_F(BundlewickTest, ALinkedCacheFolderIsNotWrittenThroughAndCachedFilesAreVouchedFor) {
  const std::string good = rooms.files["room_0_1"];
  {
    // The cache folder is a link to a folder outside: nothing is written there.
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "outside");
    // The link stands exactly where the manager keeps its cache, and its target exists, so a write
    // through it would succeed if it were tried.
    fs::create_directory_symlink(dir / "outside", dir / "data" / "PlenkoBrasko");
    Bundlewick& bundles = Make();
    bundles.ApplyVersionsText(VersionsText("room_0_1", 1, platform::Crc32(good)));
    Probe(bundles);
    Outcome o;
    o.progress = bundles.LoadBundle(settings.forceDownloadFolder + "room_0_1", "room_0_1", CountFinished(o),
                                    CountErrors(o), true);
    ASSERT_TRUE(RunUntil([&] { return o.ended(); }));
    EXPECT_EQ(o.finished, 0);
    EXPECT_TRUE(fs::is_empty(dir / "outside"));
    EXPECT_TRUE(fs::is_symlink(dir / "data" / "PlenkoBrasko"));
    world.DestroyImmediate(bundles.gameObject());
    // Removes the link and not the folder it points to. WriteCache can then create a real cache
    // folder in its place.
    fs::remove(dir / "data" / "PlenkoBrasko");
  }
  // A cached file that is not the one the versions text names is refused and deleted; the
  // temporary file of a killed download is removed at start.
  WriteCache("room_0_1", good);
  testkit::WriteFile(dir / "data" / "PlenkoBrasko" / ".room_0_1.bundle.part-999999999-abcdef", "half");
  Bundlewick& bundles = Make();
  bundles.SetHandOver(
      [&] {
        // The CRC matches the cached file while the SHA-256 does not, so the refusal further down
        // has to come from the SHA-256.
        return platform::Result<std::string>(R"({"bundles":[{"bundleName":"room_0_1","version":1,"crc":)" +
                                             std::to_string(platform::Crc32(good)) + R"(,"sha256":")" +
                                             std::string(64, 'a') + R"("}]})");
      },
      [] {});
  bundles.StartPrepareBundle();
  EXPECT_FALSE(fs::exists(dir / "data" / "PlenkoBrasko" / ".room_0_1.bundle.part-999999999-abcdef"));
  // Set on the manager itself, because it has already read the preference. The cached file is then
  // the only source, and its rejection cannot be hidden by a fresh download.
  bundles.IgnoreRedownLoad = 1;  // the cache only, no download
  Outcome o;
  o.progress = bundles.LoadBundle("", "room_0_1", CountFinished(o), CountErrors(o), true);
  ASSERT_TRUE(RunUntil([&] { return o.ended(); }));
  EXPECT_EQ(o.finished, 0);
  ASSERT_FALSE(o.errors.empty());
  EXPECT_NE(o.errors[0].find("SHA-256"), std::string::npos) << o.errors[0];
  EXPECT_FALSE(fs::exists(Cache("room_0_1")));
}

TEST(BundleLimitsTest, LayoutsOfTooManySlotsAndBundlesOfTooManyPixelsAreRefused) {
  std::string slots;
  // Runs up to and including kMaxSlots, which makes one slot more than allowed. The comma is left
  // out before the first slot.
  for (std::size_t i = 0; i <= RoomLayout::kMaxSlots; ++i) {
    slots += std::string(i ? "," : "") + R"({"ID":"s)" + std::to_string(i) +
             R"(","x":0,"y":0,"width":1,"height":1,"order":0})";
  }
  const std::string layout = R"({"RoomID":"R","width":10,"height":10,"background":"bg","slots":[)" + slots + "]}";
  auto parsed = RoomLayout::Parse(layout);
  ASSERT_FALSE(parsed);
  EXPECT_NE(parsed.message().find("more than a room may have"), std::string::npos) << parsed.message();

  platform::BundleWriter writer("room_0_1");
  // Two pictures at the largest side each are more than a bundle may decode.
  ASSERT_TRUE(writer.AddSprite("a", testing_bundles::FakePng(8000, 4500), 0.5, 0.5).ok());
  ASSERT_TRUE(writer.AddSprite("b", testing_bundles::FakePng(8000, 4500), 0.5, 0.5).ok());
  auto big = platform::BundleFile::Parse(writer.Finish().value());
  ASSERT_TRUE(big);
  EXPECT_FALSE(LoadedBundle::CheckLimits(*big));
  // The counterpart: an ordinary bundle passes, so the check does not simply refuse everything.
  auto small = platform::BundleFile::Parse(SmallBundle());
  ASSERT_TRUE(small);
  EXPECT_TRUE(LoadedBundle::CheckLimits(*small));
}

// The room folder shipped in the resources, as the desktop game reads it (file addresses) and as
// a server would serve it, downloaded against the shipped versions text.
TEST_F(BundlewickTest, TheShippedRoomFolderDownloadsOverFileAndHttpAddresses) {
  const fs::path folder = fs::absolute(ShippedResources() / "RoomBundles");
  testkit::LoopbackServer shipped;
  ASSERT_TRUE(shipped.server().set_mount_point("/", folder.string()));
  shipped.Start();
  const std::string versions = testkit::ReadFile(ShippedResources() / "VersionsAssetBundle.json");
  struct Source {
    const char* what;
    std::string base;
  };
  const Source sources[] = {{"file", "file://" + folder.string()}, {"loopback", shipped.Url("")}};
  for (const Source& source : sources) {
    SCOPED_TRACE(source.what);
    // Each source gets its own data folder. With a shared one, the second pass could read the file
    // cached by the first and download nothing.
    settings.dataFolder = dir / source.what;
    settings.shippedRoomFolder = folder;
    settings.BundlesBaseUrl = source.base;
    settings.forceDownloadFolder = source.base + "/Android/";
    settings.probeUrl = source.base + "/online.txt";
    settings.wellKnownUrls = {settings.probeUrl, settings.probeUrl};
    Bundlewick& bundles = Make();
    bundles.ApplyVersionsText(versions);
    Outcome o;
    o.progress = bundles.LoadBundleFromLocalStorage("", "room_1_1", CountFinished(o), CountErrors(o));
    ASSERT_TRUE(RunUntil([&] { return o.ended(); }));
    // Stops here on failure, because the lookup below uses the bundle without testing for null.
    ASSERT_EQ(o.finished, 1) << (o.errors.empty() ? "" : o.errors[0]);
    EXPECT_TRUE(bundles.IsCurrent("room_1_1"));
    auto layout = bundles.FindBundle("room_1_1")->FindLayout("1_1");
    ASSERT_TRUE(layout) << layout.message();
    EXPECT_EQ(layout->RoomID, "CH1_ROOM1");
    world.DestroyImmediate(bundles.gameObject());
  }
}

}  // namespace
}  // namespace lumidell
