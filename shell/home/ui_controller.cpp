/*
 * Runs the home display: it fills the counters, slides the menus, draws the curtain over a change
 * between room and board, and takes a finished task through to its reward. Start plugs the display
 * into the world under four interfaces, then waits for the room before SetUpUI. Work that must
 * wait for the curtain is left as a string in the room view's CallbackAction, which
 * RunCallbackAction picks up once the curtain has opened. DoneTask and chain_ together mark a
 * finish in progress: while either is set, OnFinishTask refuses another task.
 */
#include "shell/home/ui_controller.h"

#include <utility>

#include "board/game_play_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/deco_ids.h"
#include "core/data/ingame_item_data.h"
#include "core/data/item_id.h"
#include "core/ports/translations.h"
#include "core/services/database_controller.h"
#include "core/tools/smart_pool.h"
#include "decoration/item_done_task_controller.h"
#include "decoration/levels/level_panel.h"
#include "decoration/ports/main_tutorial.h"
#include "decoration/rooms/deco_controller.h"
#include "decoration/rooms/deco_room_controller.h"
#include "decoration/rooms/item_deco_controller.h"
#include "platform/anim/animator.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/base/guid.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/ads/ads_service.h"
#include "shell/ads/buy_energy_controller.h"
#include "shell/ads/free_video_rewards.h"
#include "shell/home/home_panels.h"
#include "shell/panels/account_panels.h"
#include "shell/panels/base_panel.h"
#include "shell/panels/in_game_notification.h"
#include "shell/panels/panel_infomation_controller.h"
#include "shell/shop/shop_window.h"

