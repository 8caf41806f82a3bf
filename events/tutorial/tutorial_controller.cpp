/*
 * Shows tutorial overlays one at a time and moves the player from step to step. A check takes a
 * snapshot of the game, lets the chain choose a step, builds that step's overlay and fills it with
 * text, a highlight and a tap action; the tap, or the board's report of a merge, then closes it
 * and usually records the step or leads to the next one. goTut holds the overlay on screen,
 * CurrentTut the step that a board report will finish, and lifted_ the board slots lent to a
 * drill, which must return before the overlay is destroyed. Delayed and tap actions hold weak
 * references and look objects up again when they run.
 */
#include "events/tutorial/tutorial_controller.h"

#include <cmath>
#include <utility>

#include "board/base_item_controller.h"
#include "board/game_play_controller.h"
#include "board/iholder.h"
#include "board/iitem.h"
#include "board/info_detail_controller.h"
#include "board/inventory.h"
#include "board/item_in_queue_controller.h"
#include "board/list_item_info_panel_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/game_task.h"
#include "core/ports/translations.h"
#include "core/ui/theme.h"
#include "decoration/levels/level_panel.h"
#include "decoration/tasks/task_panel.h"
#include "events/home/home_event.h"
#include "events/panels/panel_event_controller.h"
#include "events/tutorial/conversation_story_controller.h"
#include "events/tutorial/simple_tutorial.h"
#include "events/tutorial/tutorial_overlay_state.h"
#include "events/tutorial/tutorial_templates.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/kept_instance.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "shell/home/home_panels.h"
#include "shell/home/ui_controller.h"

namespace lumidell::events {

using platform::GameObject;
using platform::Log;

namespace {

// These four steps have no row in the chain's table; the driver starts them from its own methods.
constexpr const char* kStory = "0001";
constexpr const char* kLevelUp = "0008";
constexpr const char* kClaim = "0009";
constexpr const char* kInventory = "0012";

// Counts an object as inactive when a parent is switched off, and null as inactive too.
bool Active(const GameObject* object) { return object && object->activeInHierarchy(); }

// Null when there is no overlay or its template carries another controller, as the story's may;
// the callers then do nothing.
SimpleTutorial* OverlayOf(GameObject* overlay) { return overlay ? overlay->GetComponent<SimpleTutorial>() : nullptr; }

}  // namespace

// The board's port: the board holds PluggedBoardTutorial, which finds this link in the parts.
class TutorialController::BoardLink final : public IBoardTutorial {
 public:
  // The driver owns this link through boardLink_, so the reference lasts as long as the link does.
  explicit BoardLink(TutorialController& driver) : driver_(driver) {}
  void DeAcvitePassiveHand() override { driver_.DeAcvitePassiveHand(); }
  void ReCheckMergeTut(const ItemRef& iid) override { driver_.ReCheckMergeTut(iid); }
  void CheckFirstMergeTutorial() override { (void)driver_.CheckFirstMergeTutorial(); }
  void AcvitePassiveHand(platform::Vec3 position, const std::string& instanceID) override {
    driver_.AcvitePassiveHand(position, instanceID);
  }
  void DoPassiveInventoryTutorial(platform::Vec3 from, platform::Vec3 to) override {
    driver_.DoPassiveInventoryTutorial(from, to);
  }

