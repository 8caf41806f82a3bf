#pragma once
// Every scene change of the game but the direct load of the title scene. A change lays the
// loading screen ("Loading", added on top) over the display, unloads the scene on screen, loads
// the room bundles that the data controller queued, loads the requested scene in the background
// (the bar held at no more than 0.82 until it is ready), makes it the active scene, runs the bar
// up, fades the loading screen out, removes it and releases what no loaded object uses any more.
// A request made while a change is under way is ignored, its save included.
//
// One instance, made in the first scene and kept for the whole run; a later copy removes itself
// and hands its requests to the kept one.
//
// Progress is polled every 0.06 s of real time (every frame while the scene loads), so the
// change runs through a time scale of 0. A bundle that does not answer within
// `bundleTimeLimitSeconds` of real time is given up (logged), and the change goes on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ports/scenes.h"
#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

class IBundleLoading;
class ISaveData;
class LoadingSceneController;

struct SceneControllerServices {
  // Loads the queued room bundles; must outlive the controller.
  IBundleLoading& bundles;
  // The names of the room bundles a change loads (the data controller's
  // ListPrepareDownloadBundle), read again before each one; empty: none.
  std::function<const std::vector<std::string>*()> queuedBundles;
  // Releases the assets no loaded object uses any more; empty: nothing to release.
  std::function<void()> releaseUnusedAssets;
  double bundleTimeLimitSeconds = 60.0;
};

class SceneController final : public platform::Component, public IScenes {
 public:
  static constexpr const char* kLoadingScene = "Loading";
  static constexpr const char* kLoginScene = "Login";
  static constexpr double kPollSeconds = 0.06;
  static constexpr double kHoldUntilReady = 0.82;

  explicit SceneController(SceneControllerServices services);
  ~SceneController() override;

  // The kept instance of `world`, or nullptr before the first one wakes and once it is being
  // destroyed.
  static SceneController* Instance(const platform::World& world);

  // Where a change that asks for a save writes it (no upload); none is written while unset.
  void SetSaveTarget(ISaveData* target) { saveTarget_ = target; }

  // From an accepted request until the loading screen is being removed.
  bool isLoading() const;

  // A change to `sceneName`. Ignored (logged) while a change is under way, and for a scene
  // that is not one of the game's.
  void LoadScene(const std::string& sceneName, bool saveData) override;
  // The scene at once as the only one, without the loading screen; a change under way is not
  // looked at.
  void LoadSceneDirect(const std::string& sceneName) override;
  void LoadSceneLogIn() { LoadSceneDirect(kLoginScene); }

 protected:
  void Awake() override;

 private:
  platform::KeptInstance<SceneController, platform::KeepRule::FirstWins> instance_;
  struct BundleWait;

  platform::Routine LoadSceneRoutine(std::string sceneName);
  platform::Routine LoadQueuedBundles();
  void Bar(double value);

  SceneControllerServices services_;
  ISaveData* saveTarget_ = nullptr;
  bool isLoading_ = false;
  platform::WeakRef<LoadingSceneController> screen_;
};

}  // namespace lumidell