namespace lumidell::shell {

using platform::GameObject;
using platform::Log;

namespace {

constexpr const char* kSoundTransition = "sfx_transition";
constexpr const char* kSoundIconOut = "base_button";

// A count that is not a number, or not positive, asks for nothing.
int CountOf(const KeyValue& entry) {
  const platform::Result<int> count = entry.GetValueToInt();
  return count && *count > 0 ? *count : 0;
}

// The counters' pictures are the catalogue's, which may read its icon table only once the scene
// has started: they are shown again from it then.
void ShowCatalogueIcon(const platform::WeakRef<GameObject>& badge, const IconSprite& icon) {
  GameObject* picture = badge ? badge->Find("Icon") : nullptr;
  platform::Image* image = picture ? picture->GetComponent<platform::Image>() : nullptr;
  // An icon without a name leaves the picture the badge already has.
  if (image && !icon.name.empty()) icon.ShowIn(*image);
}

}  // namespace

// One run of the finish chain. Every icon's landing action holds it, and it holds the input
// blocker: when the icons go without landing (their scene went), the blocker goes down with
// the last of them.
struct UIController::Chain {
  // Held for its lifetime alone: resetting it, or dropping the last holder of the chain, gives up
  // this chain's hold on the input.
  std::shared_ptr<void> block;
  // Set by the normal finish and by EndChain. Icons still in the air keep the chain alive after
  // that, and their landings are turned away by this flag.
  bool ended = false;
};

UIController::UIController(HudServices services) : UIMainController(std::move(services), Slot::Main) {}

UIController::~UIController() = default;

void UIController::Start() {
  UIMainController::Start();
  // The plugs are kept in members, and they are in place before the set-up coroutine starts, so
  // the display can be found by its interfaces while the room is still loading.
  boardPlug_ = world().parts().Plug<IBoardDisplay>(*this);
  shellPlug_ = world().parts().Plug<IRoomShell>(*this);
  screenPlug_ = world().parts().Plug<IBoardScreen>(*this);
  noticePlug_ = world().parts().Plug<IGameNotice>(*this);
  const ResourceHelper& catalogue = services().resources;
  ShowCatalogueIcon(goCoin, catalogue.IconCoin);
  ShowCatalogueIcon(goGem, catalogue.IconGem);
  ShowCatalogueIcon(goEnergy, catalogue.IconEnergy);
  ShowCatalogueIcon(goExp, catalogue.IconEXP);
  (void)StartCoroutine(WaitForRoomThenSetUp());
}

platform::Routine UIController::WaitForRoomThenSetUp() {
  co_await platform::WaitForSeconds{kStartWait};
  // The counters and the task rows are filled once the room is there; a scene without a room
  // view (the board alone) fills them at once.
  while (true) {
    // The view is looked up again on each pass, so a view that disappears during the wait ends the
    // loop instead of leaving a stale pointer.
    const DecoController* view = deco();
    if (!view || view->IsFinishLoadRoom) break;
    co_await platform::NextFrame{};
  }
  SetUpUI();
  // A player who logged in on an earlier run is signed in again without a prompt.
  if (DatabaseController* cloud = DatabaseController::Instance(world())) cloud->CheckSilentLogin();
}

// Looked up on each call instead of being kept, and null in a scene without a room view, so
// callers test the result.
DecoController* UIController::deco() const { return DecoController::Instance(world()); }

ITaskFinishPanels* UIController::panels() const { return world().parts().Get<ITaskFinishPanels>(); }

void UIController::SetUpUI() {
  SetTextEnergy();
  SetTextLevel();
  SetTextGold();
  SetTextGem();
  UpdateEXP(false);
  // A task left over from before the set-up is dropped, otherwise OnFinishTask would go on
  // refusing new ones.
  DoneTask.reset();
  ShowAllMainMenuUI(false);
  if (ITaskFinishPanels* p = panels()) p->SetUpData();
  SetUpBtnEvent();
  if (ShopController* shop = shopController.get()) {
    shop->SetUpShopButton();
    shop->CheckNotification();
  }
}

void UIController::SetUpBtnEvent() {
  // The open and the locked event button are switched from the same flag, so one is on while the
  // other is off. This is read again when SetUpUI runs, not when the task is finished.
  const bool open = services().data.IsDoneTask("1_5_1");
  if (GameObject* button = goBtnEvent.get()) button->SetActive(open);
  if (GameObject* locked = goBtnEventDisable.get()) locked->SetActive(!open);
}

void UIController::UpdateEventTextTime(const std::string& text) {
  platform::Text* timer = txtEventTimer.get();
  if (!timer) return;
  // An empty text hides the timer's whole parent, not just the letters; the next non-empty text
  // brings it back.
  if (GameObject* parent = timer->gameObject().parent()) parent->SetActive(!text.empty());
  timer->SetText(text);
}

// --- menus ---------------------------------------------------------------------------------------

void UIController::Play(const platform::WeakRef<platform::Animator>& animator, const char* state) {
  if (platform::Animator* a = animator.get()) a->Play(state);
}

void UIController::ShowTopMenu() { Play(AniTopLeft, "TopLeftOn"); }
void UIController::ShowLeft() { Play(AniLeft, "LeftOn"); }
void UIController::ShowRight() { Play(AniRight, "RightOn"); }
void UIController::ShowButtonRight() { Play(AniButtonRight, "BtnRightIn"); }
void UIController::ShowBottomLeft() { Play(AniBotLeft, "BottomLeftOn"); }
void UIController::ShowBottomRight() { Play(AniBotRight, "BottomRightOn"); }
// Plays the state name of the top left menu on the right corner's own animator, as HideTopRight
// does with the matching off state. That animator therefore has to know these two names.
void UIController::ShowTopRight() { Play(AniTopRight, "TopLeftOn"); }
void UIController::HideTopMenu() { Play(AniTopLeft, "TopLeftOff"); }
void UIController::HideLeft() { Play(AniLeft, "LeftOff"); }
void UIController::HideRight() { Play(AniRight, "RightOff"); }
void UIController::HideButtonRight() { Play(AniButtonRight, "BtnRightOut"); }
void UIController::HideBottomLeft() { Play(AniBotLeft, "BottomLeftOff"); }
void UIController::HideBottomRight() { Play(AniBotRight, "BottomRightOff"); }
void UIController::HideTopRight() { Play(AniTopRight, "TopLeftOff"); }

void UIController::ShowAllMainMenuUI(bool ignoreTopMenu) {
  // The counters come before the two guards below: they are shown even while furniture is being
  // changed or the board is open, and the guards hold back the home buttons alone.
  if (!ignoreTopMenu) ShowTopMenu();
  const DecoController* view = deco();
  if (view && view->isChangingFurniture) return;
  // Over the board only the counters show: whatever closes a panel there, the home buttons
  // stay away from the cells.
  if (const GamePlayController* mainBoard = board.get(); mainBoard && mainBoard->IsInGamePlay()) return;
  ShowLeft();
  ShowRight();
  ShowButtonRight();
  ShowBottomLeft();
  ShowBottomRight();
  ShowTopRight();
}

void UIController::HideAllMainMenuUI(bool ignoreTopMenu) {
  const DecoController* view = deco();
  // Unlike in ShowAllMainMenuUI, a furniture change stops everything here, the counters included.
  // There is no guard for the board, so the menus can be put away from there too.
  if (view && view->isChangingFurniture) return;
  if (!ignoreTopMenu) HideTopMenu();
  HideLeft();
  HideRight();
  HideButtonRight();
  HideBottomRight();
  HideBottomLeft();
  HideTopRight();
}

// --- the curtain -----------------------------------------------------------------------------------

void UIController::ShowRideau(bool showBackgroundLoading) {
  PlaySound(kSoundTransition);
  if (GameObject* back = BackgroundLoading.get()) back->SetActive(showBackgroundLoading);
  if (platform::SkeletonAnimation* curtain = sgRideau.get()) curtain->gameObject().SetActive(true);
  if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) {
    // The call falls due later, when the scene may be gone, so it holds the text weakly.
    const platform::WeakRef<GameObject> text = goTextLoading;
    tweens->DelayedCall(kCurtainTextDelay, [text] {
      if (GameObject* loading = text.get()) loading->SetActive(true);
    });
  }
  if (platform::SkeletonAnimation* curtain = sgRideau.get()) curtain->SetAnimation(0, "start", false);
}

