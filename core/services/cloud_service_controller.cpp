// The cloud start-up: the dependency check and the fetch against the 7-s wait.

#include "core/services/cloud_service_controller.h"

#include <cstdio>

#include "core/ports/bundle_manager.h"
#include "core/ports/cloud_sign_in.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/weak_ref.h"
#include "platform/engine/world.h"

namespace lumidell {
namespace {

using platform::Log;

// Gives three decimals for the log, so 7.25 becomes "7.250".
std::string Seconds(double seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
  return buffer;
}

}  // namespace

CloudServiceController::CloudServiceController(CloudServiceServices services, bool testMode)
    : isTestMode(testMode), services_(services) {}

CloudServiceController::~CloudServiceController() = default;

CloudServiceController* CloudServiceController::Instance(const platform::World& world) {
  return platform::KeptInstance<CloudServiceController, platform::KeepRule::FirstWins>::Of(world);
}

// Sets both start paths going for the first controller of the world. The wait is started before
// the dependency check is asked, so the game goes on even if that check never answers.
void CloudServiceController::Start() {
  // A later copy stays inert: the bundle manager must start once per run.
  if (!instance_.Claim(*this)) return;
  if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());

  StartCoroutine(DelayPrepareBundle());
  // The answer may come after this manager is gone; then it is dropped.
  platform::WeakRef<CloudServiceController> self(*this);
  services_.dependencies.CheckAndFixDependenciesAsync([self](DependencyStatus status) {
    CloudServiceController* cloud = self.get();
    if (!cloud) return;
    // Stored before the branch, because both InitializeCloud and LogUnavailable read the field
    // rather than take the status as an argument.
    cloud->dependencyStatus = status;
    if (status == DependencyStatus::Available) {
      cloud->InitializeCloud();
    } else {
      cloud->LogUnavailable();
    }
  });
}

double CloudServiceController::SecondsSinceStart() const { return world().time().realtimeSinceStartup(); }

void CloudServiceController::LogUnavailable() const {
  Log::Error(std::string("Could not resolve all cloud dependencies: ") + ToString(dependencyStatus));
}

// Without an Available status nothing is fetched, and the bundle start is then left to the wait
// alone. Sign-in is set up before the fetch, so it does not depend on how the fetch ends.
void CloudServiceController::InitializeCloud() {
  if (dependencyStatus != DependencyStatus::Available) {
    LogUnavailable();
    return;
  }
  services_.signIn.SetUpCloudAuth();
  platform::WeakRef<CloudServiceController> self(*this);
  services_.remoteConfig.FetchAsync(0.0, [self](const FetchResult& fetchTask) {
    if (CloudServiceController* cloud = self.get()) cloud->OnFetchCompleted(fetchTask);
  });
}

void CloudServiceController::OnFetchCompleted(const FetchResult& fetchTask) {
  // The wait started the game already: these values stay unused in this run.
  if (isPreparedBundle) return;
  // Set before the bundle manager is called, so the wait finds it set and does not start it a
  // second time. A plain bool is enough, since both paths run on the main thread.
  isPreparedBundle = true;
  if (fetchTask.failed()) {
    Log::Error("cant fetch remote config");
    Log::Error(fetchTask.error);
  } else {
    // Activation is asked for before the bundle start, which reads the versions text and leads on
    // to the data loading. A failed fetch skips it and still starts the game.
    services_.remoteConfig.ActivateAsync();
    Log::Info("fetchTask IsCompleted: " + Seconds(SecondsSinceStart()));
  }
  services_.bundles.StartPrepareBundle();
}

// The fallback for a slow or missing answer. If the fetch ended after 3 s, the flag is already set
// when the 7 s are over and the routine ends without doing anything.
platform::Routine CloudServiceController::DelayPrepareBundle() {
  co_await platform::WaitForSecondsRealtime{kPrepareBundleWaitSeconds};
  if (isPreparedBundle) co_return;
  isPreparedBundle = true;
  services_.bundles.StartPrepareBundle();
  Log::Info("PrepareBundle after 7 second");
}

}  // namespace lumidell
