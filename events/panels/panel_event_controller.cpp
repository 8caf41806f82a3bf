/*
 * Drives the limited-time event's panel from the event's state. OnShow resets what belongs to one
 * showing and calls SetUpData, which picks the view and puts the panel on the game clock for the
 * cool-down alone. While it is there, OnTick refreshes time and price and goes back to SetUpData
 * when the wait ends. The select view leads through the confirm pop-up to a new run and its scene;
 * the reward view ends in a claim or an Ok, which share the `acted_` guard.
 */
#include "events/panels/panel_event_controller.h"

#include "core/ui/panel_protocol.h"
#include "decoration/panel_parts.h"
#include "events/event_data/event_data_manager.h"
#include "events/panels/event_panel_parts.h"
#include "events/tutorial/tutorial_controller.h"
#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shell/home/ui_controller.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;

namespace {

// "{0}" in `format` replaced by `argument`.
std::string Format(std::string format, const std::string& argument) {
  // Only the first "{0}" is replaced: "Start {0}?" with "Fair" gives "Start Fair?". A format
  // without the marker comes back unchanged.
  if (const std::size_t at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, argument);
  return format;
}

}  // namespace

GameEventDataController* PanelEventController::Event() const {
  // Asks for the limited-time event itself, not the manager's current event, which
  // OnBtnConfirmYesClick sets only when a run is about to start.
  EventDataManager* manager = EventDataManager::Instance(world());
  return manager ? &manager->GameEvent() : nullptr;
}

void PanelEventController::Subscribe(bool on) { event_panels::Subscribe(world(), *this, on); }

void PanelEventController::OnShow() {
  // A claim in an earlier showing left the guard set and the button not interactable. Both are
  // undone here, or the next reward could not be claimed.
  acted_ = false;
  if (GameObject* button = BtnClaim.get()) {
    if (auto* press = button->GetComponentInChildren<platform::Button>(true)) press->SetInteractable(true);
  }
  // A confirm pop-up left open from an earlier showing must not reappear with the panel.
  if (platform::Animator* confirm = animatorConfirm.get()) confirm->gameObject().SetActive(false);
  gameObject().SetActive(true);
  ui::PlayAppear(gameObject());
  SetUpData();
  // The main tutorial's event intro goes on here, once the panel is in.
  if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) {
    // The call comes after a delay, by which time the panel may be gone, so the lambda holds a
    // weak reference and looks the panel up again.
    const platform::WeakRef<PanelEventController> self(*this);
    tweens->DelayedCall(kTutorialDelay, [self] {
      PanelEventController* panel = self.get();
      if (!panel) return;
      if (events::TutorialController* tutorial = events::TutorialController::Instance(panel->world())) {
        tutorial->ShowTutEvent2();
      }
    });
  }
}

void PanelEventController::SetUpData() {
  GameEventDataController* event = Event();
  if (!event) return;
  const LimitedEventState state = event->State();
  switch (state) {
    case LimitedEventState::Cooldown:
      SetActive(SelectEvent, false);
      SetActive(EventReward, false);
      SetActive(EventCooldown, true);
      // Ticks are needed only in this view. The direct OnTick call fills in the time and price at
      // once instead of leaving the old text until the clock's next tick.
      Subscribe(true);
      OnTick();
      break;
    case LimitedEventState::Ready:
      SetActive(EventCooldown, false);
      SetActive(EventReward, false);
      SetActive(SelectEvent, true);
      Subscribe(false);
      SetText(txtEventName, deco_panels::Translate(world(), "txt_ev1_title"));
      SetText(txtEventDes, deco_panels::Translate(world(), "txt_ev1_des"));
      break;
    case LimitedEventState::Over: {
      SetActive(EventCooldown, false);
      SetActive(SelectEvent, false);
      SetActive(EventReward, true);
      Subscribe(false);
      (void)event->OnBtnPlayEventClick();  // binds the run that is over
      break;
    }
    case LimitedEventState::Running:
      SetActive(EventCooldown, false);
      Subscribe(false);
      return;
  }
  if (state != LimitedEventState::Over) return;
  // Read after the Over case has bound the finished run. Without a record the level counts as 1,
  // which leads to the Ok button.
  const GameDataEvent* record = event->Record();
  const int level = record ? record->Level : 1;
  SetText(txtLevelEvent, std::to_string(level));
  GameObject* contain = RewardContain.get();
  // Cells of an earlier showing go before the level is looked at, so the level 1 view has an empty
  // row too.
  if (contain) deco_panels::ClearChildren(*contain);
  // Reset first, so that when the event has no reward row the panel shows no rewards instead of
  // the previous ones.
  RewardData = PlayerLevelData{};
  if (level <= 1) {
    SetActive(BtnClaim, false);
    SetActive(goNoReward, true);
    SetActive(BtnOk, true);
    return;
  }
  SetActive(BtnOk, false);
  SetActive(BtnClaim, true);
  SetActive(goNoReward, false);
  (void)event->LoadDataDefault();
  if (const PlayerLevelData* row = event->RewardData()) RewardData = *row;
  if (!contain) return;
  for (const KeyValue& reward : RewardData.Rewards) {
    // Cells are added in the order of the rewards; OnBtnClaimClick later finds the cell for a
    // reward by its index. A value of "5" is labelled "x5".
    event_panels::AddRewardCell(world(), pfReward, *contain, reward.Key.value_or(""), "x" + reward.Value.value_or(""),
                                false);
  }
  deco_panels::LayOutRow(*contain, 20.0);
}