void UIController::HideRideau() {
  PlaySound(kSoundTransition);
  if (FreeRubyVideoRewards* corner = relaxCorner.get()) corner->CheckEnableButton();
  if (GameObject* back = BackgroundLoading.get()) back->SetActive(false);
  // Returns at once; the curtain opens inside the coroutine after its own wait. That is why
  // callers may ask for it in the same call that closed the curtain.
  StartCoroutine(OpenCurtain());
}

platform::Routine UIController::OpenCurtain() {
  co_await platform::WaitForSeconds{kCurtainOpenWait};
  // The loading text's switch-on falls due at the same moment when the curtain closes and opens
  // in one call: it must not come back on over the opened curtain.
  co_await platform::NextFrame{};
  if (GameObject* loading = goTextLoading.get()) loading->SetActive(false);
  if (platform::SkeletonAnimation* curtain = sgRideau.get()) curtain->SetAnimation(0, "end", false);
  co_await platform::WaitForSeconds{kCurtainOffWait};
  if (platform::SkeletonAnimation* curtain = sgRideau.get()) curtain->gameObject().SetActive(false);
  // Runs last, with the curtain's object already off, so that panels and flying icons started by
  // the pending action are not hidden behind it.
  RunCallbackAction();
}

void UIController::RunCallbackAction() {
  DecoController* view = deco();
  if (!view) return;
  // A copy, because the view's own string is cleared before the action is carried out.
  const std::string action = view->CallbackAction;
  if (action.empty()) {
    // Nothing pending: the first-start steps. A tutorial step that starts keeps the login reward
    // and the starter offer away; the login reward is offered once to a player logged in with an
    // account.
    if (IMainTutorial* tutorial = world().parts().Get<IMainTutorial>()) {
      // The second check is asked only when the first starts nothing, so one opening of the
      // curtain starts at most one of these two steps.
      if (tutorial->CheckFirstTutorial() || tutorial->CheckFirstMergeTutorial()) return;
    }
    ShowLoginRewardOnce();
    ShowStarterPackOnce();
    return;
  }
  // Cleared before acting: the next opening of the curtain must not repeat the action, and a new
  // one set while this one runs is not wiped out.
  view->CallbackAction.clear();
  if (action == "FinishTask") {
    // The task may have been dropped since the action was left, for example by SetUpUI; then there
    // is nothing to finish.
    if (DoneTask) DoFinishTask();
  } else if (action == "FinishTask_NewRoom") {
    if (ITaskFinishPanels* p = panels()) {
      p->ShowNewRoom(DecoIds::Room(DecoIds::House(view->CurrentSelectedHouse), view->CurrentSelectedRoom));
    }
  } else if (action == "FinishTask_NewApartment") {
    if (ITaskFinishPanels* p = panels()) p->ShowNewApartment(view->CurrentSelectedHouse);
  }
}

