// Our own cross-promotion against the game's server front-end on a loopback port: what is
// cached, when it is downloaded again, what is refused, and the views' close and reward rules.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/ports/player_classify.h"
#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/url_opener.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/json/nrbf.h"
#include "platform/net/curl_http_client.h"
#include "platform/render/null_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "server/http_server.h"
#include "shell/ads/plenko_ads_controller.h"
#include "shell/ads/plenko_ads_views.h"
#include "store/sqlite_store.h"
#include "tests/testkit/campaign_media.h"
#include "tests/testkit/loopback_server.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::shell {
namespace {

using store::Campaign;

constexpr const char* kAppKey = "0123456789abcdef01234567";

// The media GETs the server logged, in order.
std::vector<std::string> MediaRequests(const platform::LogCapture& log) {
  std::vector<std::string> got;
  for (const std::string& line : log.Lines()) {
    // The searched text is 20 characters long, so the path starts at at + 20 and ends at the next
    // space. A line with "GET /api/camp/media/garden/garden-1.png 200" yields
    // "garden/garden-1.png".
    const std::size_t at = line.find("GET /api/camp/media/");
    if (at != std::string::npos) got.push_back(line.substr(at + 20, line.find(' ', at + 20) - at - 20));
  }
  return got;
}

// Runs the real server over a SQLite store in one folder, and any number of game runs over
// another. The game folder is shared by all runs of a test, so what one run caches the next one
// finds, as after a restart of the game.
class PlenkoAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "server");
    std::filesystem::create_directories(dir_ / "game");
    // Opening happens in SetUp and not in a constructor, because the fatal assertions need a
    // function that returns void.
    auto opened =
        store::SqliteStore::Open(dir_ / "server" / "store.db", utc_, store::StoreOptions{1000, std::chrono::hours(1)});
    ASSERT_TRUE(opened) << opened.message();
    store_ = std::move(*opened);
    StartServer();
  }
  void TearDown() override { StopServer(); }

  // Port 0 lets the system pick a free port, so tests can run side by side. The address is
  // therefore new after every start, and services must be built from address_ afterwards.
  void StartServer() {
    server_ = std::make_unique<server::HttpServer>(*store_, *store_, utc_, server::ServerLimits{},
                                                   std::filesystem::path{}, store_.get());
    // Binding comes before the thread starts, so the port is known by the time this function
    // returns.
    auto port = server_->Bind("127.0.0.1", 0);
    ASSERT_TRUE(port) << port.message();
    address_ = "http://127.0.0.1:" + std::to_string(*port);
    thread_ = std::thread([this] { server_->Run(); });
  }
  // Run blocks on its own thread until Stop. The join must finish before server_ is replaced or
  // destroyed, since that thread is still using it.
  void StopServer() {
    server_->Stop();
    thread_.join();
  }
  // The server logs a request once its answer is out, so the game may have its answer before
  // the line is written: the server is stopped (every request finished and logged) and started
  // again on a new port before its log is read.
  std::vector<std::string> SettledMediaRequests(const platform::LogCapture& log) {
    StopServer();
    StartServer();
    return MediaRequests(log);
  }

  // Builds the services for one run. They hold plain pointers to members of the fixture, and a
  // test changes single fields before handing them over.
  PlenkoAdsServices Services(std::string address) {
    PlenkoAdsServices services;
    services.http = &http_;
    services.serverAddress = std::move(address);
    services.appKey = kAppKey;
    services.deviceId = "00112233445566778899aabbccddeeff";
    services.dataFolder = dir_ / "game";
    services.random = &random_;
    services.opener = &opener_;
    // Long enough that no answer of the loopback server is ever given up on, however slow
    // the build; the stalled server has its own short one.
    services.listTimeoutSeconds = 1e6;
    services.mediumTimeoutSeconds = 1e6;
    services.reportTimeoutSeconds = 1e6;
    return services;
  }
  // One run of the game: a fresh World's controller, run until its start routine has ended.
  PlenkoAdsController& StartRun(PlenkoAdsServices services) {
    // Earlier runs stay alive until the test ends. The newest is at the back, which is where tests
    // fetch the world and loop belonging to the controller they just got.
    runs_.push_back(std::make_unique<Run>());
    Run& run = *runs_.back();
    run.world.services().Set<platform::IRenderer>(&renderer_);
    run.controller = &run.world.CreateGameObject("PlenkoAds").AddComponent<PlenkoAdsController>(std::move(services));
    // Game time is manual but the HTTP answers take real time, so each frame is followed by a
    // short sleep. The bound of 20000 frames at 200 microseconds gives the server at least 4 s
    // before the check below fails.
    for (int i = 0; i < 20000 && !run.controller->started(); ++i) {
      run.loop.RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(run.controller->started());
    return *run.controller;
  }
  PlenkoAdsController& StartRun() { return StartRun(Services(address_)); }
  // Names each medium after its campaign and its place in the list, counted from 1, with .webp for
  // the video kinds 6 and 7 and .png for the rest. "garden" with kinds 1 and 7 gets garden-1.png
  // and garden-2.webp. Calling it again with a known id stands for an updated campaign.
  void AddCampaign(const std::string& id, std::vector<std::pair<std::string, std::string>> kinds) {
    Campaign campaign{id, "", "https://example.org/" + id, 0, {}};
    int n = 0;
    for (auto& [kind, bytes] : kinds) {
      const bool video = kind == "6" || kind == "7";
      campaign.media.push_back({kind, id + "-" + std::to_string(++n) + (video ? ".webp" : ".png"), std::move(bytes)});
    }
    ASSERT_TRUE(store_->AddCampaign(campaign));
  }
  std::filesystem::path Cache() const { return dir_ / "game" / kAdsInhouseFolder; }
  // Gives an empty string both for a missing file and for one that cannot be decoded, so a test
  // comparing two results should first make sure that one is not empty.
  std::string StoredList() const {
    auto bytes = platform::ReadFileBytes(dir_ / "game" / kAdsInhouseDataFile);
    if (!bytes) return {};
    auto text = platform::nrbf::DecodeString(*bytes);
    return text ? *text : std::string();
  }

  // Stands for one launch of the game, with a world and clock of its own.
  struct Run {
    platform::ManualClock clock;
    platform::World world{clock};
    platform::MainLoop loop{world, clock};
    PlenkoAdsController* controller = nullptr;
  };

  // Order matters at destruction, which runs from the bottom up: the runs go first, while the
  // client, random source, opener and renderer they point to still exist, and the folder goes
  // last, after the store in it has been closed.
  testkit::TempDir dir_;
  store::ManualUtcClock utc_;
  std::unique_ptr<store::SqliteStore> store_;
  std::unique_ptr<server::HttpServer> server_;
  std::thread thread_;
  std::string address_;
  platform::CurlHttpClient http_;
  // A fixed seed makes the controller's random picks the same on every execution.
  platform::SeededRandom random_{7};
  platform::RecordingUrlOpener opener_;
  platform::NullRenderer renderer_;
  std::vector<std::unique_ptr<Run>> runs_;
  const std::string png_ = testkit::MakePng(24, 24, 0x2277dd);
  // Three frames of 500 ms each, which is where the two frames a second in the countdown test come
  // from.
  const std::string video_ = testkit::MakeAnimatedWebp(32, 18, {0xff0000, 0x00ff00, 0x0000ff}, 500);
};

