#pragma once
// The desktop's ad-mediation service: our own full-screen ad card in the game's window, drawn
// over everything. A card counts down in real time and offers its close button ("btnCloseAd")
// once the countdown has run out; a rewarded card reports the reward only then, so a card that
// goes before its end pays nothing. Videos and interstitials become ready after a configurable
// load time, and the first loads may be told to fail (for tests). The attribution recorder keeps
// what the game reports about its ads in the data folder and sends nothing anywhere.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/weak_ref.h"
#include "shell/ads/mediation.h"

namespace lumidell::platform {
class Button;
class Text;
class World;
}  // namespace lumidell::platform

namespace lumidell::shell {

struct LocalAdSettings {
  double loadSeconds = 0.5;       // real time until a load ends
  int failRewardedLoads = 0;      // this many rewarded loads fail first (each retried after loadSeconds)
  int failInterstitialLoads = 0;  // this many interstitial loads fail (not retried)
  double rewardedSeconds = 5.0;   // the countdown of a rewarded card
  double interstitialSeconds = 3.0;
  std::string advertiserId = "local-desktop";
};

class AdCard;

class LocalAdService final : public IMediationService {
 public:
  LocalAdService(platform::World& world, LocalAdSettings settings);
  ~LocalAdService() override;
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  void Init(const std::string& appKey) override;
  void ValidateIntegration() override;
  void ShouldTrackNetworkState(bool) override {}
  void SetEvents(MediationEvents events) override { events_ = std::move(events); }
  void LoadInterstitial() override;
  void OnApplicationPause(bool paused) override { paused_ = paused; }
  bool IsRewardedVideoAvailable() const override { return rewardedReady_ && !Showing(); }
  void ShowRewardedVideo() override;
  bool IsInterstitialReady() const override { return interstitialReady_ && !Showing(); }
  void ShowInterstitial() override;
  std::string AdvertiserId() const override { return settings_.advertiserId; }

  const std::string& appKey() const { return appKey_; }
  bool Showing() const;
  // The card on screen, if any.
  AdCard* Card() const;

 private:
  friend class AdCard;
  void LoadRewarded();
  void OnCardEnded(bool rewarded);
  void OnCardClosed(bool rewarded);
  void Later(std::function<void()> call);
  static void Fire(const std::function<void()>& f) {
    if (f) f();
  }

  platform::World& world_;
  LocalAdSettings settings_;
  MediationEvents events_;
  std::string appKey_;
  platform::WeakRef<platform::GameObject> holder_;
  platform::WeakRef<AdCard> card_;
  bool rewardedReady_ = false;
  bool rewardedLoading_ = false;
  bool interstitialReady_ = false;
  bool interstitialLoading_ = false;
  bool paused_ = false;
  int rewardedFailuresLeft_ = 0;
  int interstitialFailuresLeft_ = 0;
};

// The card itself, on its own canvas above everything.
class AdCard final : public platform::Component {
 public:
  AdCard(LocalAdService& service, bool rewarded, double seconds)
      : service_(&service), rewarded_(rewarded), seconds_(seconds) {}
  bool rewarded() const { return rewarded_; }
  bool ended() const { return ended_; }
  double remaining() const { return seconds_ - elapsed_; }
  void OnBtnCloseClick();
  // The service is going: the card closes without reporting anything.
  void Detach() { service_ = nullptr; }

  platform::WeakRef<platform::Text> txtCountdown;
  platform::WeakRef<platform::GameObject> btnClose;
  platform::WeakRef<platform::GameObject> goCountdown;

 protected:
  void Update() override;

 private:
  LocalAdService* service_;
  bool rewarded_;
  double seconds_;
  double elapsed_ = 0;
  bool ended_ = false;
  bool closed_ = false;
};

// What the game tells the attribution service, kept in memory and appended to
// "attribution.log" of the data folder (one line an event). Nothing leaves the machine.
class LocalAttributionRecorder final : public IAttribution {
 public:
  struct Event {
    std::string name;
    std::map<std::string, std::string> parameters;
  };
  explicit LocalAttributionRecorder(std::filesystem::path dataFolder = {}) : folder_(std::move(dataFolder)) {}
  void SendEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;
  const std::vector<Event>& events() const { return events_; }

 private:
  std::filesystem::path folder_;
  std::vector<Event> events_;
};

}  // namespace lumidell::shell
