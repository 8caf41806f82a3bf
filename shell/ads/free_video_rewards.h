#pragma once
// The relax corner: a daily ladder of gifts paid for rewarded videos of "Ad_Relax". Its menu
// button ("menuVideoRewardBtn", in the home display's right column) opens the video panel,
// which shows the day's boxes, the videos watched, the views left and the time left today; each
// video watched pays the next gift of the ladder (the last one repeats). The day's record lives
// in the preference "FreeVideosAds" and starts afresh on a new local day; a record that cannot
// be read starts a fresh day too. The wait between two videos is the placement's cooldown since
// its last counted view. An empty ladder shows no corner.
//
// Panel buttons: "BtnClaim" (watch), "btnCloseRelax" (close); "BtnWait" is shown instead of the
// watch button while a video cannot be watched.

#include <string>
#include <vector>

#include "core/data/key_value.h"
#include "core/time/timer.h"
#include "platform/base/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {
class UIMainController;
namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform
}  // namespace lumidell

namespace lumidell::shell {

class IAdsService;

struct FreeVideosAdsData {
  double lastWatchTimeSpan = 0;  // UTC, seconds since 2000
  int Count = 0;
  int ResetCount = 0;
  std::string lastResetTime;       // local date-time text
  double lastResetTimeDouble = 0;  // local, seconds since 2000

  template <class V>
  void Fields(V& v) {
    v("lastWatchTimeSpan", lastWatchTimeSpan);
    v("Count", Count);
    v("ResetCount", ResetCount);
    v("lastResetTime", lastResetTime);
    v("lastResetTimeDouble", lastResetTimeDouble);
  }
};

namespace relax {

inline constexpr int kMaxVideosADay = 20;
inline constexpr int kBoxes = 20;
inline constexpr double kBarFull = 19.0;

// A new day's record made at `localNow`.
FreeVideosAdsData NewRecord(const platform::CalendarTime& localNow);
// The stored record, or a new one when there is none or it cannot be read.
FreeVideosAdsData ReadRecord(const std::string& stored, const platform::CalendarTime& localNow, bool& fresh);
std::string WriteRecord(const FreeVideosAdsData& record);
// The gift of the video after `count` paid ones; null for an empty ladder.
const KeyValue* GiftFor(const std::vector<KeyValue>& ladder, int count);
// A video may be watched now: the cooldown since the last counted view is over (with the
// panel's 2 s of slack), fewer than 20 were paid today and the placement has views left.
bool CanWatch(double now, double lastView, int coolDown, int count, int remainQuota);
// The share of the progress bar: 0 to 1, full from 19 videos on.
double BarShare(int count);

}  // namespace relax

class FreeRubyVideoRewards final : public platform::Component, public ITimer {
 public:
  static constexpr const char* kPreference = "FreeVideosAds";
  static constexpr const char* kLastShown = "LastShowVideoAdsRelax";
  static constexpr const char* kTaskToUnlock = "0_1_9";
  static constexpr double kStartWait = 10.0;        // scaled time
  static constexpr double kGiftWait = 0.2;          // scaled time
  static constexpr double kOfferInterval = 1800.0;  // UTC seconds between two offers after the shop

  std::string adsName = "Ad_Relax";
  std::vector<KeyValue> Rewards;
  platform::WeakRef<platform::Button> menuVideoRewardBtn;
  platform::WeakRef<platform::GameObject> panelParent;  // where the panel is made
  platform::WeakRef<UIMainController> display;
  FreeVideosAdsData freeVideosAdsData;

  void CheckEnableButton();
  // When the shop closes (`shopAllows`: nothing was taken in it): opens the panel by itself at
  // most once every 30 minutes; true when it did.
  bool CheckShowRelaxCorner(bool shopAllows);
  void OnClickClaim();
  void OnEarnReward();
  void OnCloseAds() {}
  void OnTick() override;
  void OnAddTime(int) override {}
  void SaveData();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Routine StartRoutine();
  platform::Routine DelayedGift();
  void RenewIfNewDay();
  IAdsService* ads() const;
  bool Unlocked() const;
  platform::CalendarTime lastResetTime_;
};

class VideoAdsPanelController final : public platform::Component, public ITimer {
 public:
  std::string adsName = "Ad_Relax";
  std::vector<platform::WeakRef<platform::GameObject>> gameObjectsTick;
  std::vector<platform::WeakRef<platform::GameObject>> gameObjectsNumber;
  platform::WeakRef<platform::Image> imgBar;
  platform::WeakRef<platform::GameObject> BtnClaim;
  platform::WeakRef<platform::GameObject> BtnWait;
  platform::WeakRef<platform::Text> txtReset;
  platform::WeakRef<platform::Text> txtAdsCoolDown;
  platform::WeakRef<platform::Text> txtRemainQuota;
  platform::WeakRef<FreeRubyVideoRewards> owner;
  FreeVideosAdsData freeVideosAdsData;
  int coolDown = 0;
  double tmeStamp = 0;

  void SetUpdata(const FreeVideosAdsData& record);
  void ReSetUpData();
  void OnBtnWatchClick();
  void OnClickClosePanel();
  void OnTick() override;
  void OnAddTime(int) override {}

 protected:
  void OnDestroy() override;

 private:
  IAdsService* ads() const;
  double Now() const;
  bool closing_ = false;
};

// The menu button in the display's right column and the corner's object, with the gift ladder.
FreeRubyVideoRewards& BuildRelaxCorner(platform::GameObject& canvas, UIMainController& display,
                                       platform::GameObject* menuColumn);
// A panel, opened with the record; destroyed when it closes.
VideoAdsPanelController& BuildVideoAdsPanel(platform::GameObject& parent, const std::vector<KeyValue>& ladder);

}  // namespace lumidell::shell
