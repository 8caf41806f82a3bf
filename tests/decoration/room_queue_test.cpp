/*
 * Tests the background download of room bundles with a real HTTP client against a loopback server
 * that can answer normally, late or with 404. The fixture points the bundle settings at the
 * server, and the view made afterwards works through the queue in the player's data. Tests run
 * frames until a file or state appears, then compare the queue, the cache and the server's request
 * counts. The last test uses the rig's fake client instead, to reach the fallback address.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "platform/base/log.h"
#include "platform/net/curl_http_client.h"
#include "tests/decoration/room_rig.h"
#include "tests/testkit/loopback_server.h"

namespace lumidell::roomtest {
namespace {

// Room bundles on the loopback address; names in `missing` answer 404, `slow` ones take a while.
struct LoopbackRooms {
  // Both routes are registered before the server starts. Handlers run on the server's threads, so
  // the maps and sets they share with the test are used under the mutex.
  LoopbackRooms() {
    loopback.server().Get("/online.txt", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("online", "text/plain");
    });
    loopback.server().Get(R"(/Android/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string name = req.matches[1];
      std::string body;
      bool isSlow = false;
      {
        // The body and the slow flag are copied inside this scope so that the delay below runs
        // without the lock. Otherwise a test asking for a request count would block for the whole
        // 400 ms.
        std::lock_guard lock(mutex);
        // Counted before the 404 check, so failed attempts count too.
        ++requests[name];
        if (missing.contains(name) || !files.contains(name)) {
          res.status = 404;
          return;
        }
        body = files[name];
        isSlow = slow.contains(name);
      }
      if (isSlow) std::this_thread::sleep_for(std::chrono::milliseconds(400));
      res.set_content(body, "application/octet-stream");
    });
    loopback.Start();
  }
  int Requests(const std::string& name) {
    std::lock_guard lock(mutex);
    return requests[name];
  }
  // Passing true just lifts the 404; the name must also be in `files` to be served.
  void Serve(const std::string& name, bool ok) {
    std::lock_guard lock(mutex);
    if (ok) {
      missing.erase(name);
    } else {
      missing.insert(name);
    }
  }

  testkit::LoopbackServer loopback;
  platform::CurlHttpClient curl;
  std::mutex mutex;
  std::map<std::string, std::string> files;
  std::set<std::string> missing, slow;
  std::map<std::string, int> requests;
};

// The base order matters: LoopbackRooms is built first, so the client exists when its address goes
// to RoomRig, and it is destroyed after the rig.
class RoomQueueTest : public LoopbackRooms, public RoomRig {
 protected:
  RoomQueueTest() : RoomRig(&curl) {
    {
      std::lock_guard lock(mutex);
      files = served;
    }
    // The rig passes the settings on in MakeBundles, so they have to be replaced before that call.
    settings.BundlesBaseUrl = loopback.Url("");
    settings.forceDownloadFolder = loopback.Url("/Android/");
    settings.probeUrl = loopback.Url("/online.txt");
    settings.allowLoopbackHttp = true;
    settings.wellKnownUrls = {settings.probeUrl, settings.probeUrl};
  }
  // Replaces just the view and its canvas. The player's data, the bundle manager and the cache
  // carry over, as the queue must survive a restart, and the two frames let the old objects go
  // before the new view is built.
  void Restart() {
    world.Destroy(view->gameObject());
    world.Destroy(*view->Canvas);
    Frames(2);
    MakeView();
  }
};

TEST_F(RoomQueueTest, TheQueueDropsCachedEntriesAndGoesOnAfterAFailedDownload) {
  MakeBundles();
  fs::create_directories(Cache("room_0_3").parent_path());
  // The cached file holds the same bytes that the version list's checksum was made from, so it
  // counts as a valid copy and needs no request.
  testkit::WriteFile(Cache("room_0_3"), served["room_0_3"]);
  Serve("room_0_1", false);
  Game().PreDownLoadBundleQueue = {"room_0_3", "room_0_1", "room_0_2"};

  DecoController& deco = MakeView();
  // Waits for the file and for the idle state together, since the file alone does not show that
  // the queue has been updated.
  ASSERT_TRUE(RunUntil([&] { return fs::exists(Cache("room_0_2")) && deco.CurrentBundleDownload.empty(); }));
  EXPECT_EQ(Game().PreDownLoadBundleQueue, std::vector<std::string>{"room_0_1"})
      << "the failed download stays queued, the cached head was dropped";
  EXPECT_EQ(Requests("room_0_1"), 1);
  EXPECT_EQ(Requests("room_0_2"), 1);
  EXPECT_EQ(Requests("room_0_3"), 0);
  EXPECT_NE(bundles->FindBundle("room_0_2"), nullptr) << "a fetched bundle is loaded";

  // A finished task of the failed room keeps it queued; it is not tried again in this run.
  deco.CheckPreDownloadRoom(Game(), "room_0_1");
  deco.CheckPreDownloadRoom(Game(), "room_0_2");
  // Half a second of frames gives an unwanted second request the chance to show up in the count.
  Seconds(0.5);
  EXPECT_EQ(Game().PreDownLoadBundleQueue, std::vector<std::string>{"room_0_1"}) << "cached: taken off, not added";
  EXPECT_EQ(Requests("room_0_1"), 1);

  // The next start tries it again.
  Serve("room_0_1", true);
  Restart();
  ASSERT_TRUE(RunUntil([&] { return Game().PreDownLoadBundleQueue.empty() && view->CurrentBundleDownload.empty(); }));
  // One failed request before the restart plus one successful request after it.
  EXPECT_EQ(Requests("room_0_1"), 2);
  EXPECT_TRUE(fs::exists(Cache("room_0_1")));
}

TEST_F(RoomQueueTest, ARoomBeingFetchedInTheBackgroundWaitsForThatDownloadInsteadOfReadingAPartFile) {
  {
    std::lock_guard lock(mutex);
    slow.insert("room_0_2");
  }
  DecoController& deco = MakeView();
  deco.CheckPreDownloadRoom(Game(), "room_0_2");
  deco.CheckPreDownloadRoom(Game(), "room_0_2");
  EXPECT_EQ(Game().PreDownLoadBundleQueue, std::vector<std::string>{"room_0_2"}) << "queued once";
  // The room is opened once the background download is under way. Opened earlier, it could start
  // the download itself and the waiting path would go untested.
  ASSERT_TRUE(RunUntil([&] { return !bundles->CurrentDownLoadBundle.empty(); }));
  platform::LogCapture log;
  deco.InitRoom(0, 2);
  ASSERT_TRUE(RunUntil([&] { return deco.dcr && deco.dcr->RoomID == "CH0_ROOM2"; }));
  EXPECT_EQ(Requests("room_0_2"), 1) << "one download serves both";
  EXPECT_TRUE(log.ContainsFragment("Wait DownLoad Finish "));
  ASSERT_TRUE(RunUntil([&] { return deco.CurrentBundleDownload.empty(); }));
  EXPECT_TRUE(Game().PreDownLoadBundleQueue.empty());
}

class RoomFallbackAddressTest : public RoomRig {};

TEST_F(RoomFallbackAddressTest, AFailedStorageLookupDownloadsFromTheFixedFolder) {
  settings.BundlesBaseUrl = "";  // the storage address is then no address at all
  // The fixed folder is the one place given this bundle under an address the lookup can still
  // reach, so a shown room proves the fallback.
  fake.replies["https://fallback.test/Android/room_0_1"] = {200, served["room_0_1"]};
  DecoController& deco = MakeView();
  deco.InitRoom(0, 1);
  ASSERT_TRUE(RunUntil([&] { return deco.dcr && deco.dcr->RoomID == "CH0_ROOM1"; }));
  EXPECT_EQ(fake.requests["https://fallback.test/Android/room_0_1"], 1);
}

}  // namespace
}  // namespace lumidell::roomtest
