/*
 * Leads the player through an event's tutorial one overlay at a time. CheckTutorial takes a
 * snapshot of the game, lets ChooseEventTutorialStep pick a row and has Show put up its overlay. A
 * tap or the board's merge report then records the step and closes the overlay, and the next check
 * comes from that handler or from the hooks PlaceEventTutorial sets on the display and its panels.
 * goTut holds the current overlay, CurrentTut names the step that board reports are judged by, and
 * lifted slots must go back before their overlay is destroyed.
 */
#include "events/tutorial/event_tutorial.h"

#include <utility>

#include "board/iholder.h"
#include "board/iitem.h"
#include "board/model/board_model.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/game_task.h"
#include "core/data/item_data_base.h"
#include "core/ports/translations.h"
#include "events/battle_pass/battle_pass_panels.h"
#include "events/board/gameplay_event_controller.h"
#include "events/board/item_in_queue_event_controller.h"
#include "events/event_data/base_event_data_controller.h"
#include "events/panels/panel_level_event.h"
#include "events/panels/task_event_panel.h"
#include "events/tutorial/conversation_story_controller.h"
#include "events/tutorial/simple_tutorial.h"
#include "events/tutorial/tutorial_overlay_state.h"
#include "events/tutorial/tutorial_templates.h"
#include "events/ui/ui_event_controller.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace lumidell::events {

using platform::GameObject;
using platform::Log;

namespace {

// The season's welcome points at the middle of the screen (the canvas' origin is its
// bottom-left corner).
constexpr platform::Vec3 kScreenCentre{540.0, 960.0, 0.0};

SimpleTutorial* OverlayOf(GameObject* overlay) { return overlay ? overlay->GetComponent<SimpleTutorial>() : nullptr; }

// Tests the whole hierarchy, so a panel under a hidden parent counts as closed.
bool Open(const platform::Component* panel) { return panel && panel->gameObject().activeInHierarchy(); }

}  // namespace

// The board's way into the tutorial: merge reports are passed on, and the call for the passive
// hand does nothing here. The tutorial owns the link, so the reference to it stays valid for the
// link's life.
class EventTutorial::BoardLink final : public IBoardTutorial {
 public:
  explicit BoardLink(EventTutorial& tutorial) : tutorial_(tutorial) {}
  void DeAcvitePassiveHand() override {}
  void ReCheckMergeTut(const ItemRef& iid) override { tutorial_.ReCheckMergeTut(iid); }

 private:
  EventTutorial& tutorial_;
};

EventTutorial::EventTutorial(EventTutorialKind kind) : kind_(kind) {}
// Defined here, after BoardLink is complete, because deleting the link through its owning pointer
// needs the full type.
EventTutorial::~EventTutorial() = default;

EventTutorial* EventTutorial::Instance(const platform::World& world) {
  for (EventTutorial* tutorial : world.FindObjectsOfType<EventTutorial>()) {
    // Skips a tutorial that is on its way out, so it is not found in place of its successor.
    if (!tutorial->isBeingDestroyed()) return tutorial;
  }
  return nullptr;
}

void EventTutorial::Start() {
  // The link has to exist before it is plugged in, since Plug is given a reference to it.
  boardLink_ = std::make_unique<BoardLink>(*this);
  boardPlug_ = world().parts().Plug<IBoardTutorial>(*boardLink_);
}

void EventTutorial::OnDestroy() {
  // The slots belong to the board, so they are returned before the tutorial goes. Then the plug is
  // dropped, which takes the link away from the board.
  PutSlotsBack();
  boardPlug_ = {};
}

DataController* EventTutorial::data() const { return DataController::Instance(world()); }

GameplayEventController* EventTutorial::board() const { return GameplayEventController::Instance(world()); }

const ResourceHelper* EventTutorial::catalogue() const { return ResourceHelper::Instance(world()); }

std::string EventTutorial::Text(const std::string& key) const { return GameText(world(), key); }

