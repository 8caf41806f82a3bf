/*
 * Carries out scene changes behind the loading screen, one at a time, in a coroutine on a single
 * kept controller. LoadScene validates the request, takes the isLoading_ lock and may save. The
 * routine then adds the loading scene, unloads the previous one, loads the queued bundles, opens
 * the target and fades the screen out. The lock is released at the routine's end, so every path
 * through it has to reach that point.
 */
#include "core/app/scene_controller.h"

#include <algorithm>
#include <cstdio>

#include "core/app/loading_scene.h"
#include "core/data/save_data.h"
#include "core/ports/bundle_loading.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell {
namespace {

using platform::Log;

constexpr double kRunUpStep = 0.06;
constexpr double kBundleShownFull = 0.1;
constexpr double kBeforeFade = 0.2;
// Equals the wait that FadeOutScene answers. The routine discards that answer and uses this
// constant, so the two have to change together.
constexpr double kFadeWait = 0.25;

// "%g" drops trailing zeros, so 10.0 appears in the log as "10".
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

// The answer of one bundle load; shared with its callbacks, which may come after the change has
// given the bundle up (they then change nothing that is still read).
struct SceneController::BundleWait {
  // Set by both callbacks, so the waiting loop needs to watch only this; failed then tells the
  // outcomes apart.
  bool answered = false;
  bool failed = false;
  std::string message;
};

SceneController::SceneController(SceneControllerServices services) : services_(std::move(services)) {}

SceneController::~SceneController() = default;

SceneController* SceneController::Instance(const platform::World& world) {
  return platform::KeptInstance<SceneController, platform::KeepRule::FirstWins>::Of(world);
}

void SceneController::Awake() {
  // A second controller removes its own object and returns before registering anything.
  if (!instance_.Claim(*this)) {
    world().Destroy(gameObject());
    return;
  }
  // The routine runs on this object while the previous scene is unloaded, so it must outlive that
  // scene. Only a root object is marked; a child depends on its parent for this.
  if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
  RegisterLoadingScene(world());
}

bool SceneController::isLoading() const {
  // A duplicate answers for the kept controller, whose flag is the one that counts; with none
  // kept, the object answers for itself.
  const SceneController* kept = Instance(world());
  if (!kept) kept = this;
  return kept->isLoading_;
}

void SceneController::LoadScene(const std::string& sceneName, bool saveData) {
  if (SceneController* kept = Instance(world()); kept && kept != this) {
    kept->LoadScene(sceneName, saveData);
    return;
  }
  if (isLoading_) {
    Log::Info("A change to the scene " + sceneName + " was asked for during another change and is ignored");
    return;
  }
  // Checked before the lock is taken, so a refused name leaves the controller free for the next
  // request.
  if (!world().scenes().IsRegistered(sceneName)) {
    Log::Error("There is no scene " + sceneName + " to change to; the game stays where it is");
    return;
  }
  // Taken before saving, so a change requested from within SaveData is already refused.
  isLoading_ = true;
  Log::Info("Loading scene " + sceneName);
  if (saveData && saveTarget_) {
    if (auto saved = saveTarget_->SaveData(false); !saved)
      Log::Error("Save before the scene change: " + saved.message());
  }
  // If the coroutine cannot start, nothing else would release the lock and all later changes would
  // be ignored.
  if (!StartCoroutine(LoadSceneRoutine(sceneName))) isLoading_ = false;
}

// Goes around the lock, the loading screen, the bundles and the save, and does not check the name
// first.
void SceneController::LoadSceneDirect(const std::string& sceneName) {
  Log::Info("Loading scene " + sceneName);
  (void)world().scenes().LoadScene(sceneName, platform::LoadSceneMode::Single);
}

void SceneController::Bar(double value) {
  // Without a loading screen this does nothing, so a missing bar does not stop the change.
  if (LoadingSceneController* screen = screen_.get()) screen->UpdateLoadingBar(value);
}

platform::Routine SceneController::LoadSceneRoutine(std::string sceneName) {
  const platform::WaitForSecondsRealtime poll{kPollSeconds};
  platform::SceneManager& scenes = world().scenes();
  // Read before the loading scene is added, while the active scene is still the one to be
  // unloaded.
  const std::string previous = scenes.GetActiveScene().name();

  auto loading = scenes.LoadSceneAsync(kLoadingScene, platform::LoadSceneMode::Additive);
  while (!loading->isDone()) co_await poll;
  screen_ = world().FindObjectOfType<LoadingSceneController>();
  if (!screen_) Log::Warning("The scene " + std::string(kLoadingScene) + " shows no loading bar");

  auto unloading = scenes.UnloadSceneAsync(previous);
  while (!unloading->isDone()) {
    // Unloading covers the first half of the bar: a progress of 0.6 shows 0.3.
    Bar(unloading->progress() * 0.5);
    co_await poll;
  }

  // Done before the target opens, so its objects can find the bundles as they wake. The bar starts
  // again from 0 for each bundle.
  co_await LoadQueuedBundles();

  auto opening = scenes.LoadSceneAsync(sceneName, platform::LoadSceneMode::Additive);
  opening->SetAllowSceneActivation(false);
  while (!opening->isDone()) {
    // Opening covers the second half but is capped: with a hold value of 0.82 the bar stops at
    // progress 0.64, leaving the rest for the run-up below.
    Bar(std::min(0.5 + opening->progress() * 0.5, kHoldUntilReady));
    // Activation was held back above, and this is the only place that allows it.
    if (opening->progress() >= 0.9) opening->SetAllowSceneActivation(true);
    co_await platform::NextFrame{};
  }
  // A failed opening skips only this step. The run-up, the fade and the release of the lock still
  // follow, so another change can be requested.
  if (!opening->failed()) (void)scenes.SetActiveScene(sceneName);

  // 0.82, 0.88, 0.94, one poll apart (the margin keeps float sums from adding a fourth step).
  double currentLoading = kHoldUntilReady;
  do {
    Bar(currentLoading);
    currentLoading += kRunUpStep;
    co_await poll;
  } while (currentLoading < 1.0 - 1e-6);

  co_await platform::WaitForSecondsRealtime{kBeforeFade};
  Bar(1.0);
  if (LoadingSceneController* screen = screen_.get()) (void)screen->FadeOutScene();
  co_await platform::WaitForSecondsRealtime{kFadeWait};

  (void)scenes.UnloadSceneAsync(kLoadingScene);
  screen_.reset();
  // Cleared before the release callback runs, so that callback may already start another change.
  isLoading_ = false;
  if (services_.releaseUnusedAssets) services_.releaseUnusedAssets();
}

platform::Routine SceneController::LoadQueuedBundles() {
  const platform::WaitForSecondsRealtime poll{kPollSeconds};
  // The queue is read again before each name, and never emptied: the same bundles load again at
  // later changes (cheaply, once they are loaded or cached).
  for (std::size_t index = 0;; ++index) {
    const std::vector<std::string>* queue = services_.queuedBundles ? services_.queuedBundles() : nullptr;
    if (!queue || index >= queue->size()) break;
    // Copied, because the queue may change or move while the routine waits for this bundle.
    const std::string bundleName = (*queue)[index];

    auto wait = std::make_shared<BundleWait>();
    Bar(0.0);
    double t = 0.0;
    // The limit is measured in real time, so it does not depend on the sum of deltaTime that moves
    // the bar.
    const double started = world().time().realtimeSinceStartup();
    services_.bundles.LoadBundleFromLocalStorage(
        "", bundleName, [wait] { wait->answered = true; },
        [wait](const std::string& message) {
          wait->answered = true;
          wait->failed = true;
          wait->message = message;
        });
    while (!wait->answered) {
      co_await poll;
      // The bar shows elapsed time, not the share loaded: each poll adds one frame's deltaTime, so
      // at 0.02 it takes 50 polls to fill.
      t = std::min(t + world().time().deltaTime(), 1.0);
      Bar(t);
      // The answer is tested again because it may have come during the wait just ended; it then
      // counts even if the limit has passed.
      if (!wait->answered && world().time().realtimeSinceStartup() - started >= services_.bundleTimeLimitSeconds) {
        Log::Warning("The bundle " + bundleName + " did not answer within " +
                     Seconds(services_.bundleTimeLimitSeconds) + " s; the scene change goes on without it");
        break;
      }
    }
    // After a timeout failed is still false, so a bundle gets one warning at most, either for the
    // timeout or for the failure.
    if (wait->failed) Log::Warning("The bundle " + bundleName + " could not be loaded: " + wait->message);
    Bar(1.0);
    co_await platform::WaitForSecondsRealtime{kBundleShownFull};
  }
}

}  // namespace lumidell
