// Scene changes through the scene controller: the order of the steps, the loading bar over time
// on the manual clock, queued bundles (answered, failed, silent), ignored and refused requests,
// and the kept instance.

#include "core/app/scene_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/loading_scene.h"
#include "core/data/save_data.h"
#include "core/ports/bundle_loading.h"
#include "platform/base/log.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"

namespace lumidell {
namespace {

using Journal = std::vector<std::string>;

// Writes into the same journal as the scene events and bundle requests, so one list comparison
// checks where a save falls among them.
class JournalSave final : public ISaveData {
 public:
  explicit JournalSave(Journal& journal) : journal_(journal) {}
  platform::Status SaveData(bool postData) override {
    journal_.push_back(postData ? "save with upload" : "save");
    return platform::Status::Ok();
  }

 private:
  Journal& journal_;
};

// Answers as each test says: at once, when the test chooses, or never.
class ScriptedBundles final : public IBundleLoading {
 public:
  enum class Answer { Finished, Failed, Later };
  explicit ScriptedBundles(Journal& journal) : journal_(journal) {}

  void LoadBundleFromLocalStorage(const std::string& url, const std::string& bundleName, std::function<void()> finished,
                                  std::function<void(const std::string&)> error) override {
    // The url is written only when it is not empty, so an expected entry such as "bundle room_0_1"
    // also requires that the controller passed an empty url. The entry is made before any callback
    // runs, which keeps it ahead of whatever the answer sets off.
    journal_.push_back("bundle " + bundleName + (url.empty() ? "" : " from " + url));
    switch (answer) {
      // The answer comes inside the call, so the caller's callback runs before this method has
      // returned to it.
      case Answer::Finished: finished(); break;
      case Answer::Failed: error("You Need Internet to download it"); break;
      // Only the success callback is kept. A request held this way can later be answered as
      // finished or left silent, but it can no longer fail.
      case Answer::Later: pending.push_back(std::move(finished)); break;
    }
  }
  // Read at each request, so a test may set it at any time before the controller asks for the
  // bundle.
  Answer answer = Answer::Finished;
  // Calling an entry does not remove it; a test that goes through several changes clears the list
  // itself.
  std::vector<std::function<void()>> pending;

 private:
  Journal& journal_;
};

class SceneControllerTest : public ::testing::Test {
 protected:
  SceneControllerTest() {
    for (const char* name : {"Home", "Next"}) {
      (void)world.scenes().RegisterScene(name,
                                         [name](platform::Scene& scene) { scene.world().CreateGameObject(name); });
    }
    world.scenes().sceneLoaded.Add(
        [this](platform::Scene& scene, platform::LoadSceneMode) { journal.push_back("loaded " + scene.name()); });
    world.scenes().sceneUnloaded.Add([this](platform::Scene& scene) { journal.push_back("unloaded " + scene.name()); });

    // The queue is handed over as a pointer to the fixture's vector, so tests can fill it after
    // the controller exists. The limit of 2 s keeps silent bundles short: two of them cost about 4
    // s, well inside the 10 s that RunChange allows.
    controller = &world.CreateGameObject("SceneController")
                      .AddComponent<SceneController>(SceneControllerServices{
                          .bundles = bundles,
                          .queuedBundles = [this] { return &queue; },
                          .releaseUnusedAssets = [this] { journal.push_back("release unused assets"); },
                          .bundleTimeLimitSeconds = 2.0,
                      });
    controller->SetSaveTarget(&save);
    (void)world.scenes().LoadScene("Home");
    // Home has to be loaded before the journal is cleared, or its "loaded Home" entry would upset
    // every exact comparison in the tests.
    loop.RunFrames(2);
    journal.clear();
  }

  // Frames until the change is over and its loading scene gone.
  void RunChange(double atMost = 10.0) {
    // The limit is counted on the manual clock, so a change that never ends stops the loop after a
    // bounded number of frames and the checks after it fail, instead of the test hanging.
    const double end = clock.Now() + atMost;
    while ((controller->isLoading() || world.scenes().IsLoaded("Loading")) && clock.Now() < end) loop.RunFrame();
  }

  // The bar as a player sees it: each value it shows, with the time it first shows it.
  struct Shown {
    // Seconds since WatchBar was called, not the time on the clock.
    double at;
    double bar;
  };
  // Call it after LoadScene: with no change running and no loading scene present the loop ends at
  // once and the list stays empty.
  std::vector<Shown> WatchBar(double atMost = 10.0) {
    std::vector<Shown> shown;
    const double start = clock.Now();
    while ((controller->isLoading() || world.scenes().IsLoaded("Loading")) && clock.Now() < start + atMost) {
      loop.RunFrame();
      // Looked up again in each frame, because the screen exists only while its scene is loaded
      // and a kept pointer would outlive it.
      if (auto* screen = world.FindObjectOfType<LoadingSceneController>()) {
        const double bar = screen->fill();
        // A held value gives one entry: a bar that stays at 0.82 for many frames is listed once,
        // with the time of the first frame. A value that comes and goes between two frames is not
        // seen.
        if (shown.empty() || std::abs(shown.back().bar - bar) > 1e-9) shown.push_back({clock.Now() - start, bar});
        // Keeps the highest fill seen while another scene than Next is active, so it says
        // something only for changes whose target is Next.
        if (world.scenes().GetActiveScene().name() != "Next") barBeforeReady = std::max(barBeforeReady, bar);
      }
    }
    return shown;
  }