void EventTutorial::Record(const std::string& id) {
  DataController* d = data();
  // A step is added once; recording it again changes nothing, and without a data controller
  // nothing is recorded.
  if (d && !d->IsDoneTutorial(id)) d->AddDoneTutorial(id);
}

// Every kind other than kEvent1 uses the Halloween canvases. Without the catalogue the result is
// null, which NewOverlay answers with a warning and no overlay.
TemplateRef EventTutorial::Prefab(int n) const {
  const ResourceHelper* r = catalogue();
  if (!r) return nullptr;
  return kind_ == EventTutorialKind::kEvent1 ? r->GetMergeTutorialEventCanvas(n)
                                             : r->GetMergeTutorialEventHalloweenCanvas(n);
}

EventTutorialSnapshot EventTutorial::Snapshot() const {
  EventTutorialSnapshot s;
  const DataController* d = data();
  if (!d || !d->HasLoadedData()) {
    // Until the data is loaded every step reads as done, so none looks outstanding.
    s.isDone = [](std::string_view) { return true; };
    return s;
  }
  // The functions hold only the world and look up the data and the board when called, so they see
  // the current state. The snapshot must not outlive the world.
  const platform::World* w = &world();
  s.isDone = [w](std::string_view id) {
    const DataController* live = DataController::Instance(*w);
    return !live || live->IsDoneTutorial(id);
  };
  s.liveItem = [w](std::string_view id) {
    const GameplayEventController* b = GameplayEventController::Instance(*w);
    IItem* item = b ? b->GetItemControllerByItemID(std::string(id)) : nullptr;
    const ItemRef record = item ? item->GetIngameItemData() : nullptr;
    if (!record) return false;
    // An oven still baking is not there yet for its step, which waits for the bake to end.
    const BoardModel* model = b->Model();
    const auto definition = model ? model->Definition(record) : nullptr;
    // An oven counts as baking while the time since DropItemTimeStamp is below StackRecharge. With
    // a stamp of 100 and a recharge of 60, it is absent at 130 (30 < 60) and present at 160.
    const bool baking = definition && definition->Kind().IsOven() && record->UnlockStart == 1 &&
                        b->Now() - record->DropItemTimeStamp < definition->StackRecharge;
    return !baking;
  };
  const UIEventController* hud = display.get();
  s.taskPanelOpen = hud && Open(hud->TaskEventPanel.get());
  s.levelPanelOpen = hud && Open(hud->PanelLevelEvent.get());
  const GameplayEventController* b = board();
  const BoardModel* model = b ? b->Model() : nullptr;
  s.queueSize = model ? static_cast<int>(model->Queue().size()) : 0;
  return s;
}

// --- overlays ------------------------------------------------------------------------------------

GameObject* EventTutorial::NewOverlay(const TemplateRef& prefab, const std::string& what) {
  // The old overlay goes before the new one is checked, so a failed call leaves no overlay at all.
  // Callers that still need something from the old one must take it first.
  CloseOverlay();
  GameObject* parent = CanvasContain.get();
  if (!prefab || !parent) {
    Log::Warning("Event tutorial: no overlay for " + what);
    return nullptr;
  }
  GameObject& overlay = prefab->Instantiate(world(), parent, "Tutorial_" + what);
  goTut = overlay;
  shownStep_ = what;
  return &overlay;
}

std::string EventTutorial::ShownStep() const { return ShownTutorialStep(world(), goTut.get(), shownStep_); }

void EventTutorial::PutSlotsBack() { lifted_.PutBack(); }

void EventTutorial::CloseOverlay() {
  // Slots first: those lifted onto the overlay must not still hang on it when it is destroyed.
  PutSlotsBack();
  if (GameObject* overlay = goTut.get()) world().Destroy(*overlay);
  // Cleared by hand so that WaitForQueueButton sees at once that its overlay is no longer the
  // current one.
  goTut.reset();
}

