/*
 * Runs a daily ladder of gifts for rewarded videos. The corner component owns the day's record: it
 * loads it at start, replaces it on a new local day, and raises its count and saves it when a gift
 * is paid. The panel works on a copy handed over by SetUpdata and shows whether a video can be
 * watched. A watch click starts the video and closes the panel at once, so the reward callback
 * goes to the corner, not to the panel. The rules in the relax namespace take the time as an
 * argument and read no clock themselves.
 */
#include "shell/ads/free_video_rewards.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/data/data_controller.h"
#include "core/ports/account_screens.h"
#include "core/ports/game_analytics.h"
#include "core/ports/translations.h"
#include "core/services/cloud_service_controller.h"
#include "core/time/global_timer.h"
#include "core/time/tool_helper.h"
#include "core/ui/panel_protocol.h"
#include "decoration/bundles/bundlewick.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/ads/ads_service.h"
#include "shell/hud/ui_main_controller.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::GameObject;
using platform::Log;

namespace relax {

// Writes one moment in two forms. The code here reads back only the seconds, from which the day
// change is judged; the text goes along in the stored record. The count starts at 0.
FreeVideosAdsData NewRecord(const platform::CalendarTime& localNow) {
  FreeVideosAdsData record;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", localNow.year, localNow.month, localNow.day,
                localNow.hour, localNow.minute, localNow.second);
  record.lastResetTime = text;
  record.lastResetTimeDouble = platform::SecondsSince2000(localNow);
  return record;
}

// Nothing stored is a normal first run and gives a new record without a warning. Text that cannot
// be parsed, or a negative count, is logged and replaced as a whole, so half-read fields are not
// kept. `fresh` tells the caller that the returned record is not stored yet.
FreeVideosAdsData ReadRecord(const std::string& stored, const platform::CalendarTime& localNow, bool& fresh) {
  fresh = false;
  FreeVideosAdsData record;
  if (!stored.empty() && platform::json::ReadEngine(stored, record).ok() && record.Count >= 0) return record;
  if (!stored.empty()) Log::Warning("FreeRubyVideoRewards: the day's record could not be read; a new day starts");
  fresh = true;
  return NewRecord(localNow);
}

std::string WriteRecord(const FreeVideosAdsData& record) { return platform::json::WriteEngine(record); }

// The count of gifts already paid is the index of the next one. With six gifts, count 0 gives the
// first, 5 the sixth, and 8 is clamped to 5 and gives the sixth again. The pointer leads into
// `ladder`, so it holds only while that vector is left unchanged.
const KeyValue* GiftFor(const std::vector<KeyValue>& ladder, int count) {
  if (ladder.empty()) return nullptr;
  const int last = static_cast<int>(ladder.size()) - 1;
  return &ladder[static_cast<std::size_t>(std::clamp(count, 0, last))];
}

// With a last view at 1000 and a cooldown of 1800, now = 2798 gives 1800 > 1800 and is refused,
// while 2799 gives 1801 and passes. The slack also makes the strict comparison pass when the
// panel's countdown reaches exactly 0, at 2800.
bool CanWatch(double now, double lastView, int coolDown, int count, int remainQuota) {
  return now + 2 - lastView > coolDown && count < kMaxVideosADay && remainQuota > 0;
}

// kBarFull is a double, so the division keeps its fraction: 10 videos give 10 / 19, about 0.53,
// and both 19 and 20 give 1.
double BarShare(int count) { return std::clamp(count, 0, static_cast<int>(kBarFull)) / kBarFull; }

}  // namespace relax

namespace {

const platform::ICalendarClock* Device(const platform::World& world) {
  const GlobalTimer* timer = GlobalTimer::Instance(world);
  return timer ? &timer->deviceClock() : nullptr;
}

// Gives 0 without a timer, which makes CheckShowRelaxCorner refuse its offer, as no 30 minutes can
// then have passed.
double UtcSeconds(const platform::World& world) {
  const platform::ICalendarClock* device = Device(world);
  return device ? platform::SecondsSince2000(device->UtcNow()) : 0.0;
}

platform::IPreferences* Preferences(platform::World& world) { return world.services().Get<platform::IPreferences>(); }

const char* GiftEmoji(const std::string& key) {
  if (key == "Gem") return "\xF0\x9F\x92\x8E";
  if (key == "Coin") return "\xF0\x9F\x92\xB0";
  if (key == "Energy") return "\xE2\x9A\xA1";
  return "\xF0\x9F\x8E\x81";
}

// A missing value or text that does not start with a number counts as 0. The clamp turns "-3" into
// 0 and holds large values at 1000000.
int Amount(const KeyValue& gift) {
  const std::string value = gift.Value.value_or("");
  return std::clamp(std::atoi(value.c_str()), 0, 1000000);
}

}  // namespace