// Three launches share one cache folder. The first fetches everything, the second nothing, the
// third whatever an update or a missing file calls for.
TEST_F(PlenkoAdsTest, CachesEveryMediumInOrderThenOnlyWhatIsNewOrMissing) {
  AddCampaign("garden", {{"1", png_}, {"7", video_}});
  AddCampaign("bakery", {{"5", png_}, {"4", png_}});
  platform::LogCapture log;
  {
    PlenkoAdsController& first = StartRun();
    // The list compares order as well as content: campaigns as they were added, and within each
    // its media as listed.
    EXPECT_EQ(SettledMediaRequests(log), (std::vector<std::string>{"garden/garden-1.png", "garden/garden-2.webp",
                                                                   "bakery/bakery-1.png", "bakery/bakery-2.png"}));
    EXPECT_EQ(platform::ReadFileBytes(Cache() / "garden-2.webp").value_or(""), video_);
    ASSERT_EQ(first.GetAdsElementWithType(kAdsVideoLandscape).size(), 1u);
    const AdsElement video = first.GetAdsElementWithType(kAdsVideoLandscape)[0];
    EXPECT_EQ(video.id, "garden");
    EXPECT_EQ(video.targetUrl, "https://example.org/garden");
    EXPECT_TRUE(first.IsInterstitialAdsReady());
  }
  // Kept to show that the second launch, which downloads no media, leaves a list with the same
  // content.
  const std::string stored = StoredList();
  EXPECT_NE(stored.find("\"bakery\""), std::string::npos);

  // The same reply, every file present: nothing is downloaded, the list is written again.
  log.Clear();
  StartRun();
  EXPECT_EQ(SettledMediaRequests(log), std::vector<std::string>{});
  EXPECT_EQ(StoredList(), stored);

  // A new time downloads that campaign again whole, file names unchanged; a missing file
  // downloads its campaign again.
  log.Clear();
  AddCampaign("garden", {{"1", png_}, {"7", video_}});
  // Only one of bakery's two files is removed, yet both are expected below: a campaign is fetched
  // whole or not at all.
  ASSERT_TRUE(platform::RemoveFile(Cache() / "bakery-2.png"));
  StartRun();
  EXPECT_EQ(SettledMediaRequests(log), (std::vector<std::string>{"garden/garden-1.png", "garden/garden-2.webp",
                                                                 "bakery/bakery-1.png", "bakery/bakery-2.png"}));
}