void EventTutorial::LiftSlot(Point p, GameObject& overlay) {
  GameplayEventController* b = board();
  IHolder* holder = b ? b->GetItemHolder(p) : nullptr;
  // A missing slot is only logged, and the drill goes on with what it has.
  if (!holder) {
    Log::Warning("Event tutorial: no slot at " + std::to_string(p.X) + "," + std::to_string(p.Y));
    return;
  }
  lifted_.Lift(holder->GetTransform(), overlay);
}

// Shows a picture that its first button closes. It records nothing and leaves CurrentTut alone.
void EventTutorial::ShowPicture(const TemplateRef& prefab) {
  GameObject* overlay = NewOverlay(prefab, "CoreLoop");
  if (!overlay) return;
  if (platform::Button* close = FirstButtonOf(*overlay)) {
    const platform::WeakRef<EventTutorial> self(*this);
    close->onClick.Add(*this, [self] {
      if (EventTutorial* t = self.get()) t->CloseOverlay();
    });
  }
}

// --- the chain -----------------------------------------------------------------------------------

void EventTutorial::CheckTutorial() {
  const DataController* d = data();
  if (!d || !d->HasLoadedData()) return;
  const EventTutorialChoice choice = ChooseEventTutorialStep(kind_, Snapshot());
  // Saved before the row is shown, so the next snapshot already sees these steps as done.
  for (const std::string& id : choice.recordNow) Record(id);
  // The result can be dropped: a step whose overlay could not be made is not recorded, so a later
  // check may choose it again.
  if (choice.row) (void)Show(*choice.row);
}

// Puts up a merge step: both slots are lifted onto the overlay, their items animate and a hand
// drags from one to the other. Nothing is recorded here; that happens in ReCheckMergeTut once the
// board reports the merge.
bool EventTutorial::Drill(const EventTutorialRow& row) {
  GameObject* overlay = NewOverlay(Prefab(row.prefab), row.id);
  // Set even when no overlay could be made, so the board's report is still judged against this
  // step.
  CurrentTut = row.id;
  GameplayEventController* b = board();
  if (!overlay || !b) return overlay != nullptr;
  SimpleTutorial* simple = OverlayOf(overlay);
  if (simple) {
    simple->SetUpData(Text(row.text));
    // A tap on the overlay's own tap area ends it too: the slots go back before it goes.
    const platform::WeakRef<EventTutorial> self(*this);
    simple->onClosing.Add(*this, [self] {
      if (EventTutorial* t = self.get()) t->PutSlotsBack();
    });
  }
  const Point from = row.from.point();
  const Point to = row.to.point();
  LiftSlot(from, *overlay);
  LiftSlot(to, *overlay);
  IHolder* source = b->GetItemHolder(from);
  IHolder* target = b->GetItemHolder(to);
  IItem* sourceItem = source ? source->GetIItem() : nullptr;
  IItem* targetItem = target ? target->GetIItem() : nullptr;
  if (targetItem) targetItem->SetIgnoreByTutorial(true);
  if (sourceItem) sourceItem->DOCanMergeAnimation();
  if (targetItem) targetItem->DOCanMergeAnimation();
  // The hand needs both ends. With a slot missing, the text is shown without it.
  if (source && target && simple) simple->SetUpHandDrag(source->GetPosition(), target->GetPosition());
  return true;
}