// --- the corner --------------------------------------------------------------------------------

IAdsService* FreeRubyVideoRewards::ads() const { return world().parts().Get<IAdsService>(); }

// Data that is not loaded yet counts as locked.
bool FreeRubyVideoRewards::Unlocked() const {
  const DataController* data = DataController::Instance(world());
  return data && data->HasLoadedData() && data->IsDoneTask(kTaskToUnlock);
}

// The button is hidden first, because whether it may show is only known after StartRoutine's wait.
// A fresh record is saved at once, and a stored one from an earlier day is renewed before anything
// can read its count.
void FreeRubyVideoRewards::Start() {
  if (platform::Button* button = menuVideoRewardBtn.get()) button->gameObject().SetActive(false);
  const platform::ICalendarClock* device = Device(world());
  const platform::CalendarTime now = device ? device->LocalNow() : platform::CalendarTime{};
  platform::IPreferences* preferences = Preferences(world());
  bool fresh = false;
  freeVideosAdsData = relax::ReadRecord(preferences ? preferences->GetString(kPreference) : "", now, fresh);
  // lastResetTime_ is the calendar form of lastResetTimeDouble. The two must change together,
  // since RenewIfNewDay compares only this one.
  lastResetTime_ = ToolHelper::ConvertFromUnixTime(freeVideosAdsData.lastResetTimeDouble);
  if (fresh) SaveData();
  RenewIfNewDay();
  StartCoroutine(StartRoutine());
}

// Ticks reach the corner only after this wait; until then the renewal in Start is the only one.
platform::Routine FreeRubyVideoRewards::StartRoutine() {
  co_await platform::WaitForSeconds{kStartWait};
  CheckEnableButton();
  if (GlobalTimer* timer = GlobalTimer::Instance(world())) timer->SubcribeITimer(*this);
}

void FreeRubyVideoRewards::OnDestroy() {
  if (GlobalTimer* timer = GlobalTimer::Instance(world())) timer->UnSubcribeITimer(*this);
}

// Replaces the whole record, so the count goes back to 0 and the ladder starts at its first gift.
// Without a device clock the old record stays. If lastResetTime_ were not moved along, the next
// tick would find a new day again and wipe the count once more.
void FreeRubyVideoRewards::RenewIfNewDay() {
  const platform::ICalendarClock* device = Device(world());
  if (!device || !ToolHelper::IsPassNextDay(lastResetTime_, *device)) return;
  freeVideosAdsData = relax::NewRecord(device->LocalNow());
  lastResetTime_ = ToolHelper::ConvertFromUnixTime(freeVideosAdsData.lastResetTimeDouble);
  SaveData();
}

void FreeRubyVideoRewards::OnTick() { RenewIfNewDay(); }

// Without preferences the record lives in memory only. A failed save is logged and the record in
// memory stays as it is.
void FreeRubyVideoRewards::SaveData() {
  platform::IPreferences* preferences = Preferences(world());
  if (!preferences) return;
  preferences->SetString(kPreference, relax::WriteRecord(freeVideosAdsData));
  if (auto saved = preferences->Save(); !saved) Log::Error("FreeRubyVideoRewards: the day's record was not saved");
}

void FreeRubyVideoRewards::CheckEnableButton() {
  IAdsService* service = ads();
  const bool show = !Rewards.empty() && Unlocked() && service && service->GetRemainQuota(adsName) != 0;
  if (platform::Button* button = menuVideoRewardBtn.get()) button->gameObject().SetActive(show);
}

// The time of the offer is written only after every other test has passed, so a refused offer does
// not use up the interval. With a last offer at 10000, 11799 is too early and 11800 opens the
// panel.
bool FreeRubyVideoRewards::CheckShowRelaxCorner(bool shopAllows) {
  IAdsService* service = ads();
  if (Rewards.empty() || !Unlocked() || !service || service->GetRemainQuota(adsName) == 0) return false;
  if (!shopAllows) return false;
  platform::IPreferences* preferences = Preferences(world());
  if (!preferences) return false;
  // With no offer stored this reads 0, far enough back for the first offer to pass.
  const double last = std::atof(preferences->GetString(kLastShown, "0").c_str());
  const double now = UtcSeconds(world());
  if (now - last < kOfferInterval) return false;
  preferences->SetString(kLastShown, std::to_string(static_cast<long long>(now)));
  (void)preferences->Save();
  OnClickClaim();
  return true;
}

