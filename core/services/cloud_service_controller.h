#pragma once
// The one manager through which the game reaches the cloud back-end's remote configuration and
// analytics.
//
// Start-up: when it starts it runs a wait of 7 s of real time beside the back-end's dependency
// check; once the check answers Available, sign-in is set up and the remote configuration is
// fetched with a cache age of 0. Whichever ends first, the fetch (succeeded or failed) or the
// wait, starts the bundle manager, exactly once; a fetch that ends later is ignored and its
// values are never activated.
//
// Configuration: every JSON text of the game by its key, the remote value only while the test
// switch `isTestMode` is on and the value is not empty, else the packaged text. Nothing is kept:
// each call looks the value up again.
//
// Analytics: the one gateway for events, user properties and the standard virtual-currency
// events.
//
// Everything runs on the main thread; the back-end answers there too.

#include <string>
#include <string_view>

#include "core/ports/analytics.h"
#include "core/ports/cloud_dependencies.h"
#include "core/ports/config_texts.h"
#include "core/ports/game_analytics.h"
#include "core/ports/remote_config.h"
#include "platform/base/result.h"
#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"

namespace lumidell {

namespace platform {
class IAssetSource;
class IPreferences;
}  // namespace platform

class IBundleManager;
class ICloudSignIn;

struct CloudServiceServices {
  IRemoteConfig& remoteConfig;
  ICloudDependencies& dependencies;
  ICloudSignIn& signIn;
  IAnalytics& analytics;
  IBundleManager& bundles;
  const platform::IAssetSource& assets;
  const platform::IPreferences& preferences;  // the bundle manager's versions preference
};

class CloudServiceController final : public platform::Component, public IConfigTexts, public IGameAnalytics {
 public:
  static constexpr double kPrepareBundleWaitSeconds = 7.0;

  // The services must outlive the controller.
  explicit CloudServiceController(CloudServiceServices services, bool testMode = false);
  ~CloudServiceController() override;

  // The live manager of `world`: the first one started there, until it is being destroyed.
  static CloudServiceController* Instance(const platform::World& world);

  // Remote values are used only while this is on; set where the manager is made.
  bool isTestMode = false;
  // The bundle manager has been started, by whichever start path came first.
  bool isPreparedBundle = false;
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

  // --- configuration texts --------------------------------------------------------------------
  platform::Result<std::string> GetVersionApp() const;
  platform::Result<std::string> GetInfoMaxLevel() const;
  platform::Result<std::string> GetItemData() const;
  platform::Result<std::string> GetTaskData() const;
  platform::Result<std::string> GetLevelData() const;
  platform::Result<std::string> GetDoubleBubbleConfig() const;
  platform::Result<std::string> GetShopItemConfig() const;
  platform::Result<std::string> GetIAPPacksData() const;
  platform::Result<std::string> GetPlayerClassifyData() const;
  platform::Result<std::string> GetFirstDropsData() const;
  platform::Result<std::string> GetFirstBoardData() const;
  platform::Result<std::string> GetDecorateConfig() const;
  // The remote "BundleVersion" in test mode, else the bundle manager's default versions text.
  platform::Result<std::string> GetDefaultBundleVersion() const;
  platform::Result<std::string> GetEventItemDataDefault(int EventID) const;
  platform::Result<std::string> GetEventItemType8Config(int EventID) const;
  platform::Result<std::string> GetEventTaskData(int EventID) const;
  platform::Result<std::string> GetEventPlayerLevelData(int EventID) const;
  platform::Result<std::string> GetFirstBoardDataDefault(int EventID) const;
  platform::Result<std::string> GetEventFirstDropDataDefault(int EventID) const;
  platform::Result<std::string> GetSSEventItemDataDefault() const;
  platform::Result<std::string> GetSSEventItemType8Config() const;
  platform::Result<std::string> GetSSEventTaskData() const;
  platform::Result<std::string> GetSSEventPlayerLevelData() const;
  platform::Result<std::string> GetSSFirstBoardDataDefault() const;
  platform::Result<std::string> GetSSEventFirstDropDataDefault() const;
  platform::Result<std::string> GetBattlePassLevelsData() const;
  platform::Result<std::string> GetBattlePassElementsData() const;

  // The main game's texts by key, as the data code asks for them: the getters above, and the
  // packaged-only texts "Buy_Slot", "EventSeasonConfig" and "iap_packs". Other keys are an error.
  platform::Result<std::string> GetText(std::string_view key) override;

  // --- analytics --------------------------------------------------------------------------
  void FASetEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  void FALogEvent(std::string_view name) override;
  void FASetUserProperty(std::string_view name, std::string_view property) override;
  void LogEventEarnVirtualCurrency(std::string_view CurrencyName, std::string_view earnSource, int value);
  void LogEventSpendVirtualCurrency(std::string_view CurrencyName, std::string_view Source, int value);
  void EarnGold(std::string_view earnSource, int value);
  void EarnGem(std::string_view earnSource, int value);
  void SpendGold(std::string_view spentOn, int value);
  void SpendGem(std::string_view spentOn, int value);

  // The short task number that analytics reports carry: "0_1_9" -> "1009", "1_2_4" -> "12004".
  // Only the first three parts count; a third part that is empty or longer than three digits is
  // left out.
  static std::string ConvertTaskID2Number(std::string_view TaskID);

 protected:
  void Start() override;

 private:
  platform::KeptInstance<CloudServiceController, platform::KeepRule::FirstWins> instance_;
  platform::Routine DelayPrepareBundle();
  void InitializeCloud();
  void OnFetchCompleted(const FetchResult& fetchTask);
  void LogUnavailable() const;
  double SecondsSinceStart() const;
  platform::Result<std::string> GetConfig(std::string_view remoteKey, std::string_view packagedPath) const;

  CloudServiceServices services_;
};

}  // namespace lumidell