// Presses the finish button of the first row, which is the one ReorderTaskPos sorted to the top.
// Returns false without pressing when there is no row, task or event, or the task cannot be
// finished yet, so the caller can leave the step open.
bool EventTutorial::PressFirstFinish() {
  const UIEventController* hud = display.get();
  TaskEventPanelController* panel = hud ? hud->TaskEventPanel.get() : nullptr;
  TaskEvent1ItemController* row =
      panel && !panel->taskItemControllers.empty() ? panel->taskItemControllers.front().get() : nullptr;
  BaseEventDataController* event = hud ? hud->Event() : nullptr;
  if (!row || !row->gameTask || !event) {
    Log::Info("Event tutorial: no event task row to finish");
    return false;
  }
  const GameTask& task = *row->gameTask;
  bool finishable = false;
  // These two task types are judged by the event level instead of the row's status. The needed
  // level is the value under key "2"; with "3" there, level 2 is refused and level 3 passes. A
  // missing or unreadable value needs level 0.
  if (task.TaskType == 4 || task.TaskType == 5) {
    int required = 0;
    for (const KeyValue& requirement : task.UnlockRequirements) {
      if (requirement.Key == "2") required = requirement.GetValueToInt().value_or(0);
    }
    finishable = event->LevelEvent() >= required;
  } else {
    finishable = row->IsCompleteTask() == TaskEvent1ItemController::kFinishable;
  }
  if (!finishable) {
    Log::Info("Event tutorial: task \"" + task.TaskID.value_or("") + "\" cannot be finished yet");
    return false;
  }
  row->OnBtnFinishClick();
  return true;
}