void FreeRubyVideoRewards::OnClickClaim() {
  if (Rewards.empty()) return;
  GameObject* parent = panelParent.get();
  if (!parent) parent = &gameObject();
  VideoAdsPanelController& panel = BuildVideoAdsPanel(*parent, Rewards);
  // The placement name and the owner must be set before SetUpdata, which already asks the service
  // for the quota and cooldown under that name.
  panel.adsName = adsName;
  panel.owner = *this;
  panel.SetUpdata(freeVideosAdsData);
}

void FreeRubyVideoRewards::OnEarnReward() { StartCoroutine(DelayedGift()); }

// The count before payment picks the gift, and only then is it raised: at count 0 the first gift
// is paid and the count becomes 1. There is no wait between the choice and the saves, so a second
// reward cannot slip in and take the same step.
platform::Routine FreeRubyVideoRewards::DelayedGift() {
  const KeyValue* gift = relax::GiftFor(Rewards, freeVideosAdsData.Count);
  if (!gift) co_return;
  const std::string key = gift->Key.value_or("");
  const int amount = Amount(*gift);
  UIMainController* hud = display.get();
  const GameObject& from = menuVideoRewardBtn ? menuVideoRewardBtn->gameObject() : gameObject();
  IGameAnalytics* analytics = CloudServiceController::Instance(world());
  if (hud) {
    // The three currencies are spawned with their amount and logged as earned. Any other key is
    // passed to SpawnReward by name alone, so its amount plays no part.
    if (key == "Gem") {
      hud->SpawnRewardGem(amount, from, false);
      if (analytics) LogEventEarnVirtualCurrency(*analytics, "gem", "gem_earn_ads", amount);
    } else if (key == "Coin") {
      hud->SpawnRewardCoin(amount, from, false);
      if (analytics) LogEventEarnVirtualCurrency(*analytics, "coin", "coin_earn_ads", amount);
    } else if (key == "Energy") {
      hud->SpawnRewardEnergy(amount, from, false);
      if (analytics) LogEventEarnVirtualCurrency(*analytics, "energy", "Energy_earn_ads", amount);
    } else if (auto spawned = hud->SpawnReward(key, from, false); !spawned) {
      Log::Error("FreeRubyVideoRewards: the gift " + key + " was not paid: " + spawned.message());
    }
  }
  // The gift and the step of the ladder are kept together at once, so a kill now pays neither twice.
  freeVideosAdsData.Count += 1;
  freeVideosAdsData.lastWatchTimeSpan = UtcSeconds(world());
  SaveData();
  if (DataController* data = DataController::Instance(world()); data && data->HasLoadedData()) {
    (void)data->SaveData(false);
  }
  Log::Info("FreeRubyVideoRewards: gift " + std::to_string(freeVideosAdsData.Count) + " paid, " + key + " " +
            std::to_string(amount));
  co_await platform::WaitForSeconds{kGiftWait};
  // This view may have been the last of the quota, so the menu button is judged again.
  CheckEnableButton();
}

// --- the panel ---------------------------------------------------------------------------------

IAdsService* VideoAdsPanelController::ads() const { return world().parts().Get<IAdsService>(); }

// Must be on the same scale as GetAdsTimeStamp, since the panel subtracts one from the other.
double VideoAdsPanelController::Now() const {
  const GlobalTimer* timer = GlobalTimer::Instance(world());
  return timer ? timer->GetUnixTimeStampNow() : 0.0;
}

// OnTick is called directly so that the texts are filled at once and not only at the timer's next
// tick.
void VideoAdsPanelController::SetUpdata(const FreeVideosAdsData& record) {
  freeVideosAdsData = record;
  ReSetUpData();
  OnTick();
}