  // Members are built from the top down and destroyed from the bottom up. The journal must precede
  // the save target and the bundles, which hold references to it, and the world must follow all
  // that its listeners and the controller use.
  Journal journal;
  JournalSave save{journal};
  ScriptedBundles bundles{journal};
  std::vector<std::string> queue;
  double barBeforeReady = 0.0;
  platform::ManualClock clock;
  platform::World world{clock};
  platform::TweenManager tweens{world};
  // Each frame moves the clock by 1/60 s, which is also the finest time a test can tell apart.
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  // Owned by its game object in the world; the fixture only points to it.
  SceneController* controller = nullptr;
};

TEST_F(SceneControllerTest, AChangeRunsItsStepsInOrder) {
  queue = {"room_0_1", "room_0_2"};
  controller->LoadScene("Next", true);
  // Checked before any frame has run, so the save happens inside LoadScene itself. The plain
  // "save" also shows that postData was false.
  EXPECT_EQ(journal, (Journal{"save"})) << "the save comes before anything shows";
  RunChange();
  EXPECT_EQ(journal, (Journal{"save", "loaded Loading", "unloaded Home", "bundle room_0_1", "bundle room_0_2",
                              "loaded Next", "release unused assets", "unloaded Loading"}))
      << "the release does not wait for the loading screen to go";
  EXPECT_EQ(world.scenes().GetActiveScene().name(), "Next");
  // Home and the loading scene are both gone, so neither was left loaded beside Next.
  EXPECT_EQ(world.scenes().sceneCount(), 1);
  EXPECT_EQ(queue.size(), 2u) << "the queue is kept for later changes";

  journal.clear();
  controller->LoadScene("Next", false);
  RunChange();
  EXPECT_EQ(journal, (Journal{"loaded Loading", "unloaded Next", "bundle room_0_1", "bundle room_0_2", "loaded Next",
                              "release unused assets", "unloaded Loading"}))
      << "the scene on screen is loaded afresh, with the same bundles";
}

TEST_F(SceneControllerTest, TheBarHoldsAtMost082UntilTheSceneIsReadyThenRunsUp) {
  controller->LoadScene("Next", false);
  const std::vector<Shown> shown = WatchBar();
  std::vector<double> bars;
  // Rounded to two decimals, since steps added up in floating point need not equal literals such
  // as 0.88 exactly.
  for (const Shown& s : shown) bars.push_back(std::round(s.bar * 100.0) / 100.0);
  EXPECT_EQ(bars, (std::vector<double>{0.0, 0.5, 0.82, 0.88, 0.94, 1.0})) << "no bundle: from the unload straight on";
  EXPECT_LE(barBeforeReady, 0.82 + 1e-9);
  // Stops the test here on a wrong count, because the lines below index up to shown[5].
  ASSERT_EQ(shown.size(), 6u);
  // From 0.88 to 0.94. The bar is sampled once a frame, and 0.06 s is 3.6 frames, so the gap shows
  // as 3 or 4 frames (0.050 or 0.067 s); hence the tolerance of one frame.
  EXPECT_NEAR(shown[4].at - shown[3].at, 0.06, 1.0 / 60.0 + 1e-9);
  // From 0.94 to 1.0. Here 0.26 s is 15.6 frames, seen as 15 or 16.
  EXPECT_NEAR(shown[5].at - shown[4].at, 0.26, 1.0 / 60.0 + 1e-9);
}

TEST_F(SceneControllerTest, EachQueuedBundleRestartsTheBarAndCreepsUpUntilItsAnswer) {
  queue = {"room_0_1"};
  bundles.answer = ScriptedBundles::Answer::Later;
  controller->LoadScene("Next", false);
  // Runs until the controller has asked for the bundle, for at most 120 frames or 2 s.
  for (int frame = 0; frame < 120 && bundles.pending.empty(); ++frame) loop.RunFrame();
  ASSERT_EQ(bundles.pending.size(), 1u);
  // Must stay under the 2 s limit for a bundle, or the controller would give up on it before the
  // test answers.
  loop.RunFor(0.5);
  auto* screen = world.FindObjectOfType<LoadingSceneController>();
  ASSERT_NE(screen, nullptr);
  // One frame's time (1/60 s) per 0.06-s poll: about 8 polls in 0.5 s.
  EXPECT_GT(screen->fill(), 5.0 / 60.0);
  // Eight polls give 8/60, about 0.133, between the bounds of 0.083 and 0.167. A bar that followed
  // the real time would stand near 0.5 and fail here.
  EXPECT_LT(screen->fill(), 10.0 / 60.0);

  bundles.pending.front()();
  // Longer than one 0.06-s poll, so the answer has been noticed, but shorter than the 0.1 s for
  // which the full bar is held, so Next cannot have started yet.
  loop.RunFor(0.07);
  EXPECT_DOUBLE_EQ(screen->fill(), 1.0) << "shown full for 0.1 s";
  EXPECT_FALSE(world.scenes().IsLoaded("Next"));
  RunChange();
  EXPECT_EQ(world.scenes().GetActiveScene().name(), "Next");
}

TEST_F(SceneControllerTest, ABundleThatFailsOrNeverAnswersDoesNotHoldTheChange) {
  for (auto answer : {ScriptedBundles::Answer::Failed, ScriptedBundles::Answer::Later}) {
    SCOPED_TRACE(answer == ScriptedBundles::Answer::Failed ? "failed" : "silent");
    queue = {"room_1_0", "room_0_1"};
    bundles.answer = answer;
    bundles.pending.clear();
    // A fresh capture for each round, so messages from the failed round cannot satisfy the checks
    // of the silent one.
    platform::LogCapture log;
    // The first round ends in Next, so the second goes back to Home; each round is a change to
    // another scene.
    const std::string target = world.scenes().GetActiveScene().name() == "Next" ? "Home" : "Next";
    controller->LoadScene(target, false);
    RunChange(10.0);
    // Tells a change that finished from a RunChange that merely ran out of time.
    EXPECT_FALSE(controller->isLoading());
    EXPECT_EQ(world.scenes().GetActiveScene().name(), target);
    if (answer == ScriptedBundles::Answer::Failed) {
      EXPECT_TRUE(log.Contains("The bundle room_1_0 could not be loaded: You Need Internet to download it"));
    } else {
      EXPECT_TRUE(log.Contains("The bundle room_1_0 did not answer within 2 s; the scene change goes on without it"));
      EXPECT_TRUE(log.Contains("The bundle room_0_1 did not answer within 2 s; the scene change goes on without it"));
      for (auto& late : bundles.pending) late();  // answers after the change gave up change nothing
    }
  }
}

TEST_F(SceneControllerTest, ARequestDuringAChangeIsIgnoredSaveIncluded) {
  controller->LoadScene("Next", false);
  loop.RunFrames(3);
  // Asks for a save as well, to show that the refusal comes before the save and not just before
  // the scene steps.
  controller->LoadScene("Home", true);
  RunChange();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "save"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "loaded Loading"), 1);
  EXPECT_EQ(world.scenes().GetActiveScene().name(), "Next");