// Puts up the overlay for one row and gives it the tap that ends or advances the step. It returns
// false when the overlay could not be made, except for a story, which then counts as ended.
bool EventTutorial::Show(const EventTutorialRow& row) {
  const platform::WeakRef<EventTutorial> self(*this);
  // Wraps an action so that a tap arriving after the tutorial is gone does nothing.
  auto on = [self](std::function<void(EventTutorial&)> action) {
    return [self, action = std::move(action)] {
      if (EventTutorial* t = self.get()) action(*t);
    };
  };
  // The tap handlers outlive this call, so they copy the id instead of pointing into the row.
  const std::string id = row.id;
  GameplayEventController* b = board();
  // Gives no position for an unset slot, a missing board or an empty place. fill then shows the
  // text without pointing anywhere.
  auto slotPosition = [b](TutorialSlot slot) -> std::optional<platform::Vec3> {
    IHolder* holder = b && slot.set() ? b->GetItemHolder(slot.point()) : nullptr;
    if (!holder) return std::nullopt;
    return holder->GetPosition();
  };
  auto fill = [this](const std::string& key, std::optional<platform::Vec3> at, std::function<void()> tap) {
    // Works on the current overlay, so NewOverlay has to come first.
    SimpleTutorial* overlay = OverlayOf(goTut.get());
    if (!overlay) return;
    if (at) {
      overlay->SetUpData(Text(key), *at, std::move(tap));
    } else {
      overlay->SetUpData(Text(key), std::move(tap));
    }
  };
  switch (row.kind) {
    case EventStepKind::kStory: {
      const ResourceHelper* r = catalogue();
      GameObject* overlay = NewOverlay(r ? r->GetConversationStoryEvent() : nullptr, id);
      CurrentTut = id;
      auto ended = on([id](EventTutorial& t) {
        t.Record(id);
        t.CheckTutorial();
      });
      ConversationStoryController* story = overlay ? overlay->GetComponent<ConversationStoryController>() : nullptr;
      // Without a story to show, the step is recorded and the chain moves on, so a missing
      // template cannot hold up the steps behind it.
      if (!story) {
        ended();
        return true;
      }
      story->SetUpData({id + "_1", id + "_2"}, ended);
      return true;
    }
    case EventStepKind::kWelcome:
      if (!NewOverlay(Prefab(row.prefab), id)) return false;
      CurrentTut = id;
      // Recording comes before the check; otherwise the new snapshot would still see this step as
      // open.
      fill(row.text, kScreenCentre, on([id](EventTutorial& t) {
             t.CloseOverlay();
             t.Record(id);
             t.CheckTutorial();
           }));
      return true;
    case EventStepKind::kDrill: return Drill(row);
    case EventStepKind::kProducerTap: {
      if (!NewOverlay(Prefab(row.prefab), id)) return false;
      CurrentTut = id;
      const Point at = row.from.point();
      // The slot is looked up again at the tap, since its item may have changed by then. The tap
      // only sets off the drop; recording is left to ReCheckMergeTut.
      fill(row.text, slotPosition(row.from), on([at](EventTutorial& t) {
             GameplayEventController* live = t.board();
             IHolder* slot = live ? live->GetItemHolder(at) : nullptr;
             if (IItem* producer = slot ? slot->GetIItem() : nullptr) producer->DropItemWhenClick();
           }));
      return true;
    }
    case EventStepKind::kWaitForItem:
      if (!NewOverlay(Prefab(row.prefab), id)) return false;
      CurrentTut = id;
      // The tap is empty on purpose: this step ends through the board and not by touching the
      // overlay.
      fill(row.text, slotPosition(row.from), [] {});
      return true;
    case EventStepKind::kOpenTaskPanel:
      if (!NewOverlay(Prefab(row.prefab), id)) return false;
      CurrentTut = id;
      // No check is started here. The task panel runs its own, kOpenCheckDelay after OnShow, when
      // the snapshot can see it open.
      fill(row.text, std::nullopt, on([id](EventTutorial& t) {
             if (UIEventController* hud = t.display.get()) hud->OnBtnTaskEventClick();
             t.Record(id);
             t.CloseOverlay();
           }));
      return true;
    case EventStepKind::kFinishTask:
      if (!NewOverlay(Prefab(row.prefab), id)) return false;
      CurrentTut = id;
      fill(row.text, std::nullopt, on([id](EventTutorial& t) {
             // Recorded only with the press: a task that cannot be finished yet is hinted again.
             if (t.PressFirstFinish()) t.Record(id);
             // The overlay goes whether or not the press worked. After a successful finish the row
             // closes the task panel, and that panel's closing routine runs the next check.
             t.CloseOverlay();
           }));
      return true;
    case EventStepKind::kOpenLevelPanel:
      if (!NewOverlay(Prefab(row.prefab), id)) return false;
      CurrentTut = id;
      fill(row.text, std::nullopt, on([id](EventTutorial& t) {
             if (UIEventController* hud = t.display.get()) hud->OnBtnLevelEventClick();
             t.Record(id);
             t.CloseOverlay();
           }));
      return true;
    case EventStepKind::kCloseLevelPanel:
      if (!NewOverlay(Prefab(row.prefab), id)) return false;
      CurrentTut = id;
      fill(row.text, std::nullopt, on([id](EventTutorial& t) {
             t.Record(id);
             // Closed before ShowPicture puts up the next overlay; closing afterwards would take
             // the picture away.
             t.CloseOverlay();
             UIEventController* hud = t.display.get();
             if (PanelLevelEventController* panel = hud ? hud->PanelLevelEvent.get() : nullptr) panel->OnHide();
             const ResourceHelper* r = t.catalogue();
             t.ShowPicture(r ? r->GetTutorialCoreLoopEvent() : nullptr);
           }));
      return true;
    case EventStepKind::kQueue: {
      GameObject* overlay = NewOverlay(Prefab(row.prefab), id);
      if (!overlay) return false;
      if (SimpleTutorial* simple = OverlayOf(overlay)) {
        simple->DelayDisplay(Text(row.text));
        // Must be set before the routine below starts, because WaitForQueueButton moves this
        // callback into the overlay's final set-up.
        simple->callback = on([id](EventTutorial& t) {
          GameplayEventController* live = t.board();
          GameObject* button = live ? live->goInQueue.get() : nullptr;
          auto* queue = button ? button->GetComponent<ItemInQueueEventController>() : nullptr;
          const BoardModel* model = live ? live->Model() : nullptr;
          if (queue && model) {
            // The cell is chosen from the board as it is at this tap. When there is none, the
            // queue is left alone.
            if (std::optional<Point> cell = TutorialQueueCell(*model, kSeasonQueueSlot.point())) {
              queue->TutorialOnClick(*cell);
            }
          }
          const BoardModel* after = live ? live->Model() : nullptr;
          // The step ends only with an empty queue. If a tap brings it from two items to one, the
          // overlay stays for another tap; at zero the step is recorded and the chain goes on.
          if (after && after->Queue().empty()) {
            t.Record(id);
            t.CloseOverlay();
            t.CheckTutorial();
          }
        });
      }
      (void)StartCoroutine(WaitForQueueButton(goTut));
      return true;
    }
    case EventStepKind::kOpenPass:
      if (!NewOverlay(Prefab(row.prefab), id)) return false;
      CurrentTut = id;
      fill(row.text, std::nullopt, on([id](EventTutorial& t) {
             UIEventController* hud = t.display.get();
             if (BattlePassController* pass = hud ? hud->battlePass.get() : nullptr) pass->OnClickBPBtn();
             t.Record(id);
             t.CloseOverlay();
             // Comes after the overlay is closed, so one put up from there is not removed by this
             // tap.
             t.AfterPassOpened();
           }));
      return true;
  }
  return false;
}