// Three ways for the list request to fail, each in a new run over the folder filled by a good one.
// The stored list must stay as it was and its picture must still be offered.
TEST_F(PlenkoAdsTest, AFailedOrEmptyReplyKeepsTheStoredList) {
  AddCampaign("garden", {{"5", png_}});
  StartRun();
  const std::string stored = StoredList();
  // Guards the comparisons below, which would also pass if nothing had ever been stored.
  ASSERT_FALSE(stored.empty());

  testkit::LoopbackServer other;
  other.server().Get("/api/camp/get", [](const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value("appId") != kAppKey) res.status = 400;
    res.set_content(R"({"code":0})", "application/json");  // no result
  });
  other.Start();
  const struct {
    const char* why;
    std::string address;
  } cases[] = {
      {"no result", other.Url("")},
      {"HTTP error", address_ + "/nothing"},
      {"no server", "http://127.0.0.1:1"},
  };
  for (const auto& c : cases) {
    PlenkoAdsController& run = StartRun(Services(c.address));
    EXPECT_EQ(StoredList(), stored) << c.why;
    EXPECT_EQ(run.GetAdsElementWithType(kAdsPictureLandscape).size(), 1u) << c.why;
  }
}

TEST_F(PlenkoAdsTest, AStalledServerIsGivenUpOnAfterItsTimeOut) {
  testkit::LoopbackServer stalled;
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  // Holds the answer back until the test lets go. The limit of 30 s frees the server's thread even
  // if the test never reaches that point, and the predicate keeps a spurious wake-up from
  // answering early.
  stalled.server().Get("/api/camp/get", [&](const httplib::Request&, httplib::Response& res) {
    std::unique_lock lock(mutex);
    released.wait_for(lock, std::chrono::seconds(30), [&] { return release; });
    res.set_content(R"({"code":0,"result":[]})", "application/json");
  });
  stalled.Start();
  PlenkoAdsServices services = Services(stalled.Url(""));
  // The start's wait of 1 s plus this time-out ends at 3 s of game time, and the checks are made
  // at 2.9 and 3.1 s.
  services.listTimeoutSeconds = 2.0;
  runs_.push_back(std::make_unique<Run>());
  Run& run = *runs_.back();
  // StartRun is not used because it runs frames until the controller has started, while this test
  // has to look just before that moment.
  PlenkoAdsController& controller = run.world.CreateGameObject("PlenkoAds").AddComponent<PlenkoAdsController>(services);
  run.loop.RunFor(2.9);  // the first second is the start's wait
  EXPECT_FALSE(controller.started()) << "still waiting inside its time-out";
  run.loop.RunFor(0.2);
  EXPECT_TRUE(controller.started()) << "given up on the game's clock, not the server's";
  {
    // Setting the flag under the lock means the handler cannot miss it between testing the flag
    // and going to sleep.
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
}

TEST_F(PlenkoAdsTest, UnsafeNamesAndWrongOrOversizeMediaAreNotCached) {
  testkit::LoopbackServer hostile;
  // Already 10 bytes over the limit before the handler puts the 8-byte PNG signature in front.
  // With that signature the data begins like a real picture, so its size is what must get it
  // refused.
  const std::string big(kMaxCampaignMediumBytes + 10, '\x89');
  hostile.server().Get("/api/camp/get", [&](const httplib::Request&, httplib::Response& res) {
    // Worked out inside the handler because the server's port is known only once it has started.
    const std::string base = hostile.Url("/m/");
    // Pastes the name into the JSON without escaping, so callers escape for JSON themselves. The
    // name written as c:\\\\x.png in the source is c:\\x.png in the reply and c:\x.png once
    // parsed.
    auto element = [&](const char* type, const char* name, const char* file) {
      return std::string(R"({"type":")") + type + R"(","url":")" + base + file + R"(","name":")" + name +
             R"(","targetUrl":"","id":""})";
    };
    res.set_content(
        R"({"code":0,"result":[{"id":"h","pknId":"","targetUrl":"https://example.org/h","time":1,"arrImages":[)" +
            element("5", "../escape.png", "png") + "," + element("5", "sub/escape.png", "png") + "," +
            element("5", "", "png") + "," + element("5", "..", "png") + "," + element("5", "c:\\\\x.png", "png") + "," +
            element("5", "video.png", "webp") + "," + element("7", "picture.webp", "png") + "," +
            element("5", "big.png", "big") + "," + element("5", "fine.png", "png") + "]}]}",
        "application/json");
  });
  hostile.server().Get("/m/png",
                       [&](const httplib::Request&, httplib::Response& res) { res.set_content(png_, "image/png"); });
  hostile.server().Get("/m/webp",
                       [&](const httplib::Request&, httplib::Response& res) { res.set_content(video_, "image/webp"); });
  hostile.server().Get("/m/big", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string("\x89PNG\r\n\x1a\n") + big, "image/png");
  });
  hostile.Start();
  PlenkoAdsController& run = StartRun(Services(hostile.Url("")));

  std::vector<std::string> files;
  // Walks the whole temporary folder and not just the cache. A name such as ../escape.png would
  // land in game/, one level above the cache, and a listing of the cache alone would not show it.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
    if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), dir_.path()).string());
  }
  // Directory iteration has no fixed order, so the names are sorted before comparing.
  std::sort(files.begin(), files.end());
  // The store's own files are of no interest here, and how many there are is up to SQLite.
  std::erase_if(files, [](const std::string& f) { return f.starts_with("server/"); });
  EXPECT_EQ(files, (std::vector<std::string>{"game/ads_inhouse/fine.png", "game/ads_inhouse_data.dat"}));
  const auto shown = run.GetAdsElementWithType(kAdsPictureLandscape);
  // A refused medium must also be missing from what the controller offers, or a view could pick a
  // picture that has no file.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].name, "fine.png");
}