// Works out afresh whether a video can be watched and redraws all that depends on it. The last
// view is the later of two sources: the preference stored under the placement's name and the
// service's own time stamp. Without a service the cooldown and the quota are both 0, and the zero
// quota keeps the watch button hidden.
void VideoAdsPanelController::ReSetUpData() {
  IAdsService* service = ads();
  tmeStamp = 0;
  if (platform::IPreferences* preferences = Preferences(world()); preferences && preferences->HasKey(adsName)) {
    tmeStamp = std::atof(preferences->GetString(adsName).c_str());
  }
  // The placement's last counted view: the wait between two videos holds.
  if (service) tmeStamp = std::max(tmeStamp, service->GetAdsTimeStamp(adsName));
  coolDown = service ? service->GetAdsSettingByName(adsName).adsCooldown : 0;
  const int remain = service ? service->GetRemainQuota(adsName) : 0;
  const bool can = relax::CanWatch(Now(), tmeStamp, coolDown, freeVideosAdsData.Count, remain);
  if (GameObject* claim = BtnClaim.get()) claim->SetActive(can);
  if (GameObject* wait = BtnWait.get()) wait->SetActive(!can);
  if (platform::Text* t = txtRemainQuota.get()) t->SetText(std::to_string(std::max(remain, 0)));
  if (GlobalTimer* timer = GlobalTimer::Instance(world())) timer->SubcribeITimer(*this);
  // Box i stands for video i + 1, so a count of 3 ticks the first three boxes and leaves numbers
  // on the rest.
  for (std::size_t i = 0; i < gameObjectsTick.size(); ++i) {
    const bool watched = static_cast<int>(i) < freeVideosAdsData.Count;
    if (GameObject* tick = gameObjectsTick[i].get()) tick->SetActive(watched);
    if (i < gameObjectsNumber.size()) {
      if (GameObject* number = gameObjectsNumber[i].get()) number->SetActive(!watched);
    }
  }
  if (platform::Image* bar = imgBar.get()) bar->SetFillAmount(relax::BarShare(freeVideosAdsData.Count));
}

void VideoAdsPanelController::OnTick() {
  if (const platform::ICalendarClock* device = Device(world())) {
    if (platform::Text* t = txtReset.get()) {
      t->SetText(GameText(world(), "videos_ads_Time_left") + " " +
                 ToolHelper::GetTextTime(ToolHelper::GetSecondsLeft(23, 59, 59, *device), false));
    }
  }
  const double now = Now();
  // While the wait runs only the countdown changes: a last view at 1000 with a cooldown of 1800
  // shows 800 seconds at 2000. With the day's videos used up the countdown is skipped, even if the
  // cooldown is still running.
  if (now - tmeStamp < coolDown && freeVideosAdsData.Count < relax::kMaxVideosADay) {
    if (platform::Text* t = txtAdsCoolDown.get()) t->SetText(ToolHelper::GetTextTime(tmeStamp + coolDown - now, true));
    return;
  }
  const GameObject* claim = BtnClaim.get();
  // Once the wait is over this swaps the buttons. If no video can be watched even then, the watch
  // button stays inactive, so the state is worked out again at each tick and the label below reads
  // "Tomorrow".
  if (!claim || !claim->activeSelf()) ReSetUpData();
  // Not the wait: the day's videos are used up.
  if (platform::Text* t = txtAdsCoolDown.get()) t->SetText(claim && claim->activeSelf() ? "" : "Tomorrow");
}

void VideoAdsPanelController::OnBtnWatchClick() {
  if (closing_) return;
  IAdsService* service = ads();
  const Bundlewick* bundles = Bundlewick::Instance(world());
  // Our own ad cards need no connection: a video ready to show is as good as one.
  const bool online = (bundles && bundles->hasInternet) || (service && service->CanShowAds(adsName, true, false));
  // A missing service ends in the same notice as a missing connection, and the panel stays open.
  if (!online || !service) {
    if (IGameNotice* notice = world().parts().Get<IGameNotice>())
      notice->ShowNotification(GameText(world(), "txt_need_internet"));
    return;
  }
  // The callbacks hold the corner and not the panel, because the panel closes below and may be
  // gone before the reward arrives. The corner is held weakly, as the scene can go too.
  const platform::WeakRef<FreeRubyVideoRewards> corner = owner;
  service->ShowVideoReward(
      adsName,
      [corner] {
        if (FreeRubyVideoRewards* c = corner.get()) c->OnEarnReward();
      },
      [corner] {
        if (FreeRubyVideoRewards* c = corner.get()) c->OnCloseAds();
      });
  if (platform::IPreferences* preferences = Preferences(world())) (void)preferences->Save();
  OnClickClosePanel();
}