void UIController::ShowLoginRewardOnce() {
  DataController& data = services().data;
  // Until the saved data is loaded the claim record says nothing reliable, so the offer waits for
  // a later opening of the curtain.
  if (!data.HasLoadedData() || data.GetGameData().hasClaimLoginReward != 0) return;
  const auto* preferences = world().services().Get<platform::IPreferences>();
  // The key has to exist and hold 1. A missing key or another value counts as not logged in with
  // an account, and no panel is built.
  if (!preferences || !preferences->HasKey(DatabaseController::LOGIN_TYPE) ||
      preferences->GetInt(DatabaseController::LOGIN_TYPE, 0) != 1)
    return;
  // One panel at a time: the curtain opens many times before the player answers it. The panel
  // itself pays only while the record says it was not claimed.
  if (loginReward_) return;
  loginReward_ = BuildLoginReward(gameObject()).gameObject();
}

// --- room and board ------------------------------------------------------------------------------

void UIController::OnBtnPlayClick() {
  // The menus go first and the curtain closes over them. The swap to the board waits for
  // kSwitchDelay, while HideRideau below has already started counting kCurtainOpenWait; the swap
  // has to come first, or the player would see it happen.
  HideAllMainMenuUI(false);
  ShowRideau(false);
  if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) {
    const platform::WeakRef<UIController> self(*this);
    tweens->DelayedCall(kSwitchDelay, [self] {
      UIController* display = self.get();
      if (!display) return;
      if (DecoController* view = display->deco()) view->ActiveRoom(false);
      if (GamePlayController* mainBoard = display->board.get()) {
        GameData& game = display->services().data.GetGameData();
        // The saved board, queue, inventory, unlock levels and initial items are handed over
        // before InitGameBoard sets the board up.
        mainBoard->InitInGameData(game.IIDOnBoard, game.ListItemInQueue, game.IIDInInventory,
                                  game.CurrentUnlockItemLevel, game.ListInitItemIDs);
        mainBoard->InitGameBoard();
      }
      // HideAllMainMenuUI took the counters away as well. They alone are brought back, since the
      // home buttons stay off the board.
      display->ShowTopMenu();
    });
  }
  HideRideau();
}

void UIController::OnBtnBack2DecorClick() {
  ShowRideau(false);
  if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) {
    const platform::WeakRef<UIController> self(*this);
    tweens->DelayedCall(kSwitchDelay, [self] {
      UIController* display = self.get();
      if (!display) return;
      if (DecoController* view = display->deco()) view->ActiveRoom(true);
      // The board is put away before the menus are asked for, because ShowAllMainMenuUI stops
      // after the counters while the board reports that it is in play.
      if (GamePlayController* mainBoard = display->board.get()) mainBoard->HideGameBoard();
      display->ShowAllMainMenuUI(false);
      display->ShowInterstitial(1);
    });
  }
  HideRideau();
}

void UIController::ShowBuyEnergy() {
  if (BuyEnergyController* panel = buyEnergy.get()) panel->OnShow();
}

void UIController::ShowInterstitial(int trigger) {
  if (IAdsRules* rules = world().parts().Get<IAdsService>()) rules->ShowInterstitial(trigger);
}

void UIController::ChangeRoom(int house, int room) {
  // Closes the curtain and swaps the room behind it, but does not open it again: that takes a
  // separate HideRideau call. A caller that wants something done afterwards sets CallbackAction on
  // the view before calling this.
  HideAllMainMenuUI(false);
  ShowRideau(false);
  platform::TweenManager* tweens = platform::TweenManager::Of(world());
  if (!tweens) return;
  const platform::WeakRef<UIController> self(*this);
  tweens->DelayedCall(kSwitchDelay, [self, house, room] {
    UIController* display = self.get();
    if (!display) return;
    if (DecoController* view = display->deco()) view->InitRoom(house, room);
    if (GamePlayController* mainBoard = display->board.get()) mainBoard->HideGameBoard();
    display->ShowAllMainMenuUI(false);
  });
}

// --- the finish chain ------------------------------------------------------------------------------