void PanelEventController::OnTick() {
  GameEventDataController* event = Event();
  if (!event) return;
  const LimitedEventState state = event->State();
  if (state == LimitedEventState::Running || state == LimitedEventState::Over) return;
  const double remaining = event->CooldownRemaining();
  if (remaining <= 0) {
    // The wait is over. SetUpData reads the state afresh, and any state other than Cooldown takes
    // the panel off the clock.
    SetUpData();
    return;
  }
  SetText(txtEventCoolDown, event_panels::TimeText(remaining));
  // Worked out from the same remaining time as the text above, so the clock and the price always
  // belong together.
  GemSkipCost = GameEventDataController::SkipPrice(remaining);
  SetText(txtGemSkipCost, std::to_string(GemSkipCost));
}

void PanelEventController::OnBtnGoCLick(int EventID) {
  CurrentSelectEventID = EventID;
  platform::Animator* confirm = animatorConfirm.get();
  if (!confirm) return;
  confirm->gameObject().SetActive(true);
  ui::PlayAppear(confirm->gameObject());
  // The id is part of the text key: event 1 gives "txt_ev1_name". The translated name then fills
  // the "{0}" of the confirm text.
  const std::string name = deco_panels::Translate(world(), "txt_ev" + std::to_string(EventID) + "_name");
  SetText(txtPanelConfirmDes, Format(deco_panels::Translate(world(), "txt_start_event_confirm"), name));
}

void PanelEventController::OnBtnConfirmYesClick() {
  EventDataManager* manager = EventDataManager::Instance(world());
  // An id of 0 means nothing is chosen. It is set back to 0 below, so a second press on the same
  // pop-up does not start another run.
  if (!manager || CurrentSelectEventID == 0) return;
  GameEventDataController& event = manager->GameEvent();
  // The state may have changed since the pop-up opened, so it is checked again before the current
  // event is replaced.
  if (event.State() != LimitedEventState::Ready) {
    Log::Warning("OnBtnConfirmYesClick: the event is " + std::string(ToString(event.State())) + "; no new run");
    return;
  }
  manager->SetCurrentEventDataController(&event);
  if (platform::Status started = event.StartNewEvent(CurrentSelectEventID); !started.ok()) {
    Log::Error("OnBtnConfirmYesClick: " + started.message());
  }
  CurrentSelectEventID = 0;
  if (platform::Animator* confirm = animatorConfirm.get()) confirm->gameObject().SetActive(false);
  OnHide();
  event_panels::EnterEventScene(world());
}

void PanelEventController::OnBtnConfirmNoClick() {
  if (platform::Animator* confirm = animatorConfirm.get()) {
    // The chosen id is kept, which does no harm because the next Go press overwrites it.
    ui::ClosePanel(confirm->gameObject(), ui::panel_close::kScenePanel);
  }
}

void PanelEventController::OnBtnSkipCooldownClick() {
  GameEventDataController* event = Event();
  // A false result ends the handler with the view unchanged. On success the home gem count is
  // refreshed and the new state decides the view.
  if (!event || !event->OnBtnSkipCooldownClick()) return;
  if (UIMainController* home = display.get()) home->SetTextGem();
  SetUpData();
}

void PanelEventController::ClearCountdown() {
  // `display` is typed as the general home controller, but the countdown text belongs to
  // shell::UIController. With another kind of display, or none, the cast gives null and nothing
  // happens.
  if (auto* home = dynamic_cast<shell::UIController*>(display.get())) home->UpdateEventTextTime("");
}

void PanelEventController::OnBtnClaimClick() {
  if (acted_) return;
  acted_ = true;
  if (GameObject* button = BtnClaim.get()) {
    if (auto* press = button->GetComponentInChildren<platform::Button>(true)) press->SetInteractable(false);
  }
  OnHide();
  GameEventDataController* event = Event();
  if (!event) return;
  // The claim is made whether or not there is a display; a missing one only means that no reward
  // flies.
  const std::vector<KeyValue> paid = event->OnBtnClaimClick();
  UIMainController* home = display.get();
  GameObject* contain = RewardContain.get();
  for (std::size_t i = 0; i < paid.size() && home; ++i) {
    // Rewards fly from the cell with the same index, or from the panel itself when there is no
    // such cell.
    GameObject* cell =
        contain && static_cast<int>(i) < contain->childCount() ? contain->GetChild(static_cast<int>(i)) : nullptr;
    // One flight per unit: a value of "3" sends three. A value that gives no integer counts as 0
    // and sends none.
    const int count = paid[i].GetValueToInt().value_or(0);
    for (int n = 0; n < count; ++n) {
      (void)home->FlyGrantedReward(paid[i].Key.value_or(""), cell ? *cell : gameObject(), true);
    }
  }
  ClearCountdown();
}

void PanelEventController::OnBtnOkClick() {
  if (acted_) return;
  acted_ = true;
  OnHide();
  if (GameEventDataController* event = Event()) (void)event->OnBtnOkClick();
  ClearCountdown();
}

void PanelEventController::OnHide() {
  // Leaves the clock before the closing starts, so the panel is not ticked while it goes away.
  Subscribe(false);
  ui::ClosePanel(gameObject(), ui::panel_close::kEventPanel);
}

// Leaving the home scene with the panel open leaves nothing on the clock.
void PanelEventController::OnDisable() { Subscribe(false); }

}  // namespace lumidell