// The flag is set first, so further clicks on close or watch do nothing while the panel closes.
// Leaving the timer here keeps ticks from redrawing a closing panel.
void VideoAdsPanelController::OnClickClosePanel() {
  if (closing_) return;
  closing_ = true;
  if (GlobalTimer* timer = GlobalTimer::Instance(world())) timer->UnSubcribeITimer(*this);
  ui::ClosePanel(gameObject(), ui::panel_close::kVideoAds);
}

// Covers a panel destroyed without going through OnClickClosePanel; after a normal close it
// unsubscribes a second time.
void VideoAdsPanelController::OnDestroy() {
  if (GlobalTimer* timer = GlobalTimer::Instance(world())) timer->UnSubcribeITimer(*this);
}

// --- building ----------------------------------------------------------------------------------

FreeRubyVideoRewards& BuildRelaxCorner(GameObject& canvas, UIMainController& display, GameObject* menuColumn) {
  GameObject& holder = canvas.CreateChild("FreeRubyVideoRewards");
  FreeRubyVideoRewards& corner = holder.AddComponent<FreeRubyVideoRewards>();
  corner.display = display;
  // The video panel is made under the canvas even when the button itself sits in the menu column.
  corner.panelParent = canvas;
  // Six gifts for up to twenty videos: the sixth to the twentieth each pay the last one, so a full
  // day comes to 150 coins, 30 energy and 155 gems.
  corner.Rewards = {{"Coin", "50"}, {"Energy", "10"}, {"Gem", "5"}, {"Coin", "100"}, {"Energy", "20"}, {"Gem", "10"}};
  GameObject& parent = menuColumn ? *menuColumn : canvas;
  // Above the house button: the shop and its starter offer sit below it.
  const theme::Vec2 at = menuColumn ? theme::Vec2{0.0, 480.0} : theme::Vec2{440.0, -220.0};
  platform::Button& button =
      theme::MakeButton(parent, "menuVideoRewardBtn", at, {150.0, 150.0}, "", theme::ButtonStyle::Secondary);
  GameObject& disc = theme::Stretch(button.gameObject(), "Disc", 6.0);
  theme::Fill(disc, theme::colors::kPrimary, 69.0).SetRaycastTarget(false);
  auto& icon = theme::Place(button.gameObject(), "Icon", {0.0, 8.0}, {96.0, 96.0}).AddComponent<platform::Image>();
  icon.SetEmoji("\xF0\x9F\x8E\xAC");  // clapper board
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);
  GameObject& caption = theme::Place(button.gameObject(), "Caption", {0.0, -70.0}, {190.0, 48.0});
  theme::Fill(caption, theme::colors::kToast, 24.0).SetRaycastTarget(false);
  theme::AddText(caption, "Relax", theme::TextStyle::Caption).SetColor(theme::colors::kInkOnColor);
  button.onClick.Add(corner, [&corner] { corner.OnClickClaim(); });
  // Hidden until CheckEnableButton finds a ladder, the unlocking task done and views left.
  button.gameObject().SetActive(false);
  corner.menuVideoRewardBtn = button;
  return corner;
}

