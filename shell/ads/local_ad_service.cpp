/*
 * Plays the part of an ad network by drawing its own card and raising the events a network would
 * raise. A load is a delayed call on the holder object that Init creates, and its end sets a ready
 * flag. A show spends that flag, builds the card and fires the opened events. The card then runs
 * by itself and calls back into the service when its time is up and again when it is closed. Init
 * has to come before LoadInterstitial, because a delayed call needs the holder. The last part
 * writes down attribution events and is independent of the cards.
 */
#include "shell/ads/local_ad_service.h"

#include <cmath>

#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/engine/world.h"
#include "platform/json/writer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::Color;
using platform::GameObject;
using platform::Log;

namespace {

constexpr int kCardSortingOrder = 900;  // above every panel and the toast
constexpr Color kNight = Color::FromRgb(0x2F2A4A);
constexpr Color kDusk = Color::FromRgb(0x4B3F72);
constexpr Color kLamp = Color::FromRgb(0xFFD77A);
constexpr Color kGlow = Color::FromRgb(0x6E5CA3);

}  // namespace

// --- the service -----------------------------------------------------------------------------

LocalAdService::LocalAdService(platform::World& world, LocalAdSettings settings)
    : world_(world), settings_(std::move(settings)) {
  // The settings keep the configured numbers; these counters are used up, one for each load that
  // is made to fail.
  rewardedFailuresLeft_ = settings_.failRewardedLoads;
  interstitialFailuresLeft_ = settings_.failInterstitialLoads;
}

LocalAdService::~LocalAdService() {
  // Detach comes before Destroy so that the card holds no pointer to a service that is going away.
  if (AdCard* card = card_.get()) {
    card->Detach();
    world_.Destroy(card->gameObject());
  }
  // The delayed loads capture this and hang on the holder, so the holder must not outlive the
  // service.
  if (GameObject* holder = holder_.get()) world_.Destroy(*holder);
}

void LocalAdService::Init(const std::string& appKey) {
  appKey_ = appKey;
  // A repeated Init changes the key but keeps the holder, and with it a load that is already
  // waiting.
  if (!holder_) {
    GameObject& holder = world_.CreateGameObject("LocalAdService");
    world_.DontDestroyOnLoad(holder);
    holder_ = holder;
  }
  LoadRewarded();
}

void LocalAdService::ValidateIntegration() {
  Log::Info(std::string("LocalAdService: ready to show our own ad cards") + (appKey_.empty() ? " (no key)" : ""));
}

void LocalAdService::Later(std::function<void()> call) {
  if (GameObject* holder = holder_.get()) world_.Invoke(*holder, settings_.loadSeconds, std::move(call), true);
}

void LocalAdService::LoadRewarded() {
  // One load at a time: a request made while a video is ready or on its way is ignored, so callers
  // need not check first.
  if (rewardedReady_ || rewardedLoading_) return;
  rewardedLoading_ = true;
  Later([this] {
    rewardedLoading_ = false;
    if (rewardedFailuresLeft_ > 0) {
      --rewardedFailuresLeft_;
      if (events_.rewardedAvailabilityChanged) events_.rewardedAvailabilityChanged(false);
      // The loading flag was cleared above, so this call passes its own guard. With 2 failures and
      // 0.5 s a load, listeners hear false at 0.5 s and 1.0 s, then true at 1.5 s.
      LoadRewarded();
      return;
    }
    rewardedReady_ = true;
    if (events_.rewardedAvailabilityChanged) events_.rewardedAvailabilityChanged(true);
  });
}

void LocalAdService::LoadInterstitial() {
  if (interstitialReady_ || interstitialLoading_) return;
  interstitialLoading_ = true;
  Later([this] {
    interstitialLoading_ = false;
    if (interstitialFailuresLeft_ > 0) {
      --interstitialFailuresLeft_;
      if (events_.interstitialLoadFailed) events_.interstitialLoadFailed("no fill");
      // Nothing tries again from here; the next attempt needs another LoadInterstitial call.
      return;
    }
    interstitialReady_ = true;
    Fire(events_.interstitialReady);
  });
}

// Both kinds of ad share card_, so an open card of either kind makes both availability checks
// answer no.
bool LocalAdService::Showing() const { return static_cast<bool>(card_); }
AdCard* LocalAdService::Card() const { return card_.get(); }