// Each close calls exactly one of the two callbacks: the reward if the countdown had ended and the
// video had played, the plain close otherwise.
TEST_F(PlenkoAdsTest, TheVideoPaysOnlyWhenClosedAfterItsCountdownHavingPlayed) {
  AddCampaign("garden", {{"7", video_}});
  PlenkoAdsController& controller = StartRun();
  Run& run = *runs_.back();
  // The case that removes the file has to be last, because nothing puts it back. The check after
  // the loop relies on it being gone.
  const struct {
    const char* why;
    double closeAfter;
    bool removeFile;
    int rewards;
    int closes;
  } cases[] = {
      {"closed at once", 0.5, false, 0, 1},
      {"closed in the sixth second", 5.5, false, 0, 1},
      {"closed after the countdown", 7.5, false, 1, 0},
      {"no video to play", 7.5, true, 0, 1},
  };
  for (const auto& c : cases) {
    int rewards = 0, closes = 0;
    // The server answered, so the game counts as online.
    controller.ShowVideoAds([&] { ++rewards; }, [&] { ++closes; });
    // Gone between the pick and the view's start: it counts down over an empty screen.
    if (c.removeFile) {
      ASSERT_TRUE(platform::RemoveFile(Cache() / "garden-1.webp"));
    }
    run.loop.RunFrame();
    PlenkoVideoAds* view = run.world.FindObjectOfType<PlenkoVideoAds>();
    ASSERT_NE(view, nullptr) << c.why;
    // The game is frozen while the view is open, yet the countdown below still moves on, so the
    // view has to count in unscaled time.
    EXPECT_EQ(run.world.time().timeScale(), 0.0) << c.why;
    EXPECT_FALSE(run.world.FindActiveObject("closeBtn")) << "hidden while counting down";
    const auto* number = run.world.FindActiveObject("countDownText");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetComponent<platform::Text>()->text(), "7");
    run.loop.RunFor(c.closeAfter);
    // The case without a video is left out, as it has no frames to count.
    if (c.closeAfter > 7.0 && !c.removeFile) {
      EXPECT_TRUE(run.world.FindActiveObject("closeBtn")) << c.why;
      EXPECT_TRUE(run.world.FindActiveObject("installBtn")) << c.why;
      // At two frames a second, 7.5 s make 15 frames. Asking for 14 leaves room for one frame at
      // the edges.
      EXPECT_GE(view->framesShown(), 14) << "played frame by frame, 2 a second";
    }
    // Calls the handler directly, so the view can also be closed while its button is still hidden,
    // which the first two cases need.
    view->OnClickClose();
    view->OnClickClose();  // a second tap pays nothing more
    // The closed view leaves the world only once a frame has run, so the lookups below come after
    // it.
    run.loop.RunFrame();
    EXPECT_EQ(rewards, c.rewards) << c.why;
    EXPECT_EQ(closes, c.closes) << c.why;
    EXPECT_EQ(run.world.time().timeScale(), 1.0) << c.why;
    EXPECT_EQ(run.world.FindObjectOfType<PlenkoVideoAds>(), nullptr) << c.why;
  }
  // One counter serves both callbacks: zero shows that neither was called when there was nothing
  // to show.
  int calls = 0;
  controller.ShowVideoAds([&] { ++calls; }, [&] { ++calls; });
  run.loop.RunFrame();
  EXPECT_EQ(run.world.FindObjectOfType<PlenkoVideoAds>(), nullptr) << "nothing cached, nothing shown";
  EXPECT_EQ(calls, 0);
}