// The ladder is read only while the boxes are built and is not kept. The caller must still set the
// placement name and the owner and then call SetUpdata, which fills the empty texts and starts the
// ticks.
VideoAdsPanelController& BuildVideoAdsPanel(GameObject& parent, const std::vector<KeyValue>& ladder) {
  theme::PanelFrame frame = theme::BuildPanelFrame(
      parent, "VideoAdsPanel",
      {.title = "Relax corner", .cardSize = {960.0, 1320.0}, .closeButton = true, .sortingOrder = 30});
  GameObject& root = *frame.root;
  root.AddComponent<ui::AppearOnStart>();
  theme::AddPanelAnimator(root);
  VideoAdsPanelController& panel = root.AddComponent<VideoAdsPanelController>();
  if (frame.close) {
    frame.close->gameObject().SetName("btnCloseRelax");
    frame.close->onClick.Add(panel, [&panel] { panel.OnClickClosePanel(); });
  }
  GameObject& content = *frame.content;

  GameObject& reset = theme::Place(content, "txtReset", {0.0, 470.0}, {820.0, 60.0});
  panel.txtReset = theme::AddText(reset, "", theme::TextStyle::Body);

  // Twenty boxes, five a row: the gift of each video of the day, ticked once watched.
  constexpr double kBox = 150.0, kGap = 16.0;
  for (int i = 0; i < relax::kBoxes; ++i) {
    const int row = i / 5, column = i % 5;
    // Column 2 is the centre and boxes are 166 apart, so column 0 sits at -332 and column 4 at
    // 332. The fourth row is at 330 - 3 * 166 = -168, which leaves room for the bar below.
    const theme::Vec2 at{(column - 2) * (kBox + kGap), 330.0 - row * (kBox + kGap)};
    GameObject& box = theme::Place(content, "Box" + std::to_string(i + 1), at, {kBox, kBox});
    theme::Fill(box, theme::colors::kPaperDeep, theme::radii::kSmall).SetRaycastTarget(false);
    // The same rule that picks the gift to pay, so a box shows what its video will give, the
    // repeated last gift included.
    const KeyValue* gift = relax::GiftFor(ladder, i);
    const std::string key = gift ? gift->Key.value_or("") : "";
    auto& icon = theme::Place(box, "Gift", {0.0, 16.0}, {80.0, 80.0}).AddComponent<platform::Image>();
    icon.SetEmoji(GiftEmoji(key));
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    GameObject& amount = theme::Place(box, "Amount", {0.0, -48.0}, {140.0, 40.0});
    // Other gifts get no number, as DelayedGift pays them without an amount.
    theme::AddText(amount,
                   gift && (key == "Gem" || key == "Coin" || key == "Energy") ? "x" + gift->Value.value_or("") : "",
                   theme::TextStyle::Caption);
    GameObject& number = theme::Place(box, "Number", {-52.0, 52.0}, {44.0, 44.0});
    theme::Fill(number, theme::colors::kSecondary, 22.0).SetRaycastTarget(false);
    theme::AddText(number, std::to_string(i + 1), theme::TextStyle::Caption).SetColor(theme::colors::kInkOnColor);
    GameObject& tick = theme::Stretch(box, "Tick");
    theme::Fill(tick, theme::colors::kPrimary.WithAlpha(0.85f), theme::radii::kSmall).SetRaycastTarget(false);
    theme::AddText(tick, "\xE2\x9C\x93", theme::TextStyle::Title).SetColor(theme::colors::kInkOnColor);
    tick.SetActive(false);
    // Both lists grow by one for each box, so an index means the same box in each; ReSetUpData
    // relies on that to swap number and tick.
    panel.gameObjectsTick.emplace_back(tick);
    panel.gameObjectsNumber.emplace_back(number);
  }

  GameObject& track = theme::Place(content, "BarTrack", {0.0, -330.0}, {800.0, 36.0});
  theme::Fill(track, theme::colors::kPaperDeep, 18.0).SetRaycastTarget(false);
  GameObject& fill = theme::Stretch(track, "imgBar", 4.0);
  platform::Image& bar = theme::Fill(fill, theme::colors::kSecondary, 14.0);
  bar.SetRaycastTarget(false);
  bar.SetType(platform::ImageType::Filled);
  bar.SetFillMethod(platform::FillMethod::Horizontal);
  bar.SetFillAmount(0.0);
  panel.imgBar = bar;

  GameObject& quotaRow = theme::Place(content, "Quota", {0.0, -400.0}, {800.0, 56.0});
  theme::AddText(quotaRow, "Videos left today:", theme::TextStyle::Body, platform::TextAnchor::MiddleLeft);
  GameObject& quota = theme::Place(quotaRow, "txtRemainQuota", {300.0, 0.0}, {120.0, 56.0});
  panel.txtRemainQuota = theme::AddText(quota, "", theme::TextStyle::Heading);

  platform::Button& claim = theme::MakeButton(
      content, "BtnClaim", {0.0, -500.0}, {420.0, theme::metrics::kButtonHeight}, "Watch", theme::ButtonStyle::Primary);
  claim.onClick.Add(panel, [&panel] { panel.OnBtnWatchClick(); });
  panel.BtnClaim = claim.gameObject();
  // Takes the same place and size as the watch button and has no click handler; ReSetUpData shows
  // exactly one of the two.
  GameObject& wait = theme::Place(content, "BtnWait", {0.0, -500.0}, {420.0, theme::metrics::kButtonHeight});
  theme::Fill(wait, theme::colors::kInkSoft, theme::metrics::kButtonHeight / 2.0).SetRaycastTarget(false);
  panel.txtAdsCoolDown = theme::AddText(wait, "", theme::TextStyle::Button);
  wait.SetActive(false);
  panel.BtnWait = wait;
  return panel;
}

}  // namespace lumidell::shell