platform::Status UIController::OnFinishTask(const GameTask& gameTask) {
  // Takes one of two ways. Task types 4 and 5 are handed in on the spot and followed by a room
  // change. Other types go through the icon flight, and there Ok means that the finish was
  // accepted, not that the items are handed in or the reward paid.
  const std::string id = gameTask.TaskID.value_or("");
  // DoneTask covers the time from acceptance to the first icon, chain_ the flight itself. Both are
  // tested so that a second tap in either stretch cannot start a second finish.
  if (DoneTask || chain_) {
    Log::Warning("UIController: task \"" + id + "\" asked to finish while another finishes; ignored");
    return platform::Error{"a task is finishing", platform::ErrorKind::Invalid};
  }
  DataController& data = services().data;
  if (gameTask.TaskType == 4 || gameTask.TaskType == 5) {
    // Handed in before anything on screen changes, so a refusal returns with the room and the task
    // rows as they were.
    if (auto handed = data.OnFinishTask(gameTask); !handed) {
      Log::Warning("UIController: task \"" + id + "\" was not finished: " + handed.message());
      return handed;
    }
    SpawnTaskReward(gameTask);
    DoneTask.reset();
    if (ITaskFinishPanels* p = panels()) p->SetUpData();
    DecoController* view = deco();
    // A new room wins over a new apartment when the task names both. With neither, or without a
    // room view, the last branch changes to room 0 of house 0 and leaves no action behind.
    if (const auto room = ParseRoomId(gameTask.NewRoomID.value_or("")); room && view) {
      view->CallbackAction = "FinishTask_NewRoom";
      ChangeRoom(room->house, room->room);
    } else if (const auto house = ParseHouseId(gameTask.NewApartmentID.value_or("")); house && view) {
      view->CallbackAction = "FinishTask_NewApartment";
      ChangeRoom(*house, 0);
    } else {
      ChangeRoom(0, 0);
    }
    return platform::Status::Ok();
  }

  if (data.IsCompleteTask(id) != kScoreFinishable) {
    Log::Warning("UIController: task \"" + id + "\" cannot be finished now; its items are not all on the board");
    return platform::Error{"the task cannot be finished now", platform::ErrorKind::Invalid};
  }
  // Parsed before DoneTask is set, so a bad furniture ID is refused without leaving a finish in
  // progress.
  const auto target = ParseTaskFurnitureId(gameTask.FunitureID.value_or(""));
  if (!target) {
    Log::Error("UIController: task \"" + id + "\" names no furniture style (\"" + gameTask.FunitureID.value_or("") +
               "\"); not finished");
    return platform::Error{"the task names no furniture style", platform::ErrorKind::Invalid};
  }
  // From here on the task counts as finishing. A way out that does not lead to DoFinishTask has to
  // reset it, as the missing view does below.
  DoneTask = gameTask;
  const std::string roomID = DecoIds::Room(DecoIds::House(target->furniture.house), target->furniture.room);
  DecoController* view = deco();
  const DecoRoomController* shown = view ? view->dcr.get() : nullptr;
  // The flight can start without the curtain only if the task's own room is loaded and visible; a
  // room that is loaded but switched off, as behind the board, goes through ChangeRoom.
  if (shown && shown->gameObject().activeInHierarchy() && shown->RoomID == roomID) {
    if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) {
      const platform::WeakRef<UIController> self(*this);
      tweens->DelayedCall(kSameRoomFinishDelay, [self] {
        // SetUpUI can clear the task during the delay, so it is tested again.
        if (UIController* display = self.get(); display && display->DoneTask) display->DoFinishTask();
      });
    } else {
      DoFinishTask();
    }
    return platform::Status::Ok();
  }
  if (!view) {
    DoneTask.reset();
    Log::Error("UIController: no room view to finish task \"" + id + "\" in");
    return platform::Error{"no room view", platform::ErrorKind::Invalid};
  }
  // The finish goes on when the curtain has opened: RunCallbackAction reads this word and calls
  // DoFinishTask.
  view->CallbackAction = "FinishTask";
  ChangeRoom(target->furniture.house, target->furniture.room);
  return platform::Status::Ok();
}