 private:
  TutorialController& driver_;
};

TutorialController::TutorialController() = default;
// Defined after BoardLink because destroying a unique_ptr needs the complete type.
TutorialController::~TutorialController() = default;

// Null when no main tutorial is plugged in or when the plugged one is another implementation.
TutorialController* TutorialController::Instance(const platform::World& world) {
  return dynamic_cast<TutorialController*>(world.parts().Get<IMainTutorial>());
}

// The link must exist before it is plugged in, since the plug takes a reference to it. Both plugs
// are kept in members so that OnDestroy can withdraw them.
void TutorialController::Start() {
  boardLink_ = std::make_unique<BoardLink>(*this);
  mainPlug_ = world().parts().Plug<IMainTutorial>(*this);
  boardPlug_ = world().parts().Plug<IBoardTutorial>(*boardLink_);
  if (GameObject* hand = PassiveHand.get()) hand->SetActive(false);
}

// Slots return first, so that the board does not lose them with the overlay. The plugs are then
// withdrawn while boardLink_ still exists.
void TutorialController::OnDestroy() {
  PutSlotsBack();
  boardPlug_ = {};
  mainPlug_ = {};
}

void TutorialController::Update() {
  // A drill whose board was left (the back key, a room change) or whose overlay went some other
  // way gives its slots back at once.
  if (lifted_.size() == 0) return;
  // Only overlays that hold slots get this far. A hint without slots, such as the play hint, is
  // not closed by the board being hidden.
  if (!goTut || !BoardShown()) CloseOverlay();
}

// --- what it reads -------------------------------------------------------------------------------

DataController* TutorialController::data() const { return DataController::Instance(world()); }

// Prefers the board the HUD refers to and falls back on the world's own instance when the HUD or
// its reference is gone.
GamePlayController* TutorialController::board() const {
  const shell::UIController* hud = display.get();
  GamePlayController* b = hud ? hud->board.get() : nullptr;
  return b ? b : GamePlayController::Instance(world());
}

const ResourceHelper* TutorialController::catalogue() const { return ResourceHelper::Instance(world()); }

bool TutorialController::BoardShown() const {
  const GamePlayController* b = board();
  return b && b->IsInGamePlay();
}

std::string TutorialController::Text(const std::string& key) const { return GameText(world(), key); }

void TutorialController::Record(const std::string& id) {
  if (DataController* d = data()) d->AddDoneTutorial(id);
}

// The id functions look the data controller up at each call and capture only the world, so they
// see steps recorded after the snapshot was taken but must not outlive the world. The flags and
// the queue size are fixed at the time of the call.
TutorialSnapshot TutorialController::Snapshot() const {
  TutorialSnapshot s;
  const DataController* d = data();
  // Returns with the flags false and the task functions unset, which the chain reads as no.
  if (!d || !d->HasLoadedData()) {
    // Nothing is due without a player: every id counts as recorded.
    s.isDone = [](std::string_view) { return true; };
    return s;
  }
  const platform::World* w = &world();
  s.isDone = [w](std::string_view id) {
    const DataController* live = DataController::Instance(*w);
    // Missing data counts as recorded here but as not done in the two task functions below; each
    // answer keeps a step from being shown.
    return !live || live->IsDoneTutorial(id);
  };
  s.isDoneTask = [w](std::string_view id) {
    const DataController* live = DataController::Instance(*w);
    return live && live->IsDoneTask(id);
  };
  s.isCurrentTask = [w](std::string_view id) {
    const DataController* live = DataController::Instance(*w);
    return live && live->IsInCurrentTask(id);
  };
  const GamePlayController* b = board();
  s.boardShown = b && b->IsInGamePlay();
  const TaskPanelController* tasks = taskPanel.get();
  s.taskPanelOpen = tasks && tasks->gameObject().activeSelf();
  const ListItemInfoPanelController* list = b ? b->listItemInfo.get() : nullptr;
  s.chainListOpen = list && list->gameObject().activeSelf();
  s.queueSize = static_cast<int>(d->GetGameData().ListItemInQueue.size());
  s.liveFirstTaskItem = b && b->GetItemControllerByItemID("3_1_3");
  s.liveTimeSkip = b && b->GetItemControllerByItemID("27_4_1");
  // Reads the saved items, not the board. The chest can therefore be found here and still have no
  // live item when SHowOpenChestTutorial looks for one after the delay.
  s.savedChest = d->HasItem("23_6_1") || d->HasItem("24_6_1");
  s.chestScheduled = DoTutChest;
  return s;
}

// --- overlays ------------------------------------------------------------------------------------

GameObject* TutorialController::NewOverlay(const TemplateRef& prefab, const char* what) {
  // One overlay at a time: the step on screen goes with its slots before the next one shows.
  CloseOverlay();
  // The old overlay is already closed by now, so a failed call leaves the screen without one.
  // Callers test for null before they fill anything.
  GameObject* parent = CanvasContain.get();
  if (!prefab || !parent) {
    Log::Warning(std::string("Tutorial: no overlay for ") + what);
    return nullptr;
  }
  GameObject& overlay = prefab->Instantiate(world(), parent, std::string("Tutorial_") + what);
  // Fill and PlaceMask act on goTut, so NewOverlay has to come before them. CurrentTut is left to
  // the caller, because only some steps are finished by a board report.
  goTut = overlay;
  shownStep_ = what;
  return &overlay;
}

std::string TutorialController::ShownStep() const { return ShownTutorialStep(world(), goTut.get(), shownStep_); }

void TutorialController::PutSlotsBack() { lifted_.PutBack(); }

// Slots go back before the destruction, or they would be lost with the overlay they were lent to.
// Does no harm when nothing is shown. CurrentTut is kept, since ReCheckMergeTut reads it to know
// which step a merge finishes.
void TutorialController::CloseOverlay() {
  PutSlotsBack();
  if (GameObject* overlay = goTut.get()) world().Destroy(*overlay);
  goTut.reset();
}

void TutorialController::LiftSlot(Point p, GameObject& overlay) {
  GamePlayController* b = board();
  IHolder* holder = b ? b->GetItemHolder(p) : nullptr;
  // A cell without a holder is logged and skipped; the drill goes on with whatever slot it did
  // get.
  if (!holder) {
    Log::Warning("Tutorial: no slot at " + std::to_string(p.X) + "," + std::to_string(p.Y));
    return;
  }
  lifted_.Lift(holder->GetTransform(), overlay);
}

// Without an overlay, or without a SimpleTutorial on it, the text and the tap action are dropped.
// An empty text keeps the template's own words.
void TutorialController::Fill(const std::string& text, std::function<void()> tap) {
  if (SimpleTutorial* overlay = OverlayOf(goTut.get())) overlay->SetUpData(text, std::move(tap));
}

void TutorialController::Fill(const std::string& text, platform::Vec3 mask, std::function<void()> tap) {
  if (SimpleTutorial* overlay = OverlayOf(goTut.get())) overlay->SetUpData(text, mask, std::move(tap));
}

void TutorialController::PlaceMask(platform::Vec3 mask, double delay) {
  if (SimpleTutorial* overlay = OverlayOf(goTut.get())) overlay->SetUpMaskPos(mask, delay);
}

// The action gets the driver only if it still exists when the time is up. Without a tween manager
// the action is dropped, not run at once. What was on screen at the call may have changed by then,
// so actions that depend on it must check again.
void TutorialController::Later(double seconds, std::function<void(TutorialController&)> action) {
  platform::TweenManager* tweens = platform::TweenManager::Of(world());
  if (!tweens) return;
  const platform::WeakRef<TutorialController> self(*this);
  tweens->DelayedCall(seconds, [self, action = std::move(action)] {
    if (TutorialController* driver = self.get()) action(*driver);
  });
}

// --- the story and the hints ---------------------------------------------------------------------

bool TutorialController::CheckFirstTutorial() {
  DataController* d = data();
  // False means that the story is not due or cannot be judged yet; true means that the story, or
  // the play hint standing in for it, has taken over.
  if (!d || !d->HasLoadedData() || d->IsDoneTutorial(kStory)) return false;
  const ResourceHelper* resources = catalogue();
  // The menus stay hidden until `ended` shows them again, so every way out of the story has to run
  // it.
  if (shell::UIController* hud = display.get()) hud->HideAllMainMenuUI(false);
  GameObject* overlay = NewOverlay(resources ? resources->GetConversationStory() : nullptr, "0001");
  CurrentTut = kStory;
  const platform::WeakRef<TutorialController> self(*this);
  // Records the story before it opens the play hint. BtnPlayTutorial goes through NewOverlay,
  // which also closes the story's overlay if it is still up.
  auto ended = [self] {
    TutorialController* driver = self.get();
    if (!driver) return;
    driver->Record(kStory);
    if (shell::UIController* hud = driver->display.get()) hud->ShowAllMainMenuUI(false);
    driver->BtnPlayTutorial(driver->Text("Tut0002_1"));
  };
  ConversationStoryController* story = overlay ? overlay->GetComponent<ConversationStoryController>() : nullptr;
  if (!story) {
    // Without the story's template the player is not kept waiting on it.
    ended();
    return true;
  }
  story->SetUpData({"Tut0001_1", "Tut0001_2", "Tut0001_3"}, ended);
  return true;
}

// Shared by the story, the inventory step and the claim step, each with its own text. It records
// nothing, so the caller must see to its own step.
void TutorialController::BtnPlayTutorial(const std::string& txt) {
  const ResourceHelper* resources = catalogue();
  if (!NewOverlay(resources ? resources->GetSimpleTutorialCanvas() : nullptr, "PlayHint")) return;
  // The tap needs the HUD only, so it holds that and not the driver.
  const platform::WeakRef<shell::UIController> hud = display;
  Fill(txt, [hud] {
    if (shell::UIController* d = hud.get()) d->OnBtnPlayClick();
  });
  // The button moves in with the menus: the highlight follows it once they are in.
  const platform::WeakRef<GameObject> overlay = goTut;
  Later(kPanelCheckDelay, [overlay](TutorialController& driver) {
    // Another step may have replaced the hint during the delay. Without the comparison its
    // highlight would be moved onto the play button.
    if (!overlay || overlay.get() != driver.goTut.get()) return;
    const shell::UIController* d = driver.display.get();
    // The position is read now, not when the hint was made, because the button was still moving
    // then.
    if (const GameObject* play = d ? d->goBtnPlay.get() : nullptr) driver.PlaceMask(play->position(), kMaskDelay);
  });
}

void TutorialController::TutCoreLoop() {
  const ResourceHelper* resources = catalogue();
  GameObject* overlay = NewOverlay(resources ? resources->GetTutorialCoreLoop() : nullptr, "CoreLoop");
  if (!overlay) return;
  // The pictures close by the first button of the template. No step is recorded and CurrentTut is
  // untouched.
  if (platform::Button* close = FirstButtonOf(*overlay)) {
    const platform::WeakRef<TutorialController> self(*this);
    close->onClick.Add(*this, [self] {
      if (TutorialController* driver = self.get()) driver->CloseOverlay();
    });
  }
}

// --- the chain -----------------------------------------------------------------------------------

bool TutorialController::CheckFirstMergeTutorial() {
  // True means that a chain step was taken, which for the chest is only a scheduled hint. The
  // inventory hint gets its turn when the chain has no step or cannot show the one it chose, and
  // the result is false even if that hint appears.
  const DataController* d = data();
  if (!d || !d->HasLoadedData()) return false;
  const TutorialStep step = ChooseTutorialStep(Snapshot());
  if (step == TutorialStep::kNone || !ShowStep(step)) {
    CheckInventoryTutorial();
    return false;
  }
  return true;
}

bool TutorialController::Drill(const char* id, int prefab, const char* key, Point from, Point to) {
  const ResourceHelper* resources = catalogue();
  GamePlayController* b = board();
  GameObject* overlay = NewOverlay(resources ? resources->GetMergeTutorialCanvas(prefab) : nullptr, id);
  // Set even if the overlay could not be made, so that ReCheckMergeTut still records the drill
  // once the player merges. It follows NewOverlay because it names the new step, not the closed
  // one.
  CurrentTut = id;
  // Without a board there is nothing to lift or point at, but an overlay that was made still
  // counts as shown.
  if (!overlay || !b) return overlay != nullptr;
  SimpleTutorial* simple = OverlayOf(overlay);
  if (simple) {
    simple->SetUpData(Text(key));
    // A tap on the overlay's own tap area ends the drill too: the slots go back before it goes.
    const platform::WeakRef<TutorialController> self(*this);
    simple->onClosing.Add(*this, [self] {
      if (TutorialController* driver = self.get()) driver->PutSlotsBack();
    });
  }
  // The slots need the overlay to exist, and the hand's two points are read further down, after
  // both slots have been lifted.
  LiftSlot(from, *overlay);
  LiftSlot(to, *overlay);
  IHolder* source = b->GetItemHolder(from);
  IHolder* target = b->GetItemHolder(to);
  IItem* sourceItem = source ? source->GetIItem() : nullptr;
  IItem* targetItem = target ? target->GetIItem() : nullptr;
  // After the first drill, the source cell is the one the drill before it marked as its target, as
  // with (3, 4) in "0003" and "0004". Its flag is cleared here so that the item can take part as
  // the dragged one; "0003" has no earlier drill to undo.
  if (sourceItem && std::string_view(id) != "0003") sourceItem->SetIgnoreByTutorial(false);
  if (targetItem) targetItem->SetIgnoreByTutorial(true);
  if (sourceItem) sourceItem->DOCanMergeAnimation();
  if (targetItem) targetItem->DOCanMergeAnimation();
  // The hand needs both ends. If a slot is missing, the overlay stays up with its text but without
  // the drag.
  if (source && target && simple) simple->SetUpHandDrag(source->GetPosition(), target->GetPosition());
  return true;
}

// The tap only makes the producer drop an item. The step is recorded by ReCheckMergeTut through
// CurrentTut, so a tap that brings no board report leaves it unrecorded.
void TutorialController::ProducerStep(const char* id) {
  const ResourceHelper* resources = catalogue();
  if (!NewOverlay(resources ? resources->GetMergeTutorialCanvas(4) : nullptr, id)) return;
  CurrentTut = id;
  const platform::WeakRef<TutorialController> self(*this);
  auto tap = [self] {
    TutorialController* driver = self.get();
    GamePlayController* b = driver ? driver->board() : nullptr;
    // Cell (2, 5) is looked up again at the tap, because its item may have changed since the
    // overlay was shown.
    IHolder* slot = b ? b->GetItemHolder(Point(2, 5)) : nullptr;
    if (IItem* producer = slot ? slot->GetIItem() : nullptr) producer->DropItemWhenClick();
  };
  GamePlayController* b = board();
  IHolder* slot = b ? b->GetItemHolder(Point(2, 5)) : nullptr;
  if (slot) {
    Fill(Text("Tut0006_1"), slot->GetPosition(), tap);
  } else {
    // Without a slot there is no highlight, so the tap area covers the whole screen.
    Fill(Text("Tut0006_1"), tap);
  }
}

// Presses the row's finish button only if the task can be finished, and returns true only then, so
// that callers record their step with the press. A null row, a row without a task or missing data
// gives false.
bool TutorialController::PressFinish(TaskItemController* row) {
  DataController* d = data();
  if (!row || !row->gameTask || !d) return false;
  const GameTask& task = *row->gameTask;
  const std::string id = task.TaskID.value_or("");
  bool finishable = false;
  // These two types depend on the player's level, not on the task's own state. The requirement
  // with key "2" gives the level: with a value of 5, level 4 is refused and level 5 passes. If no
  // such requirement exists or its value is no number, 0 is needed; if there are several, the last
  // one counts.
  if (task.TaskType == 4 || task.TaskType == 5) {
    int required = 0;
    for (const KeyValue& requirement : task.UnlockRequirements) {
      if (requirement.Key == "2") required = requirement.GetValueToInt().value_or(0);
    }
    finishable = d->Level() >= required;
  } else {
    finishable = d->IsCompleteTask(id) == TaskItemController::kFinishable;
  }
  if (!finishable) {
    Log::Info("Tutorial: task \"" + id + "\" cannot be finished yet; its finish button is left alone");
    return false;
  }
  row->OnBtnFinishClick();
  return true;
}

void TutorialController::OpenTaskPanel() {
  if (TaskPanelController* tasks = taskPanel.get()) tasks->OnShow();
}

// The board has its own task button, which is used while the board is shown; otherwise the menu's
// button is.
GameObject* TutorialController::TaskButton() const {
  const GamePlayController* b = board();
  if (b && b->IsInGamePlay()) return b->goBtnTask.get();
  const shell::UIController* hud = display.get();
  return hud ? hud->goBtnTask.get() : nullptr;
}

// Builds the overlay of one step and returns whether the step was taken. False sends
// CheckFirstMergeTutorial on to the inventory hint. The producer steps return true even if their
// overlay is missing, and the chest returns true before anything is on screen.
bool TutorialController::ShowStep(TutorialStep step) {
  const ResourceHelper* resources = catalogue();
  // Gives null when there is no catalogue, which NewOverlay logs and turns into a failed step.
  auto merge = [resources](int n) { return resources ? resources->GetMergeTutorialCanvas(n) : nullptr; };
  const platform::WeakRef<TutorialController> self(*this);
  // Runs `action` on the driver when it is still there.
  auto on = [self](std::function<void(TutorialController&)> action) {
    return [self, action = std::move(action)] {
      if (TutorialController* driver = self.get()) action(*driver);
    };
  };
  GamePlayController* b = board();
  switch (step) {
    case TutorialStep::kNone: return false;
    // The drills follow one another over the board: "0003" ends on (3, 4), where "0004" starts;
    // that ends on (4, 4), where "0005" starts; and that ends on (2, 5), the cell the producer
    // steps tap. The cells must stay in line with each other and with ProducerStep.
    case TutorialStep::kDrill0003: return Drill("0003", 1, "Tut0003_1", Point(2, 4), Point(3, 4));
    case TutorialStep::kDrill0004: return Drill("0004", 2, "Tut0004_1", Point(3, 4), Point(4, 4));
    case TutorialStep::kDrill0005: return Drill("0005", 3, "Tut0005_1", Point(4, 4), Point(2, 5));
    case TutorialStep::kProducer0006: ProducerStep("0006"); return true;
    case TutorialStep::kProducer0006_1: ProducerStep("0006_1"); return true;
    // The same pattern goes on after the producer: this drill ends on (3, 3), where the next one
    // starts.
    case TutorialStep::kDrill0006_2: return Drill("0006_2", 62, "Tut0006_2", Point(3, 4), Point(3, 3));
    case TutorialStep::kDrill0006_3: return Drill("0006_3", 63, "Tut0006_3", Point(3, 3), Point(4, 5));
    case TutorialStep::kFirstTaskItem: {
      IItem* item = b ? b->GetItemControllerByItemID("3_1_3") : nullptr;
      // The item is looked for first, so that a missing one does not cost the overlay now on
      // screen.
      if (!item || !NewOverlay(merge(5), "0007")) return false;
      CurrentTut = "0007";
      // Opening the panel does not record "0007". With the panel open, the next check passes this
      // row and picks kFirstTaskFinish, which has the same id.
      Fill(Text("Tut0007_1"), item->GetTransform().position(), on([](TutorialController& d) {
             d.CloseOverlay();
             d.OpenTaskPanel();
           }));
      return true;
    }
    case TutorialStep::kFirstTaskFinish:
      if (!NewOverlay(merge(6), "0007")) return false;
      Fill(Text("Tut0007_2"), on([](TutorialController& d) {
             // The overlay goes before the button is pressed, so whatever the press opens is not
             // covered by it. An empty list gives a null row, which PressFinish refuses, and the
             // step stays due.
             d.CloseOverlay();
             TaskPanelController* tasks = d.taskPanel.get();
             TaskItemController* first =
                 tasks && !tasks->taskItemControllers.empty() ? tasks->taskItemControllers.front().get() : nullptr;
             if (d.PressFinish(first)) d.Record("0007");
           }));
      return true;
    case TutorialStep::kChainList:
      // Three overlays in a row, from templates 713, 714 and 715, each opened by the tap on the
      // one before. Only the last tap records "0007_1", so a player who leaves after the second
      // page starts again at the first.
      if (!NewOverlay(merge(713), "0007_1")) return false;
      Fill(Text("Tut0007_1_3"), on([](TutorialController& d) {
             if (!d.NewOverlay(ResourceHelper::Instance(d.world())
                                   ? ResourceHelper::Instance(d.world())->GetMergeTutorialCanvas(714)
                                   : nullptr,
                               "0007_1"))
               return;
             // The inner actions run at later taps, when the reference `d` may be gone, so they
             // carry a weak reference of their own.
             d.Fill(d.Text("Tut0007_1_4"), [self = platform::WeakRef<TutorialController>(d)] {
               TutorialController* driver = self.get();
               if (!driver) return;
               const ResourceHelper* r = ResourceHelper::Instance(driver->world());
               if (!driver->NewOverlay(r ? r->GetMergeTutorialCanvas(715) : nullptr, "0007_1")) return;
               driver->Fill(driver->Text("Tut0007_1_5"), [self] {
                 TutorialController* last = self.get();
                 if (!last) return;
                 last->CloseOverlay();
                 GamePlayController* mainBoard = last->board();
                 if (ListItemInfoPanelController* list = mainBoard ? mainBoard->listItemInfo.get() : nullptr)
                   list->OnHide();
                 // Recorded even if the list was already gone and there was nothing to hide.
                 last->Record("0007_1");
               });
             });
           }));
      return true;
    case TutorialStep::kChainTaskRow:
      if (!NewOverlay(merge(712), "0007_1")) return false;
      Fill(Text("Tut0007_1_2"), on([](TutorialController& d) {
             d.CloseOverlay();
             TaskPanelController* tasks = d.taskPanel.get();
             TaskItemController* first =
                 tasks && !tasks->taskItemControllers.empty() ? tasks->taskItemControllers.front().get() : nullptr;
             // Takes the first child of the first row's content and fires the click of the button
             // in it, as if the player had pressed it. Nothing is recorded: once the chain list is
             // open, kChainList comes earlier in the table and takes over. If a link is missing,
             // the tap just closes the overlay.
             GameObject* content = first ? first->Content.get() : nullptr;
             GameObject* cell = content && content->childCount() > 0 ? content->GetChild(0) : nullptr;
             if (auto* button = cell ? cell->GetComponentInChildren<platform::Button>(true) : nullptr)
               button->onClick.Emit();
           }));
      return true;
    case TutorialStep::kChainTaskButton: {
      // Last of the three "0007_1" rows, used while neither the list nor the panel is open. Its
      // tap opens the panel, which makes kChainTaskRow the next choice.
      GameObject* button = b ? b->goBtnTask.get() : nullptr;
      if (!button || !NewOverlay(merge(10), "0007_1")) return false;
      Fill(Text("Tut0007_1_1"), button->position(), on([](TutorialController& d) {
             d.CloseOverlay();
             d.OpenTaskPanel();
           }));
      return true;
    }
    case TutorialStep::kQueue: {
      GameObject* queue = b ? b->goInQueue.get() : nullptr;
      if (!NewOverlay(merge(10), "0010")) return false;
      auto tap = on([](TutorialController& d) {
        GamePlayController* mainBoard = d.board();
        GameObject* button = mainBoard ? mainBoard->goInQueue.get() : nullptr;
        if (auto* click = button ? button->GetComponent<ItemInQueueController>() : nullptr) click->OnClick();
        const DataController* live = d.data();
        // The queue is read again after the click. If items are left, "0010" stays unrecorded and
        // the row still holds at a later check; the step ends only with an empty queue.
        if (live && live->GetGameData().ListItemInQueue.empty()) {
          d.Record("0010");
          d.CloseOverlay();
        }
      });
      if (queue) {
        // Without the queue's button the step is still shown, only without a highlight.
        Fill(Text("Tut0010_1"), queue->position(), tap);
      } else {
        Fill(Text("Tut0010_1"), tap);
      }
      return true;
    }
    case TutorialStep::kChest:
      // Set before the wait, so that a check made during it passes this row and cannot schedule
      // the hint twice. The flag is not cleared in this code, so a driver tries once.
      DoTutChest = true;
      Later(kChestDelay, [](TutorialController& d) { d.SHowOpenChestTutorial(); });
      return true;
    case TutorialStep::kTimeSkip: {
      IItem* item = b ? b->GetItemControllerByItemID("27_4_1") : nullptr;
      if (!item || !NewOverlay(merge(13), "0013")) return false;
      const ItemRef record = item->GetIngameItemData();
      // The tap keeps the instance id and not the item, which may be removed before the tap comes.
      // The lookup then gives null and the selection is left out.
      const std::string instance = record ? record->InstanceID : "";
      IHolder* slot = item->GetPlaceHolderParent();
      // The slot is preferred as the target, and the item's own position serves only when it has
      // no slot.
      const platform::Vec3 at = slot ? slot->GetPosition() : item->GetTransform().position();
      Fill(Text("Tut0013_1"), at, on([instance](TutorialController& d) {
             GamePlayController* mainBoard = d.board();
             if (IItem* skip = mainBoard ? mainBoard->GetItemController(instance) : nullptr) skip->OnSelectItem(true);
             d.CloseOverlay();
             d.Record("0013");
           }));
      return true;
    }
    case TutorialStep::kShop:
      if (!NewOverlay(merge(14), "0014")) return false;
      // The tap does no more than close and record; the shop is not opened from here.
      Fill(Text("Tut0014_1"), on([](TutorialController& d) {
             d.CloseOverlay();
             d.Record("0014");
           }));
      return true;
    case TutorialStep::kNewRoomFinish: {
      TaskPanelController* tasks = taskPanel.get();
      TaskItemController* row = tasks ? tasks->GetTaskItemController("0_4_1") : nullptr;
      GameObject* finish = row ? row->BtnFinish.get() : nullptr;
      // The row is required but its button is not: without the button the overlay has no
      // highlight, and a tap anywhere still tries to finish the task.
      if (!row || !NewOverlay(merge(715), "0020")) return false;
      auto tap = on([](TutorialController& d) {
        d.CloseOverlay();
        TaskPanelController* panel = d.taskPanel.get();
        TaskItemController* newRoom = panel ? panel->GetTaskItemController("0_4_1") : nullptr;
        // Recorded only with the press, so a task that cannot be finished yet is hinted again.
        if (d.PressFinish(newRoom)) d.Record("0020");
      });
      if (finish) {
        Fill(Text("Tut0020_2"), finish->position(), tap);
      } else {
        Fill(Text("Tut0020_2"), tap);
      }
      return true;
    }
    case TutorialStep::kNewRoomButton: {
      // The step does not need the board, so TaskButton supplies the button of whichever screen is
      // shown.
      GameObject* button = TaskButton();
      if (!button || !NewOverlay(merge(112), "0020")) return false;
      Fill(Text("Tut0020_1"), button->position(), on([](TutorialController& d) {
             d.CloseOverlay();
             d.OpenTaskPanel();
           }));
      return true;
    }
    case TutorialStep::kEventIntro: {
      shell::UIController* hud = display.get();
      GameObject* button = hud ? hud->goBtnEvent.get() : nullptr;
      if (!button || !NewOverlay(resources ? resources->GetSimpleTutorialCanvas() : nullptr, "Event1_01")) {
        return false;
      }
      // Presses the first event button found and no other. "Event1_01" is not recorded here; that
      // happens at the end of the walk that ShowTutEvent2 starts.
      Fill(Text("Event1_01"), button->position(), on([](TutorialController& d) {
             for (HomeEventButton* entry : d.world().FindObjectsOfType<HomeEventButton>()) {
               entry->OnBtnPlayEventClick();
               return;
             }
           }));
      const platform::WeakRef<GameObject> overlay = goTut;
      Later(kPanelCheckDelay, [overlay](TutorialController& d) {
        // As in BtnPlayTutorial, the highlight is placed again after the delay, and only if this
        // same overlay is still up.
        if (!overlay || overlay.get() != d.goTut.get()) return;
        const shell::UIController* shown = d.display.get();
        if (const GameObject* go = shown ? shown->goBtnEvent.get() : nullptr) d.PlaceMask(go->position(), kMaskDelay);
      });
      return true;
    }
  }
  return false;
}

void TutorialController::SHowOpenChestTutorial() {
  GamePlayController* b = board();
  IItem* chest = b ? b->GetItemControllerByItemID("23_6_1") : nullptr;
  // The second kind of chest is looked for only when the board has none of the first.
  if (!chest && b) chest = b->GetItemControllerByItemID("24_6_1");
  // The chest went in the meantime: the hint waits for the next scene.
  if (!chest || !BoardShown()) return;
  const ResourceHelper* resources = catalogue();
  if (!NewOverlay(resources ? resources->GetMergeTutorialCanvas(4) : nullptr, "0011")) return;
  const ItemRef record = chest->GetIngameItemData();
  const std::string instance = record ? record->InstanceID : "";
  const platform::WeakRef<TutorialController> self(*this);
  Fill(Text("Tut0011_1"), chest->GetTransform().position(), [self, instance] {
    TutorialController* d = self.get();
    GamePlayController* mainBoard = d ? d->board() : nullptr;
    IItem* selected = mainBoard ? mainBoard->GetItemController(instance) : nullptr;
    // A missing driver gives a null board and that a null item, so this one test covers all three
    // and `d` can be used below it.
    if (!selected) return;
    selected->OnSelectItem(true);
    d->CloseOverlay();
    selected->OnSelectItem(true);
    const ResourceHelper* r = ResourceHelper::Instance(d->world());
    if (!d->NewOverlay(r ? r->GetMergeTutorialCanvas(112) : nullptr, "0011")) return;
    // The second overlay points at nothing; its tap presses the open button of the detail bar,
    // which is why the chest has to be selected before it. Only this tap records "0011". If the
    // player leaves between the two, DoTutChest keeps this driver from scheduling the hint again.
    d->Fill(d->Text("Tut0011_2"), [self] {
      TutorialController* last = self.get();
      if (!last) return;
      last->CloseOverlay();
      GamePlayController* live = last->board();
      if (InfoDetailController* bar = live ? live->infoDetail.get() : nullptr) bar->OnBtnBtnOpenChestClick();
      last->Record("0011");
    });
  });
}

// --- the re-check after a merge or a producer tap ------------------------------------------------

void TutorialController::ReCheckMergeTut(const ItemRef&) {
  // Copied because CurrentTut changes while the step is being closed and the next one shown. The
  // item that was merged is not looked at: any report finishes the current step.
  const std::string current = CurrentTut;
  if (current.empty()) return;
  if (current == "0003" || current == "0004" || current == "0005") {
    PutSlotsBack();
    // Recording comes before the check, or the chooser would find the same row due and show the
    // drill again. CurrentTut is not cleared in this branch; the next drill or producer step
    // overwrites it.
    Record(current);
    CloseOverlay();
    (void)CheckFirstMergeTutorial();
    return;
  }
  if (current == "0006" || current == "0006_1") {
    Record(current);
    CloseOverlay();
    // Cleared before the check, not after it, because the check may set it to the next step. If no
    // step follows, it stays empty and later reports return at once.
    CurrentTut.clear();
    (void)CheckFirstMergeTutorial();
    return;
  }
  if (current == "0006_2" || current == "0006_3") {
    Record(current);
    // A drill's slots go back explicitly as well; CloseOverlay then finds none left.
    PutSlotsBack();
    CloseOverlay();
    CurrentTut.clear();
    (void)CheckFirstMergeTutorial();
    return;
  }
  const DataController* d = data();
  // Reached with other steps current, such as "0007". While "0007" or "0013" is unrecorded, the
  // hint is closed and chosen afresh, so that its highlight fits the board after the merge. Once
  // both are recorded, the overlay is left alone.
  if (d && (!d->IsDoneTutorial("0007") || !d->IsDoneTutorial("0013"))) {
    CloseOverlay();
    (void)CheckFirstMergeTutorial();
  }
}

// --- inventory and level-up ----------------------------------------------------------------------

void TutorialController::CheckInventoryTutorial() {
  DataController* d = data();
  if (!d || !d->HasLoadedData() || d->IsDoneTutorial(kInventory) || !d->IsDoneTask("0_1_8")) return;
  // Away from the board the play hint leads the player there first. "0012" stays unrecorded, so a
  // later check on the board can show the real hint.
  if (!BoardShown()) {
    BtnPlayTutorial(Text("Tut0012_1"));
    return;
  }
  GamePlayController* b = board();
  GameObject* button = b ? b->BtnInventory.get() : nullptr;
  const ResourceHelper* resources = catalogue();
  if (!button || !NewOverlay(resources ? resources->GetMergeTutorialCanvas(10) : nullptr, kInventory)) return;
  const platform::WeakRef<TutorialController> self(*this);
  Fill(Text("Tut0012_2"), button->position(), [self] {
    TutorialController* driver = self.get();
    if (!driver) return;
    // Recorded at the tap, whether or not the inventory panel can be reached from the button.
    driver->Record(kInventory);
    driver->CloseOverlay();
    GamePlayController* mainBoard = driver->board();
    GameObject* inventory = mainBoard ? mainBoard->BtnInventory.get() : nullptr;
    auto* holder = inventory ? inventory->GetComponent<InventoryHolder>() : nullptr;
    if (InventoryPanelController* panel = holder ? holder->ipc.get() : nullptr) panel->OnShow();
  });
}

void TutorialController::CheckLevelUpTutorial() {
  // One hint while it is up, however often a level-up becomes possible.
  if (CurrentTut == kLevelUp) return;
  DataController* d = data();
  if (!d || !d->HasLoadedData() || d->IsDoneTutorial(kLevelUp)) return;
  shell::UIController* hud = display.get();
  const platform::Text* level = hud ? hud->txtLevel.get() : nullptr;
  // The highlight goes on the parent of the level text, so that it surrounds the whole badge and
  // not just the number. Without a level text there is no hint.
  const GameObject* badge = level ? level->gameObject().parent() : nullptr;
  const ResourceHelper* resources = catalogue();
  if (!badge || !NewOverlay(resources ? resources->GetMergeTutorialCanvas(8) : nullptr, kLevelUp)) return;
  // Set only after the overlay exists. Setting it earlier would make the guard at the top block
  // each later attempt after one failure.
  CurrentTut = kLevelUp;
  const platform::WeakRef<TutorialController> self(*this);
  Fill(Text("Tut0008_1"), badge->position(), [self] {
    TutorialController* driver = self.get();
    if (!driver) return;
    driver->CloseOverlay();
    driver->Record(kLevelUp);
    if (PanelLevelController* panel = driver->levelPanel.get()) panel->OnShow();
    // The level panel has just been opened, so the claim hint waits for kClaimHintDelay before it
    // covers it.
    driver->Later(kClaimHintDelay, [](TutorialController& later) { later.ShowClaimRewradTutorial(); });
  });
}

void TutorialController::ShowClaimRewradTutorial() {
  const ResourceHelper* resources = catalogue();
  if (!NewOverlay(resources ? resources->GetMergeTutorialCanvas(9) : nullptr, kClaim)) return;
  const platform::WeakRef<TutorialController> self(*this);
  Fill(Text("Tut0009_1"), [self] {
    TutorialController* driver = self.get();
    if (!driver) return;
    driver->CloseOverlay();
    // The tap claims the level-up for the player, then records "0009". If the panel is gone, the
    // step is recorded all the same.
    if (PanelLevelController* panel = driver->levelPanel.get()) panel->OnBtnLevelUpClick();
    driver->Record(kClaim);
    driver->Later(kClaimHintDelay, [](TutorialController& d) {
      // Judged after the delay: a player who is on the board by then needs no hint to the play
      // button.
      if (!d.BoardShown()) d.BtnPlayTutorial(d.Text("Tut0009_2"));
    });
  });
}

// --- the event intro -----------------------------------------------------------------------------

PanelEventController* TutorialController::EventPanelOffering() const {
  // Returns the first panel that is visible with its select view, else null. Each step of the
  // event walk asks again before it shows and most ask again at the tap, so the walk stops when
  // the panel closes or changes its view.
  for (PanelEventController* panel : world().FindObjectsOfType<PanelEventController>()) {
    // Only the select view offers a new run: never over a finished run's rewards or the cool-down.
    if (Active(&panel->gameObject()) && Active(panel->SelectEvent.get())) return panel;
  }
  return nullptr;
}

// Starts a walk of three overlays, continued by ShowTutEvent3 and ShowTutEvent4. They share the id
// "Event1_01", which only the last tap records, so a walk broken off earlier starts again from
// here.
void TutorialController::ShowTutEvent2() {
  const DataController* d = data();
  if (!d || !d->HasLoadedData() || d->IsDoneTutorial("Event1_01") || !EventPanelOffering()) return;
  const ResourceHelper* resources = catalogue();
  if (!NewOverlay(resources ? resources->GetMergeTutorialEventCanvas(16) : nullptr, "Event1_01")) return;
  const platform::WeakRef<TutorialController> self(*this);
  Fill(Text("Event_Gameplay_0016"), [self] {
    TutorialController* driver = self.get();
    if (!driver) return;
    driver->CloseOverlay();
    driver->ShowTutEvent3();
  });
}

void TutorialController::ShowTutEvent3() {
  if (!EventPanelOffering()) return;
  const ResourceHelper* resources = catalogue();
  if (!NewOverlay(resources ? resources->GetMergeTutorialEventCanvas(17) : nullptr, "Event1_01")) return;
  const platform::WeakRef<TutorialController> self(*this);
  Fill(Text("Event_Gameplay_0017"), [self] {
    TutorialController* driver = self.get();
    if (!driver) return;
    PanelEventController* panel = driver->EventPanelOffering();
    if (!panel) return;
    // Chooses on the panel first and closes the overlay after it. The next step waits for
    // kPanelCheckDelay and then needs the select view to be still active, or it does not appear.
    panel->OnBtnGoCLick(1);
    driver->CloseOverlay();
    driver->Later(kPanelCheckDelay, [](TutorialController& d) { d.ShowTutEvent4(); });
  });
}

void TutorialController::ShowTutEvent4() {
  if (!EventPanelOffering()) return;
  const ResourceHelper* resources = catalogue();
  if (!NewOverlay(resources ? resources->GetMergeTutorialEventCanvas(18) : nullptr, "Event1_01")) return;
  const platform::WeakRef<TutorialController> self(*this);
  Fill(Text("Event_Gameplay_0018"), [self] {
    TutorialController* driver = self.get();
    if (!driver) return;
    driver->CloseOverlay();
    PanelEventController* panel = driver->EventPanelOffering();
    // The overlay is already closed here, so a panel that has gone ends the walk without a record
    // and without a confirmation.
    if (!panel) return;
    // Recorded before the scene changes, so the save that goes with the change holds it.
    driver->Record("Event1_01");
    panel->OnBtnConfirmYesClick();
  });
}

// --- the passive hand ----------------------------------------------------------------------------

void TutorialController::AcvitePassiveHand(platform::Vec3 position) {
  GameObject* hand = PassiveHand.get();
  if (!hand) return;
  // Moved before it is shown, so that the hand does not appear for a moment at its last place.
  hand->SetPosition(position);
  hand->SetActive(true);
}

void TutorialController::AcvitePassiveHand(platform::Vec3 position, const std::string& instanceID) {
  if (!BoardShown()) return;
  AcvitePassiveHand(position);
  // Remembered only when the board is shown; otherwise neither the hand nor the id changes.
  InstanceID = instanceID;
}

void TutorialController::DeAcvitePassiveHand() {
  GameObject* hand = PassiveHand.get();
  if (!hand || !hand->activeSelf()) return;
  // Stopped before the hand is hidden, or a running HandLoop would go on moving and animating it.
  StopAllCoroutines();
  hand->SetActive(false);
}

void TutorialController::DoPassiveInventoryTutorial(platform::Vec3 from, platform::Vec3 to) {
  Log::Info("DoPassiveInventoryTutorial");
  // Ends an earlier loop first, since two loops would pull the one hand to different places.
  StopAllCoroutines();
  const platform::Vec3 start{from.x, from.y, 0.0};
  const platform::Vec3 end{to.x, to.y, 0.0};
  // Makes the hand's speed the same for every distance, 5.6 units a second: 2.8 units take 0.5 s,
  // and a drag from (0, 0) to (3, 4) is 5 units long and takes about 0.89 s.
  const double distance = std::hypot(end.x - start.x, end.y - start.y);
  (void)StartCoroutine(HandLoop(start, end, distance * 0.5 / 2.8, kInventoryHandCycles, true));
}

platform::Routine TutorialController::HandLoop(platform::Vec3 from, platform::Vec3 to, double move, int cycles,
                                               bool inventory) {
  if (inventory) {
    // The conditions are tested after this wait and not before it, so that a player who has acted
    // meanwhile is not shown the hand.
    co_await platform::WaitForSeconds{kInventoryHandWait};
    // When set, this function replaces the test of board and inventory altogether.
    if (inventoryHandDue) {
      if (!inventoryHandDue()) co_return;
    } else {
      GamePlayController* b = board();
      const DataController* d = data();
      if (!b || !b->CheckShowPassiveInventory() || !d || !d->CanPutItemInInventory()) co_return;
    }
  } else {
    co_await platform::NextFrame{};
  }
  GameObject* hand = PassiveHand.get();
  if (!hand) co_return;
  hand->SetActive(true);
  // Set to zero for each run. It is a member, so the finished rounds can be read from outside the
  // routine.
  passiveInventoryCycles = 0;
  auto* skeleton = hand->GetComponent<platform::SkeletonAnimation>();
  platform::TweenManager* tweens = platform::TweenManager::Of(world());
  // With `cycles` at 0 or less the hand loops until the routine is stopped or the hand is gone. An
  // inventory round lasts 0.5 s, then `move`, then 1.0 s, so 2.0 s for a move of 0.5 s.
  while (cycles <= 0 || passiveInventoryCycles < cycles) {
    // The hand may be destroyed during any wait. The reference is tested after each one, because
    // `hand` and `skeleton` are plain pointers and would then dangle.
    if (!PassiveHand) co_return;
    hand->SetPosition(from);
    if (skeleton) (void)skeleton->SetAnimation(0, "press", false);
    co_await platform::WaitForSeconds{0.5};
    if (!PassiveHand) co_return;
    if (skeleton) (void)skeleton->SetAnimation(0, "idle", true);
    if (tweens) tweens->DOMove(*hand, to, move);
    // An inventory drag waits until the move has ended. The other kind waits a fixed 0.6 s, so a
    // longer `move` would still be running when the throw starts.
    co_await platform::WaitForSeconds{inventory ? move : 0.6};
    if (!PassiveHand) co_return;
    if (skeleton) (void)skeleton->SetAnimation(0, "throw", false);
    co_await platform::WaitForSeconds{1.0};
    ++passiveInventoryCycles;
  }
  // Looked up once more, since the last wait of the final round has passed since the test.
  if (GameObject* shown = PassiveHand.get()) shown->SetActive(false);
}

}  // namespace lumidell::events