TEST_F(PlenkoAdsTest, AVideoWhoseFileIsDamagedCountsDownButDoesNotPay) {
  AddCampaign("garden", {{"6", video_}});
  PlenkoAdsController& controller = StartRun();
  Run& run = *runs_.back();
  std::string damaged = video_;
  // Keeps the first half and 40 bytes more, so the file still begins like a valid video but breaks
  // off before its end.
  damaged.resize(damaged.size() / 2 + 40);
  // Written after the run has started, so the controller has finished checking its cache and will
  // not fetch the file afresh.
  ASSERT_TRUE(platform::WriteFileAtomic(Cache() / "garden-1.webp", damaged));
  int rewards = 0, closes = 0;
  controller.ShowVideoAds([&] { ++rewards; }, [&] { ++closes; });
  run.loop.RunFor(7.5);
  // The close button still appears after 7 s, so a player is not stuck in front of a broken video.
  // Only the reward is withheld.
  ASSERT_TRUE(run.world.FindActiveObject("closeBtn"));
  run.world.FindObjectOfType<PlenkoVideoAds>()->OnClickClose();
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
}

TEST_F(PlenkoAdsTest, ClicksOpenOnlySafeLinksAndAreReportedOnceOnResume) {
  AddCampaign("garden", {{"5", png_}});
  PlenkoAdsController& controller = StartRun();
  Run& run = *runs_.back();
  controller.ShowInterstitial();
  run.loop.RunFrame();
  PlenkoInterstitialAds* view = run.world.FindObjectOfType<PlenkoInterstitialAds>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->showsPicture());
  EXPECT_EQ(run.world.time().timeScale(), 0.0);
  // Starts listening only now, which keeps the lines of the controller's start out of the counts
  // below.
  platform::LogCapture log;
  view->OnClickAds();
  EXPECT_EQ(opener_.opened, std::vector<std::string>{"https://example.org/garden"});
  controller.OnResume();
  // The first resume sends the pending click, so the second must find nothing left to send.
  controller.OnResume();
  // The report travels over real HTTP, so frames alternate with short sleeps until the server has
  // logged it, for at most 2000 rounds.
  for (int i = 0; i < 2000 && !log.ContainsFragment("POST /api/camp/update"); ++i) {
    run.loop.RunFrame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Extra frames give a wrongly sent second report time to show up before the lines are counted.
  run.loop.RunFrames(30);
  std::vector<std::string> reports;
  for (const std::string& line : log.Lines()) {
    if (line.find("report clicked") != std::string::npos) reports.push_back(line);
  }
  EXPECT_EQ(reports.size(), 1u) << "one click, one report";
  EXPECT_TRUE(log.ContainsFragment("POST /api/camp/update 200"));
  view->OnClickClose();
  EXPECT_EQ(run.world.time().timeScale(), 1.0);

  // A link that is neither https nor the store's is never handed to the opener.
  AdsElement element{kAdsPictureLandscape, "", "x.png", "file:///etc/passwd", "garden"};
  // Covers a local file, plain http, https with a space in the host, a script link and shell text.
  // None may add to the single link opened above.
  for (const char* link : {"file:///etc/passwd", "http://example.org", "https://a b", "javascript:x", "; rm -rf /"}) {
    element.targetUrl = link;
    controller.OnClickAds(element);
  }
  EXPECT_EQ(opener_.opened.size(), 1u);
}