// Searches the room now in the view, without comparing room IDs. Null when no task is finishing,
// its furniture ID does not parse, no room is loaded or the room has no such slot.
ItemDecoController* UIController::FindDoneTaskSlot() const {
  if (!DoneTask) return nullptr;
  const std::string furniture = DoneTask->FunitureID.value_or("");
  const auto parts = ParseTaskFurnitureId(furniture);
  DecoController* view = deco();
  const DecoRoomController* room = view ? view->dcr.get() : nullptr;
  if (!parts || !room) return nullptr;
  return room->GetItemDecoControllerByID(parts->furnitureId);
}

void UIController::DoFinishTask() {
  if (!DoneTask || chain_) return;
  // The chain and its input block exist before the slot is looked up, so EndChain can clean up a
  // failure in the same way as a later one.
  chain_ = std::make_shared<Chain>();
  chain_->block = HoldBlock();
  ItemDecoController* slot = FindDoneTaskSlot();
  if (!slot) {
    EndChain("its furniture is not in the room on screen");
    return;
  }
  platform::WeakRef<GameObject> target;
  if (platform::Animator* button = slot->aniChangeFurnitureBtn.get()) target = button->gameObject();
  DoneTaskFinishFlyCount = 0;
  DoneTaskFinishFlyMax = 0;
  // The full number of icons is counted before the first one is spawned. Conditions asking for 2
  // and 1 give a maximum of 3; counting while spawning would let an early landing reach the
  // maximum and finish the task too soon.
  for (const KeyValue& entry : DoneTask->CompleteCondition) {
    const int count = CountOf(entry);
    for (int i = 0; i < count; ++i) ++DoneTaskFinishFlyMax;
  }
  // A task that asks for nothing has nothing to fly: it is handed in at once.
  if (DoneTaskFinishFlyMax == 0) {
    // The call raises the landing count to 1, which is not below the maximum of 0, so it goes
    // straight on to handing in.
    OnDoneTaskFinishFly(chain_);
    return;
  }
  // The icons fly on the display's own layer, over its counters and menus.
  GameObject* layer = &gameObject();
  const GameObject* from = goBtnPlay.get();
  const std::shared_ptr<Chain> chain = chain_;
  const platform::WeakRef<UIController> self(*this);
  // The keys are copied out first because a landing inside the loop below can end the chain and
  // reset DoneTask, which would pull the condition list away from under the iteration.
  std::vector<std::string> ids;
  for (const KeyValue& entry : DoneTask->CompleteCondition) {
    const int count = CountOf(entry);
    for (int i = 0; i < count; ++i) ids.push_back(entry.Key.value_or(""));
  }
  for (const std::string& item : ids) {
    // The display is held weakly and the chain strongly: icons keep the input blocked while they
    // fly, but do not keep a display that has gone.
    auto landed = [self, chain] {
      if (UIController* display = self.get()) display->OnDoneTaskFinishFly(chain);
    };
    const TemplateRef& icon = services().resources.pfItemDoneTask;
    GameObject* spawned = (icon && layer) ? services().pool.Spawn(icon, *layer) : nullptr;
    auto* fly = spawned ? spawned->GetComponent<ItemDoneTaskController>() : nullptr;
    if (!fly) {
      // No icon to show this item with: it counts as landed, so the chain still ends.
      if (spawned) hollern::tools::DespawnThroughPool(*spawned);
      Log::Warning("UIController: no pop-and-fly icon for item \"" + item + "\"; counted as delivered");
      landed();
      // That landing may have been the last one, or the data may have refused the task; in both
      // cases the chain is over and no further icon belongs to it.
      if (!chain_ || chain_ != chain) return;
      continue;
    }
    PlaySound(kSoundIconOut);
    if (from) spawned->SetPosition(from->position());
    fly->SetUpData(item, target, landed, true);
  }
}