namespace lumidell::events {

// Builds the layer, the hand and the driver, and links them to the HUD. The layer object owns the
// driver, so the returned pointer is not for the caller to delete.
TutorialController* PlaceHomeTutorial(platform::World& world, shell::UIController& display) {
  GameObject& layer = platform::CreateCanvasRoot(world, "TutorialLayer", kTutorialSortingOrder);
  // The passive hint hand points without blocking anything.
  GameObject& hand = theme::Place(layer, "PassiveHand", {0.0, 0.0}, {150.0, 150.0});
  // Moves the anchor from the middle of the 150 by 150 box to the point at 63 by 138, so that this
  // part of the hand lands on the position it is given.
  hand.SetPivot({0.42, 0.92});
  platform::Text& finger = theme::AddText(hand, "\xF0\x9F\x91\x86", theme::TextStyle::Title);
  finger.SetFontSize(110.0);
  finger.SetRaycastTarget(false);
  // HandLoop plays these three by name, so the names must match. The lengths fit its waits: the
  // press of 0.3 s ends within 0.5 s, the throw of 0.4 s within 1.0 s.
  hand.AddComponent<platform::SkeletonAnimation>(
      std::vector<platform::SkeletonAnimationData>{{"press", 0.3, {}}, {"idle", 1.0, {}}, {"throw", 0.4, {}}});
  hand.SetActive(false);

  auto& driver = layer.AddComponent<TutorialController>();
  driver.CanvasContain = layer;
  driver.PassiveHand = hand;
  driver.display = display;
  // Without the panels component both references stay empty. Steps that open the task or level
  // panel then close their overlay and open nothing.
  if (auto* panels = display.gameObject().GetComponent<shell::HomePanels>()) {
    driver.taskPanel = panels->taskPanel;
    driver.levelPanel = panels->levelPanel;
  }
  return &driver;
}

}  // namespace lumidell::events