TEST_F(PlenkoAdsTest, OneControllerARunAndADamagedListIsKeptAside) {
  AddCampaign("garden", {{"7", video_}});
  // Has to be in place before the controller is made, which reads the stored list as it starts.
  ASSERT_TRUE(platform::WriteFileAtomic(dir_ / "game" / kAdsInhouseDataFile, "not a stream"));
  platform::LogCapture log;
  runs_.push_back(std::make_unique<Run>());
  Run& run = *runs_.back();
  PlenkoAdsServices services = Services(address_);
  bool online = false;
  // Captures the flag by reference, so setting it later in the test puts the same running
  // controller online.
  services.hasInternet = [&] { return online; };
  auto& first = run.world.CreateGameObject("PlenkoAds").AddComponent<PlenkoAdsController>(services);
  // Both controllers live in one world, which StartRun cannot arrange as it makes a new world for
  // each. The first one made becomes the instance.
  auto& second = run.world.CreateGameObject("PlenkoAds2").AddComponent<PlenkoAdsController>(services);
  for (int i = 0; i < 20000 && !first.started(); ++i) {
    run.loop.RunFrame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(first.started());
  EXPECT_FALSE(second.started()) << "the second copy stays inert";
  EXPECT_EQ(PlenkoAdsController::Instance(run.world), &first);
  int lists = 0;
  for (const std::string& line : log.Lines()) lists += line.find("GET /api/camp/get") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lists, 1);
  // The unreadable file is kept under a new name with its bytes unchanged, which leaves the
  // original name free for the new list.
  EXPECT_EQ(platform::ReadFileBytes(dir_ / "game" / (std::string(kAdsInhouseDataFile) + ".broken")).value_or(""),
            "not a stream");

  // Offline: one video a run, then none.
  int shown = 0;
  for (int i = 0; i < 2; ++i) {
    // True on the first pass only: showing one video uses up what an offline run is allowed.
    EXPECT_EQ(first.IsVideoRewardAdsReady(), i == 0);
    first.ShowVideoAds([] {}, [] {});
    run.loop.RunFrame();
    if (auto* view = run.world.FindObjectOfType<PlenkoVideoAds>()) {
      ++shown;
      view->OnClickClose();
      // Runs the closed view out of the world, so the second pass cannot find the first one's view
      // and count it again.
      run.loop.RunFrame();
    }
  }
  EXPECT_EQ(shown, 1);
  online = true;
  // Being online lifts the limit at once, although the offline video has already been used in this
  // run.
  EXPECT_TRUE(first.IsVideoRewardAdsReady());
}