namespace {

AdCard& BuildCard(platform::World& world, LocalAdService& service, bool rewarded, double seconds) {
  GameObject& root = platform::CreateCanvasRoot(world, "AdCard", kCardSortingOrder);
  // A scene change during the ad must not take the card with it, or its closed event would not be
  // fired.
  world.DontDestroyOnLoad(root);
  AdCard& card = root.AddComponent<AdCard>(service, rewarded, seconds);
  // The whole window: the ad takes every tap while it is shown.
  theme::Fill(theme::Stretch(root, "Backdrop"), kNight);
  GameObject& sky = theme::Place(root, "Sky", {0.0, 260.0}, {1080.0, 1100.0});
  // The decoration takes no taps, so they land on the backdrop behind it and go no further.
  theme::Fill(sky, kDusk, 0.0).SetRaycastTarget(false);
  GameObject& glow = theme::Place(root, "Glow", {0.0, 300.0}, {760.0, 760.0});
  theme::Fill(glow, kGlow, 380.0).SetRaycastTarget(false);
  GameObject& picture = theme::Place(root, "Picture", {0.0, 300.0}, {520.0, 520.0});
  auto& art = picture.AddComponent<platform::Image>();
  art.SetEmoji("\xF0\x9F\x9B\x8B");  // a couch and lamp
  art.SetPreserveAspect(true);
  art.SetRaycastTarget(false);
  GameObject& title = theme::Place(root, "Title", {0.0, -340.0}, {960.0, 120.0});
  auto& titleText = theme::AddText(title, "Cosy rooms, one merge at a time", theme::TextStyle::Title);
  titleText.SetColor(theme::colors::kInkOnColor);
  GameObject& line = theme::Place(root, "Line", {0.0, -460.0}, {960.0, 90.0});
  auto& lineText = theme::AddText(line, rewarded ? "Watch to the end for your reward" : "A word from our house",
                                  theme::TextStyle::Body);
  lineText.SetColor(kLamp);
  GameObject& tag = theme::Place(root, "AdTag", {-440.0, 880.0}, {140.0, 70.0});
  theme::Fill(tag, kLamp, 20.0).SetRaycastTarget(false);
  theme::AddText(tag, "Ad", theme::TextStyle::Button).SetColor(kNight);
  GameObject& clock = theme::Place(root, "Countdown", {420.0, 860.0}, {150.0, 150.0});
  theme::Fill(clock, theme::colors::kInkOnColor, 75.0).SetRaycastTarget(false);
  platform::Text& count = theme::AddText(clock, "", theme::TextStyle::Title);
  count.SetColor(kNight);
  card.txtCountdown = count;
  card.goCountdown = clock;
  platform::Button& close = theme::MakeButton(root, "btnCloseAd", {0.0, -700.0}, {420.0, theme::metrics::kButtonHeight},
                                              "Close", theme::ButtonStyle::Secondary);
  close.onClick.Add(card, [&card] { card.OnBtnCloseClick(); });
  // Hidden until Update sees the countdown end and switches it on through card.btnClose.
  close.gameObject().SetActive(false);
  card.btnClose = close.gameObject();
  return card;
}

}  // namespace

void LocalAdService::ShowRewardedVideo() {
  if (!IsRewardedVideoAvailable()) {
    if (events_.rewardedShowFailed) events_.rewardedShowFailed("no video ready");
    return;
  }
  // Spent before the events fire, so a handler that asks at once is told no. The next load starts
  // only when this card closes.
  rewardedReady_ = false;
  card_ = BuildCard(world_, *this, true, settings_.rewardedSeconds);
  Log::Info("LocalAdService: rewarded card shown");
  Fire(events_.rewardedOpened);
  Fire(events_.rewardedStarted);
}

void LocalAdService::ShowInterstitial() {
  if (!IsInterstitialReady()) {
    if (events_.interstitialShowFailed) events_.interstitialShowFailed("no interstitial ready");
    return;
  }
  // Cleared before the events too, so a handler of the show events can already ask for the next
  // interstitial.
  interstitialReady_ = false;
  card_ = BuildCard(world_, *this, false, settings_.interstitialSeconds);
  Log::Info("LocalAdService: interstitial card shown");
  Fire(events_.interstitialOpened);
  Fire(events_.interstitialShowSucceeded);
}

void LocalAdService::OnCardEnded(bool rewarded) {
  if (!rewarded) return;
  // Both events go out while the card is still open; the closed event follows only after the
  // player's click.
  Fire(events_.rewardedEnded);
  Fire(events_.rewardedRewarded);
}

void LocalAdService::OnCardClosed(bool rewarded) {
  if (rewarded) {
    Fire(events_.rewardedClosed);
    LoadRewarded();
  } else {
    Fire(events_.interstitialClosed);
  }
}

// --- the card --------------------------------------------------------------------------------

void AdCard::Update() {
  if (closed_) return;
  // Unscaled time keeps the countdown running when the game's own time is stopped.
  elapsed_ += world().time().unscaledDeltaTime();
  const double left = seconds_ - elapsed_;
  if (platform::Text* t = txtCountdown.get())
    t->SetText(left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "");
  // Rounding up above means 4.2 s left reads "5" and 0.3 s reads "1", so "0" is not shown. The
  // ended_ flag keeps the steps below to a single run, although Update goes on until the card is
  // closed.
  if (ended_ || left > 0) return;
  ended_ = true;
  if (platform::GameObject* b = btnClose.get()) b->SetActive(true);
  if (platform::GameObject* c = goCountdown.get()) c->SetActive(false);
  if (service_) service_->OnCardEnded(rewarded_);
}

void AdCard::OnBtnCloseClick() {
  // The hidden button is not the only guard: a direct call before the end does nothing, and
  // neither does a second click.
  if (closed_ || !ended_) return;
  closed_ = true;
  Log::Info("LocalAdService: card closed");
  LocalAdService* service = service_;
  service_ = nullptr;
  world().Destroy(gameObject());
  if (service) {
    // Cleared before the report, so a closed handler finds Showing() false and may open another ad
    // straight away.
    service->card_ = nullptr;
    service->OnCardClosed(rewarded_);
  }
}

// --- attribution -----------------------------------------------------------------------------

void LocalAttributionRecorder::SendEvent(const std::string& name,
                                         const std::map<std::string, std::string>& parameters) {
  events_.push_back(Event{name, parameters});
  // Without a folder the events are kept in memory only.
  if (folder_.empty()) return;
  std::string line = "{\"event\":";
  platform::json::WriteValue(line, std::string_view(name));
  // The map is sorted, so parameters follow the event name in key order, as in
  // {"event":"x","a":"1","b":"2"}.
  for (const auto& [key, value] : parameters) {
    line += ",";
    platform::json::WriteValue(line, std::string_view(key));
    line += ":";
    platform::json::WriteValue(line, std::string_view(value));
  }
  line += "}\n";
  (void)platform::AppendToFile(folder_ / "attribution.log", line, 1 << 20);
}

}  // namespace lumidell::shell