// The chain comes by value, so it outlives the reset of chain_ below and can still be marked ended
// and unblocked.
void UIController::OnDoneTaskFinishFly(std::shared_ptr<Chain> chain) {
  if (!chain || chain != chain_ || chain->ended) return;  // a landing of a chain that already ended
  ++DoneTaskFinishFlyCount;
  if (DoneTaskFinishFlyCount < DoneTaskFinishFlyMax) return;
  // A copy, since DoneTask is reset before the task's ID is used for the last time.
  const GameTask task = *DoneTask;
  const std::string id = task.TaskID.value_or("");
  // The items are handed in first: only an accepted task unlocks its style and pays.
  if (auto handed = services().data.OnFinishTask(task); !handed) {
    EndChain("the data refused it: " + handed.message());
    return;
  }
  if (ItemDecoController* slot = FindDoneTaskSlot()) {
    // Styles count from 1 in the furniture ID and from 0 in the slot: style 2 unlocks index 1.
    if (const auto parts = ParseTaskFurnitureId(task.FunitureID.value_or(""))) slot->UnlockStyle(parts->style - 1);
  }
  // Has to run before DoneTask is reset, because it finds the slot the rewards fly from through
  // DoneTask.
  SpawnTaskReward(task);
  DoneTask.reset();
  chain_.reset();
  // The task, the chain and the input block are all given up before the panels and the tutorial
  // are called, so these find the display ready for the next task.
  chain->ended = true;
  chain->block.reset();
  if (ITaskFinishPanels* p = panels()) p->SetUpData();
  if (IMainTutorial* tutorial = world().parts().Get<IMainTutorial>()) {
    if (id == "0_1_1") tutorial->BtnPlayTutorial(GameText(world(), "Tut0007_3"));
    if (id == "0_1_2") tutorial->TutCoreLoop();
  }
}

void UIController::EndChain(const std::string& why) {
  // Read before DoneTask is reset, for the log line. The items stay with the player, since this
  // path does not hand them in.
  const std::string id = DoneTask ? DoneTask->TaskID.value_or("") : "";
  Log::Warning("UIController: the finish of task \"" + id + "\" ended without granting anything; " + why);
  if (chain_) {
    chain_->ended = true;
    chain_->block.reset();
  }
  chain_.reset();
  DoneTask.reset();
}

void UIController::ReleaseInputBlocker() {
  // Does nothing when no chain is running. Icons still in the air land later and are ignored, so
  // the task is not finished and can be asked for again.
  if (chain_) EndChain("the room view gave it up");
}

void UIController::SpawnTaskReward(const GameTask& gameTask) {
  if (gameTask.TaskType == 4 || gameTask.TaskType == 5) return;
  if (!gameTask.FunitureID || gameTask.FunitureID->empty()) return;
  ItemDecoController* slot = FindDoneTaskSlot();
  const GameObject* from = nullptr;
  if (slot) {
    if (platform::Animator* button = slot->aniChangeFurnitureBtn.get()) from = &button->gameObject();
  }
  // Rewards fly from the furniture's change button, or from the play button when the slot or its
  // button is missing. With neither there is no starting point, and no reward is spawned.
  if (!from) from = goBtnPlay.get();
  if (!from) return;
  for (const KeyValue& reward : gameTask.Rewards) {
    const int count = CountOf(reward);
    // One call for each unit: a reward with a count of 3 is spawned three times.
    for (int i = 0; i < count; ++i) (void)SpawnReward(reward.Key.value_or(""), *from, true);
  }
  if (IMainTutorial* tutorial = world().parts().Get<IMainTutorial>()) tutorial->CheckInventoryTutorial();
}

platform::WeakRef<GameObject> UIController::GetFlyAnimationTarget(int TypeItemID) {
  switch (TypeItemID) {
    case 20: return goCoin;
    case 22: return goEnergy;
    case 35: return goGem;
    case 36: return goExp;
    default: break;
  }
  const GamePlayController* mainBoard = board.get();
  // Types without a counter of their own fly to the queue while the board is open, and to the play
  // button from the home screen.
  if (mainBoard && mainBoard->IsInGamePlay()) return tfInQueue;
  return goBtnPlay;
}

// --- the board's side ------------------------------------------------------------------------------

void UIController::SpawnRewardCoin(int value, GameObject& from, bool ajustSpawnPos) {
  // Adapts the board's signature to the base class, which does the work. The cast picks the
  // overload taking a const object, and the qualified name keeps the call from coming back here.
  // The three methods below do the same.
  UIMainController::SpawnRewardCoin(value, static_cast<const GameObject&>(from), ajustSpawnPos);
}
void UIController::SpawnRewardGem(int value, GameObject& from, bool ajustSpawnPos) {
  UIMainController::SpawnRewardGem(value, static_cast<const GameObject&>(from), ajustSpawnPos);
}
void UIController::SpawnRewardEnergy(int value, GameObject& from, bool ajustSpawnPos) {
  UIMainController::SpawnRewardEnergy(value, static_cast<const GameObject&>(from), ajustSpawnPos);
}
void UIController::SpawnRewardEXP(int value, GameObject& from, bool ajustSpawnPos) {
  UIMainController::SpawnRewardEXP(value, static_cast<const GameObject&>(from), ajustSpawnPos);
}