// Reports whatever class level the test sets and leaves every other answer at its default.
class FixedClass final : public IPlayerClassify {
 public:
  void LoadData() override {}
  int GetPlayerClassifyLevel() override { return level; }
  AdsSettings GetAdsSettings() override { return {}; }
  AdsFullCondition GetAdsFullCondition() override { return {}; }
  const PlayerClassifyData& playerClassifyData() const override { return data; }
  int level = 0;
  PlayerClassifyData data;
};

TEST_F(PlenkoAdsTest, TheIconShowsOnlyToAPlayerPastTheTaskOfAtMostClassThreeOnline) {
  AddCampaign("garden", {{"1", png_}});
  // This run only fills the cache. The runs below have no HTTP client and work from the list and
  // files it left behind.
  StartRun();
  // Each row after the first breaks one condition: the task, the level (4 is just above the limit
  // of 3), and the connection.
  const struct {
    bool taskDone;
    int level;
    bool online;
    bool shown;
  } cases[] = {
      {true, 3, true, true},
      {false, 3, true, false},
      {true, 4, true, false},
      {true, 0, false, false},
  };
  for (const auto& c : cases) {
    FixedClass classify;
    classify.level = c.level;
    PlenkoAdsServices services = Services("");
    services.http = nullptr;  // the list cached by the run before
    services.classify = &classify;
    // Says yes to this one task only, so the first row also proves that the icon asks about
    // exactly this one.
    services.isDoneTask = [&](const std::string& task) { return task == "0_1_7" && c.taskDone; };
    services.hasInternet = [&] { return c.online; };
    PlenkoAdsController& run = StartRun(services);
    Run& frames = *runs_.back();
    BuildPlenkoAdsIcon(frames.world);
    // Checks at 1.4 s and then at 1.6 s, on either side of the 1.5 s delay.
    frames.loop.RunFor(1.4);
    EXPECT_FALSE(frames.world.FindActiveObject(kPlenkoAdsIconName)) << "hidden for its first 1.5 s";
    frames.loop.RunFor(0.2);
    EXPECT_EQ(frames.world.FindActiveObject(kPlenkoAdsIconName) != nullptr, c.shown)
        << c.taskDone << " " << c.level << " " << c.online;
    // The icon medium is available in every row, so a hidden icon is due to the conditions and not
    // to an empty cache.
    EXPECT_EQ(run.GetAdsElementWithType(kAdsIcon).size(), 1u);
  }
}

TEST(AdsCampaignRecords, StatusBodyKeepsItsKeyOrderAndNamesAreChecked) {
  // Compares the whole text, so key order counts too. The quote in the campaign id must come out
  // escaped, and the type, passed as text, is written as a number: "7" becomes 7, and "x", which
  // is no number, becomes 0.
  EXPECT_EQ(AdsCampaignStatusBody("app", "dev", "camp\"1", 2, 1, "7"),
            R"({"appId":"app","deviceId":"dev","campId":"camp\"1","os":2,"act":1,"type":7})");
  EXPECT_EQ(AdsCampaignStatusBody("a", "d", "c", 2, 2, "x"),
            R"({"appId":"a","deviceId":"d","campId":"c","os":2,"act":2,"type":0})");
  // Beyond separators and dot names, this refuses a colon, a line break and anything starting with
  // two dots, even the otherwise plain "..hidden". Dashes, spaces and single dots inside a name
  // are fine, as the next list shows.
  for (const char* bad : {"", ".", "..", "../a", "a/b", "a\\b", "..hidden", "c:x", "a\nb"})
    EXPECT_FALSE(IsPlainMediumName(bad)) << bad;
  for (const char* good : {"a.png", "garden-2.webp", "icon 1.png"}) EXPECT_TRUE(IsPlainMediumName(good)) << good;
  EXPECT_FALSE(ParseAdsCampaignCollection("[1]"));
  // An object without a result still parses, with the result left unset, whereas a top-level array
  // fails outright. Callers can therefore tell a reply without a list from one that is not a reply
  // at all.
  EXPECT_FALSE(ParseAdsCampaignCollection(R"({"code":0})")->result.has_value());
}

}  // namespace
}  // namespace lumidell::shell