platform::Routine EventTutorial::WaitForQueueButton(platform::WeakRef<GameObject> overlay) {
  // One frame at a time until the board shows its queue button, while the step stays up.
  for (;;) {
    // Stops when the overlay is gone or another has taken its place, so the routine never fills in
    // the overlay of a different step.
    if (!overlay || overlay.get() != goTut.get()) co_return;
    const GameplayEventController* b = board();
    if (b && b->goInQueue) break;
    co_await platform::NextFrame{};
  }
  SimpleTutorial* simple = OverlayOf(overlay.get());
  const UIEventController* hud = display.get();
  const GameObject* anchor = hud ? hud->tfInQueue.get() : nullptr;
  if (!simple) co_return;
  if (const EventTutorialRow* row = FindEventTutorialRow(kind(), "SSEvent_Gameplay_0010")) {
    // Taken out first, because SetUpData is about to give the same overlay its tap.
    std::function<void()> tap = std::move(simple->callback);
    // With an anchor on the display the overlay points at the queue button; without one it shows
    // the text alone.
    if (anchor) {
      simple->SetUpData(Text(row->text), anchor->position(), std::move(tap));
    } else {
      simple->SetUpData(Text(row->text), std::move(tap));
    }
  }
}

// The merged item is not looked at: the event kind and the current step alone decide what the
// report means. Steps that do not wait for the board return at once.
void EventTutorial::ReCheckMergeTut(const ItemRef&) {
  // A copy, since CurrentTut is cleared or replaced further down.
  const std::string current = CurrentTut;
  switch (EventReCheckFor(kind_, current)) {
    case EventReCheck::kNothing: return;
    case EventReCheck::kDrillDone:
      PutSlotsBack();
      // Recorded before CheckTutorial, which would otherwise choose the same drill again.
      Record(current);
      CloseOverlay();
      CheckTutorial();
      return;
    case EventReCheck::kTapDone:
      Record(current);
      CloseOverlay();
      // Cleared before the check and not after it, because CheckTutorial may set the name of the
      // next step. Until then, further board reports no longer count for this one.
      CurrentTut.clear();
      CheckTutorial();
      return;
  }
}

// --- the season's pass steps ---------------------------------------------------------------------

void EventSeasonHalloweenTutorialController::InitTutCoreLoop() { ShowPicture(tutCoreLoop); }

void EventSeasonHalloweenTutorialController::CheckBPTutorial() { (void)StartCoroutine(DelayBPutorial()); }