// --- the room's side -------------------------------------------------------------------------------

void UIController::ShowPanel(platform::Component& panel, int kind) {
  // The room's side passes the panel type as a plain number; it is cast without a range check, so
  // it has to be a value of PanelType.
  BasePanel::EntryOf(panel.gameObject()).OnShow(static_cast<PanelType>(kind));
}

void UIController::HidePanel(platform::Component& panel) { BasePanel::EntryOf(panel.gameObject()).OnHide(); }

void UIController::ShowInGameNotification(const std::string& text) {
  if (InGameNotification* toast = inGameNotification.get()) {
    toast->OnShow(text);
  } else {
    Log::Info("UIController: " + text);
  }
}

void UIController::ShowReward(std::vector<KeyValue> rewards, bool immediatelyClaimed) {
  // The panels are expected on the display's own object, not on a child.
  const HomePanels* home = gameObject().GetComponent<HomePanels>();
  RewardPanelController* panel = home ? home->rewardPanel.get() : nullptr;
  if (!panel) {
    Log::Warning("ShowReward: this scene has no reward panel; nothing is shown or granted");
    return;
  }
  panel->OnShow(std::move(rewards), immediatelyClaimed);
}

platform::Status UIController::SpawnItemReward(const std::string& rewardID, const GameObject& spawnPosition,
                                               bool ajustSpawnPos) {
  DataController& data = services().data;
  auto* guids = world().services().Get<platform::IGuidSource>();
  // The ID has to parse, be known to the item data and have a GUID source for its record. All
  // three are tested before the queue is touched, so a refusal adds nothing.
  if (!ParseItemId(rewardID) || !data.GetItemDataBase(rewardID) || !guids) {
    Log::Error("SpawnItemReward: refused the item \"" + rewardID + "\"");
    return platform::Error{"SpawnItemReward: refused the item " + rewardID};
  }
  auto record = std::make_shared<IngameItemData>(rewardID, std::make_shared<Point>(0, 0), *guids);
  record->ITEM_STATUS = ITEM_STATUS::NONE;
  data.AddItemInQueue(record, false);
  // The item is already in the queue at this point. An error from the flight concerns the
  // animation, and a caller that tries again on it would add the item twice.
  return FlyGrantedReward(rewardID, spawnPosition, ajustSpawnPos);
}

void UIController::ShowShop(int PanelIndex) {
  ShopController* shop = shopController.get();
  if (!shop) {
    Log::Info("UIController: the shop page " + std::to_string(PanelIndex) + " was asked for; there is no shop");
    return;
  }
  // While the shop forbids showing, the request is dropped without a message and not remembered.
  if (!shop->canShowShop) return;
  shop->OnShow(PanelIndex);
}

void UIController::CheckShopNotification() {
  if (ShopController* shop = shopController.get()) shop->CheckNotification();
}

void UIController::ShowStarterPackOnce() {
  // Asked once, when the display first opens its curtain (the arrival at home); the finish of
  // the unlocking task shows the offer through the task hook.
  if (IsShowStarterPack) return;
  // Set before the shop and its unlocking task are tested, so the one chance is spent even when
  // the shop is still locked.
  IsShowStarterPack = true;
  ShopController* shop = shopController.get();
  if (shop && services().data.IsDoneTask(kUnlockShopTask)) shop->ShowStarterPack();
}

void UIController::OnBtnEventDisableClick() {
  // Tapping the locked event button explains what is missing instead of opening anything; without
  // the information panel the tap has no effect.
  if (PanelInfomationController* information = panelInformation.get()) {
    information->OnShow(GameText(world(), "txt_unlock_event2"));
  }
}

void UIController::OnBtnPlayHalloweenDisable() { OnBtnEventDisableClick(); }

}  // namespace lumidell::shell