  // Accepted again once that change is over.
  controller->LoadScene("Home", true);
  // Again before any frame: an accepted request saves within the call.
  EXPECT_EQ(journal.back(), "save");
  RunChange();
  EXPECT_EQ(world.scenes().GetActiveScene().name(), "Home");
}

TEST_F(SceneControllerTest, UnknownScenesAreRefusedAndTheTitleLoadsDirectly) {
  platform::LogCapture log;
  // The save is requested here too, so the empty journal below proves that the name is checked
  // first.
  controller->LoadScene("Nowhere", true);
  EXPECT_FALSE(controller->isLoading());
  EXPECT_TRUE(journal.empty()) << "no save and no loading screen";
  EXPECT_TRUE(log.Contains("There is no scene Nowhere to change to; the game stays where it is"));

  (void)world.scenes().RegisterScene("Login", [](platform::Scene& scene) { scene.world().CreateGameObject("Title"); });
  controller->LoadSceneLogIn();
  loop.RunFrames(2);
  // The old scene goes before the new one comes. In a change through the loading screen the order
  // is the reverse: Loading is there before Home is unloaded.
  EXPECT_EQ(journal, (Journal{"unloaded Home", "loaded Login"})) << "no loading screen";
}

TEST_F(SceneControllerTest, ALaterControllerRemovesItselfAndTheFirstServesItsRequests) {
  // Given the bundles only, without a queue or a release step; the change it is asked for runs on
  // the first controller, which has them.
  auto& later = world.CreateGameObject("SceneController (2)")
                    .AddComponent<SceneController>(SceneControllerServices{.bundles = bundles});
  EXPECT_EQ(SceneController::Instance(world), controller);
  // The reference holds only until the copy is removed, so it must not be used once RunChange has
  // run frames.
  later.LoadScene("Next", false);  // before the end of the frame takes the copy away
  EXPECT_TRUE(controller->isLoading());
  RunChange();
  EXPECT_EQ(world.scenes().GetActiveScene().name(), "Next");
  EXPECT_EQ(world.FindObjectsOfType<SceneController>().size(), 1u);
}

}  // namespace
}  // namespace lumidell