platform::Routine EventSeasonHalloweenTutorialController::DelayBPutorial() {
  // Used only before the wait; the tap handler fetches the data again, as it may be replaced in
  // the meantime.
  const DataController* d = data();
  if (!d || d->IsDoneTutorial(kSeasonPassStep)) co_return;
  co_await platform::WaitForSeconds{kPassStepWait};
  // Whatever overlay is up after the wait is replaced by this one.
  if (!NewOverlay(Prefab(kSeasonPassPrefab), kSeasonPassStep)) co_return;
  CurrentTut = kSeasonPassStep;
  const platform::WeakRef<EventSeasonHalloweenTutorialController> self(*this);
  // Looks up the pass panel at the time of each tap and gives null when any link on the way is
  // missing.
  auto passPanel = [](EventSeasonHalloweenTutorialController& t) -> BattlePassPanelController* {
    UIEventController* hud = t.display.get();
    BattlePassController* pass = hud ? hud->battlePass.get() : nullptr;
    return pass ? pass->Panel() : nullptr;
  };
  if (SimpleTutorial* first = OverlayOf(goTut.get())) {
    first->SetUpData(Text(kSeasonPassText), [self, passPanel] {
      EventSeasonHalloweenTutorialController* t = self.get();
      const DataController* live = t ? t->data() : nullptr;
      // Recorded and paid once, however often the tap lands.
      if (!live || live->IsDoneTutorial(kSeasonPassStep)) return;
      t->Record(kSeasonPassStep);
      t->CloseOverlay();
      if (BattlePassPanelController* panel = passPanel(*t)) panel->FreeBPTutorial();
      // The second overlay has no record of its own. Both hang on kSeasonPassStep, so once that is
      // recorded neither is shown again from here.
      t->CurrentTut = kSeasonPassLastStep;
      if (!t->NewOverlay(t->Prefab(kSeasonPassLastPrefab), kSeasonPassLastStep)) return;
      if (SimpleTutorial* last = OverlayOf(t->goTut.get())) {
        last->SetUpData(t->Text(kSeasonPassText), [self, passPanel] {
          EventSeasonHalloweenTutorialController* s = self.get();
          if (!s) return;
          // Close, hide, then show: InitTutCoreLoop puts up the next overlay, which a later
          // CloseOverlay would remove.
          s->CloseOverlay();
          if (BattlePassPanelController* panel = passPanel(*s)) panel->OnHide();
          s->InitTutCoreLoop();
        });
      }
    });
  }
}

// --- placing -------------------------------------------------------------------------------------

EventTutorial* PlaceEventTutorial(platform::World& world, UIEventController& display, EventTutorialKind kind,
                                  TemplateRef seasonCoreLoop) {
  // The tutorial gets a canvas of its own, whose sorting order sets it apart from the panels it
  // explains.
  GameObject& layer = platform::CreateCanvasRoot(world, "EventTutorialLayer", kTutorialSortingOrder);
  EventTutorial* tutorial = nullptr;
  if (kind == EventTutorialKind::kEvent1) {
    tutorial = &layer.AddComponent<Event1TutorialController>();
  } else {
    auto& season = layer.AddComponent<EventSeasonHalloweenTutorialController>();
    // Only the season has this picture; for kEvent1 the argument goes unused.
    season.tutCoreLoop = std::move(seasonCoreLoop);
    tutorial = &season;
  }
  // Both links are needed before the first check: without the canvas NewOverlay gives up, and
  // without the display the snapshot sees both panels as closed.
  tutorial->CanvasContain = layer;
  tutorial->display = display;
  // The display and panels keep the hook, so it holds the tutorial weakly and does nothing once
  // that is gone.
  const platform::WeakRef<EventTutorial> link(*tutorial);
  auto check = [link] {
    if (EventTutorial* t = link.get()) t->CheckTutorial();
  };
  display.CheckEventTutorial = check;
  // Only panels that exist now get the hook, so the display must have its panels before this call.
  // No check runs here; the first comes from one of the hooks or from the caller.
  if (TaskEventPanelController* tasks = display.TaskEventPanel.get()) tasks->CheckEventTutorial = check;
  if (PanelLevelEventController* level = display.PanelLevelEvent.get()) level->CheckEventTutorial = check;
  return tutorial;
}

}  // namespace lumidell::events
