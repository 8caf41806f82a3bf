/*
 * Runs the season's part of the home screen: a polling countdown that decides which buttons show,
 * and a tap handler that leads to the intro pop-up or straight into the season scene. Both ways
 * in, the intro's Play and a later tap, meet in EnterSeasonScene, which does the checks, clears
 * the clock's timers and loads with a save. Season state is fetched from the event manager at each
 * use instead of being kept here, and the stored played preference links the first visit to later
 * ones.
 */
#include "events/home/home_season.h"

#include <cstdint>
#include <string>

#include "core/app/scene_controller.h"
#include "core/data/data_controller.h"
#include "core/time/global_timer.h"
#include "core/ui/panel_protocol.h"
#include "core/ui/theme.h"
#include "events/event_data/event_data_manager.h"
#include "events/event_data/game_season_event_data_controller.h"
#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/home/ui_controller.h"
#include "shell/shop/shop_window.h"

namespace lumidell::events {

using platform::GameObject;
namespace colors = theme::colors;

namespace {

// Higher than the 24 of the limited-time event's panel layer, so the intro lies over that panel.
constexpr int kIntroSortingOrder = 26;
constexpr const char* kSeasonScene = "GamePlaySeasonEvent100";

// Builds both views into one frame and hands them to the controller, whose Start then picks the
// visible one. The countdown text starts empty and is filled only by CountDownBP.
HalloweenPanelController& BuildIntro(GameObject& layer) {
  theme::PanelFrame frame =
      theme::BuildPanelFrame(layer, "HalloweenPanel", {.title = "Harvest Season", .cardSize = {880.0, 1000.0}});
  GameObject& root = *frame.root;
  GameObject& content = *frame.content;
  auto& intro = root.AddComponent<HalloweenPanelController>();
  intro.animator = theme::AddPanelAnimator(root);
  root.AddComponent<ui::AppearOnStart>();
  frame.close->onClick.Add(intro, [&intro] { intro.OnHide(); });

  // The start view: the season's picture, what it offers, and the way in.
  GameObject& start = theme::Stretch(content, "goStart");
  intro.goStart = start;
  GameObject& disc = theme::Place(start, "Picture", {0.0, 230.0}, {300.0, 300.0});
  theme::Fill(disc, colors::kSecondary, 150.0).SetRaycastTarget(false);
  auto& picture = theme::Stretch(disc, "Icon", 40.0).AddComponent<platform::Image>();
  picture.SetEmoji("\xF0\x9F\x8E\x83");
  picture.SetPreserveAspect(true);
  picture.SetRaycastTarget(false);
  GameObject& about = theme::Place(start, "txtDes", {0.0, -40.0}, {720.0, 200.0});
  theme::AddText(about,
                 "Merge the harvest on a board of its own. Every task fills your season pass: claim its rewards before "
                 "the season ends!",
                 theme::TextStyle::Body)
      .SetRaycastTarget(false);
  platform::Button& play = theme::MakeButton(start, "BtnPlay", {0.0, -280.0}, {420.0, 130.0}, "Play");
  play.onClick.Add(intro, [&intro] { intro.OnClickPlayBtn(); });

  // The prepare view: the time until the season starts.
  GameObject& prepare = theme::Stretch(content, "goPrepare");
  intro.goPrepare = prepare;
  GameObject& count = theme::Place(prepare, "txtCountDown", {0.0, 0.0}, {600.0, 120.0});
  intro.txtCountDown = theme::AddText(count, "", theme::TextStyle::Title);
  return intro;
}

}  // namespace

GameSeasonEventDataController* SeasonEvent(const platform::World& world) {
  EventDataManager* manager = EventDataManager::Instance(world);
  return manager ? &manager->SeasonEvent() : nullptr;
}

void EnterSeasonScene(platform::World& world) {
  EventDataManager* manager = EventDataManager::Instance(world);
  if (!manager) return;
  // Checked before the manager is asked, because that call can change the current event and create
  // a record. With an unregistered scene, nothing has been altered when this returns.
  if (!world.scenes().IsRegistered(kSeasonScene)) {
    platform::Log::Error(std::string("There is no scene ") + kSeasonScene + " to enter; the home screen stays");
    return;
  }
  if (manager->OnBtnPlaySeasonEventClick() != SeasonButtonAction::EnterSeasonScene) return;
  GlobalTimer* clock = GlobalTimer::Instance(world);
  // A missing clock skips only the timer step; the scene is still loaded.
  if (clock) {
    clock->ClearTimers();
    // The limited-time event's countdown stays on the clock.
    clock->SubcribeITimer(manager->GameEvent());
  }
  // Saved first, so a season record made by this entry is never lost.
  if (SceneController* scenes = SceneController::Instance(world)) scenes->LoadScene(kSeasonScene, true);
}

// --- the intro pop-up ------------------------------------------------------------------------------

void HalloweenPanelController::Start() {
  SetActive(goPrepare, false);
  SetActive(goStart, true);
}

void HalloweenPanelController::OnClickPlayBtn() {
  // The first tap alone counts, so a quick double tap cannot start the entry twice.
  if (played_) return;
  played_ = true;
  platform::World& w = world();
  if (auto* preferences = w.services().Get<platform::IPreferences>()) {
    // Stored before the entry is tried, so the intro counts as played even if EnterSeasonScene
    // then returns early.
    preferences->SetInt(GameSeasonEventDataController::kPlayedPreference, 1);
    (void)preferences->Save();
  }
  EnterSeasonScene(w);
}

void HalloweenPanelController::OnHide() { ui::ClosePanel(gameObject(), ui::panel_close::kSeasonEventPopup); }

platform::Routine HalloweenPanelController::CountDownBP() {
  while (true) {
    const GameSeasonEventDataController* season = SeasonEvent(world());
    const SeasonEventConfig* row = season ? season->CurrentSeason() : nullptr;
    // The season row is read anew on each pass. A start at 10000 with the time at 6400 gives 3600
    // seconds to format; without a season or a row the text is made from 0.
    SetText(txtCountDown, SeasonCountdownText(row ? row->TimeStampUTCStart - season->NowUtc() : 0));
    co_await platform::WaitForSeconds{kCountdownEvery};
  }
}

// --- the season button -----------------------------------------------------------------------------

void HomeSeasonButton::Start() { CountDownEndSSEvent(); }

void HomeSeasonButton::CountDownEndSSEvent() {
  // The old loop is stopped before a new one starts, otherwise two loops would write the same
  // buttons and texts.
  StopCoroutine(countdown_);
  countdown_ = StartCoroutine(CountDownSSEvent());
}

// At most one of the season button and its locked twin is on: running and unlocked shows the
// first, running and locked the second, and not running hides both along with the sale button.
void HomeSeasonButton::ShowButtons(bool unlocked, bool running) {
  shell::UIController* home = display.get();
  if (!home) return;
  SetActive(home->goBtnEventSS, running && unlocked);
  SetActive(home->goBtnEventSSDisable, running && !unlocked);
  // The sale button only once the shop is open, as the shop has it.
  const shell::ShopController* shop = home->shopController.get();
  SetActive(home->goSSESaleBtn, running && unlocked && shop && shop->canShowShop);
}

// Polls until the season is over or something it needs is gone. In the second case it ends without
// touching the buttons. Once ended it does not resume by itself; CountDownEndSSEvent has to start
// it again.
platform::Routine HomeSeasonButton::CountDownSSEvent() {
  while (true) {
    shell::UIController* home = display.get();
    const DataController* data = DataController::Instance(world());
    const GameSeasonEventDataController* season = SeasonEvent(world());
    if (!home || !data || !season) co_return;
    // A season that is not open counts as 0 seconds left, so it is handled just like one that has
    // ended.
    const std::int64_t left = season->SeasonOpen() ? season->SecondsToEnd() : 0;
    const bool unlocked = data->IsDoneTask(GameSeasonEventDataController::kUnlockTask);
    // Must come before the exit below, as this call is what hides the buttons at the end. With 5
    // seconds left they stay on, and the next pass, 30 seconds later, finds -25 and hides them.
    ShowButtons(unlocked, left > 0);
    if (left <= 0) co_return;
    const std::string text = SeasonCountdownText(left);
    SetText(home->txtCountDownEndSSEvent, text);
    SetText(home->txtCountDownSaleEvent, text);
    co_await platform::WaitForSeconds{kCountdownEvery};
  }
}

void HomeSeasonButton::OnBtnPlayHalloween() {
  platform::World& w = world();
  const DataController* data = DataController::Instance(w);
  shell::UIController* home = display.get();
  if (!data || !home) return;
  const auto* preferences = w.services().Get<platform::IPreferences>();
  // Without stored preferences this reads 0, the same as a player who has not yet pressed Play in
  // the intro.
  const int played = preferences ? preferences->GetInt(GameSeasonEventDataController::kPlayedPreference, 0) : 0;
  switch (GameSeasonEventDataController::SeasonButton(data->IsDoneTask(GameSeasonEventDataController::kUnlockTask),
                                                      played)) {
    case SeasonButtonAction::ShowUnlockInfo: home->OnBtnPlayHalloweenDisable(); return;
    case SeasonButtonAction::ShowIntro:
      // While intro_ still points to a pop-up no second one is built, so repeated taps do not
      // stack panels.
      if (GameObject* layer = popupLayer.get(); layer && !intro_) intro_ = BuildIntro(*layer);
      return;
    case SeasonButtonAction::EnterSeasonScene:
    // NoSeason takes the same path: EnterSeasonScene asks the manager itself and returns unless
    // the answer is EnterSeasonScene.
    case SeasonButtonAction::NoSeason: EnterSeasonScene(w); return;
  }
}

// Only the layer and the button component are made here; the intro is built on that layer when a
// tap first calls for it.
HomeSeasonButton& PlaceHomeSeason(platform::World& world, shell::UIController& display) {
  GameObject& layer = platform::CreateCanvasRoot(world, "SeasonPanel", kIntroSortingOrder);
  auto& button = layer.AddComponent<HomeSeasonButton>();
  button.display = display;
  button.popupLayer = layer;
  // The season controller's toast when the server time cannot be had, while this screen lives.
  if (GameSeasonEventDataController* season = SeasonEvent(world)) {
    // The callback is held outside this screen, so it captures the display weakly and does nothing
    // once the display is gone.
    season->SetServerTimeToast([home = platform::WeakRef<shell::UIController>(display)](const std::string& text) {
      if (shell::UIController* d = home.get()) d->ShowInGameNotification(text);
    });
  }
  if (GameObject* go = display.goBtnEventSS.get()) {
    if (auto* press = go->GetComponent<platform::Button>()) {
      press->onClick.Add(button, [&button] { button.OnBtnPlayHalloween(); });
    }
  }
  return button;
}

}  // namespace lumidell::events
