/*
 * Passes requests from the decoration panels, the display's finish chain and the buttons on to
 * whichever object can carry them out. Awake registers this component under each port it
 * implements, and calls then come in through those ports or straight from button handlers. The
 * methods look up their target at the moment of the call, through a weak reference, a scene-wide
 * instance or the world's parts, and a missing target mostly turns the call into a no-op. Two of
 * them instead build a pop-up from a catalogue template.
 */
#include "shell/home/home_panels.h"

#include "board/game_play_controller.h"
#include "board/ports/board_hooks.h"
#include "core/app/resource_helper.h"
#include "core/services/database_controller.h"
#include "decoration/houses/room_popups.h"
#include "decoration/houses/select_house.h"
#include "decoration/levels/level_panel.h"
#include "decoration/ports/main_tutorial.h"
#include "decoration/rooms/deco_controller.h"
#include "decoration/rooms/deco_room_controller.h"
#include "decoration/tasks/task_panel.h"
#include "platform/base/check.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "shell/panels/account_panels.h"
#include "shell/panels/base_panel.h"
#include "shell/panels/settings_panel.h"

namespace lumidell::shell {

using platform::GameObject;
using platform::Log;

namespace {

// A copy of a pop-up template under the display's layer, so it shows over the counters.
template <typename Popup>
Popup* SpawnPopup(platform::World& world, UIController* display, const TemplateRef& popup, const char* name) {
  // Both are needed before anything is created: the display is the parent of the copy, and the
  // template is its source. Callers get null and must test it.
  if (!display || !popup) {
    Log::Warning(std::string("HomePanels: no display or no template to show ") + name + " with");
    return nullptr;
  }
  GameObject& copy = popup->Instantiate(world, &display->gameObject(), name);
  auto* controller = copy.GetComponent<Popup>();
  // A copy without its controller could not be filled in, so it is destroyed rather than left
  // standing on the display. The null controller is still what gets returned.
  if (!controller) {
    Log::Error(std::string("HomePanels: the ") + name + " template has no controller");
    world.Destroy(copy);
  }
  return controller;
}

}  // namespace

// The template argument names the port under which this object is found, so a new hook interface
// needs its own Plug here and a larger hookPlugs_ array. Nothing here reads the panel references,
// because the scene builder fills them only after adding this component.
void HomePanels::Awake() {
  platform::PartRegistry& parts = world().parts();
  hookPlugs_ = {parts.Plug<IFinishChainHooks>(*this), parts.Plug<IRewardHooks>(*this),
                parts.Plug<IRoomSwitchHooks>(*this),  parts.Plug<ITutorialHooks>(*this),
                parts.Plug<IAccountHooks>(*this),     parts.Plug<IAdsHooks>(*this)};
  panelsPlug_ = world().parts().Plug<ITaskFinishPanels>(*this);
}

// --- buttons -------------------------------------------------------------------------------------

void HomePanels::OnBtnTaskClick() {
  if (TaskPanelController* panel = taskPanel.get()) panel->OnShow();
}

void HomePanels::OnBtnLevelCLick() {
  if (PanelLevelController* panel = levelPanel.get()) panel->OnShow();
}

void HomePanels::OnBtnHouseClick() {
  if (SelectHouseController* screen = selectHouse.get()) screen->OnShow();
}

// --- the finish chain's panels ---------------------------------------------------------------------

void HomePanels::SetUpData() {
  if (TaskPanelController* panel = taskPanel.get()) panel->SetUpData();
}

// A missing catalogue ends the call quietly, while a missing template is logged by SpawnPopup. The
// room is handed over only once the copy exists.
void HomePanels::ShowNewRoom(const std::string& roomID) {
  const ResourceHelper* catalogue = ResourceHelper::Instance(world());
  if (!catalogue) return;
  if (auto* popup = SpawnPopup<NewRoomPanel>(world(), display.get(), catalogue->pfNewRoom, "pfNewRoom")) {
    popup->SetUpData(roomID);
  }
}

void HomePanels::ShowNewApartment(int house) {
  const ResourceHelper* catalogue = ResourceHelper::Instance(world());
  if (!catalogue) return;
  if (auto* popup = SpawnPopup<NewApartment>(world(), display.get(), catalogue->pfNewApartment, "pfNewApartment")) {
    popup->ShowNewApartment(house);
  }
}

// --- the hooks of the decoration panels -------------------------------------------------------------

void HomePanels::OnFinishTask(const GameTask& gameTask) {
  // The result is dropped on purpose; the port returns nothing, so the caller cannot wait on it.
  if (UIController* d = display.get()) (void)d->OnFinishTask(gameTask);
}

void HomePanels::OnBtnPlayClick() {
  if (UIController* d = display.get()) d->OnBtnPlayClick();
}

void HomePanels::FlyReward(const std::string& rewardID, GameObject& from, bool scatter) {
  if (UIController* d = display.get()) (void)d->FlyGrantedReward(rewardID, from, scatter);
}

void HomePanels::SetTextLevel() {
  UIController* d = display.get();
  // Unlike the neighbouring forwards, this one treats a missing display as a broken assumption.
  // The return keeps the two calls below off a null pointer.
  if (!LUMIDELL_CHECK(d != nullptr, "the home panels sit on the home display")) return;
  d->SetTextLevel();
  d->UpdateEXP(false);
}

void HomePanels::ShowAllMainMenuUI() {
  if (UIController* d = display.get()) d->ShowAllMainMenuUI(false);
}

void HomePanels::HideAllMainMenuUI() {
  if (UIController* d = display.get()) d->HideAllMainMenuUI(false);
}

// The room view is looked up on each call rather than kept, so no pointer to it can go stale
// between calls.
void HomePanels::ShowAnimationChangeRoom(bool showBackgroundLoading) {
  if (DecoController* view = DecoController::Instance(world())) view->ShowAnimationChangeRoom(showBackgroundLoading);
}

void HomePanels::InitRoom(int house, int room) {
  if (DecoController* view = DecoController::Instance(world())) view->InitRoom(house, room);
}

// Three answers: empty when there is no room view or it holds no room, false when the room exists
// but it or a parent is inactive, true when it is active. Callers must not read empty as false.
std::optional<bool> HomePanels::IsRoomOnScreen() const {
  const DecoController* view = DecoController::Instance(world());
  const DecoRoomController* shown = view ? view->dcr.get() : nullptr;
  if (!shown) return std::nullopt;
  return shown->gameObject().activeInHierarchy();
}

// The scene builder links a board only when it could make one, so a display without a board
// answers false.
bool HomePanels::IsInGamePlay() const {
  const UIController* d = display.get();
  const GamePlayController* board = d ? d->board.get() : nullptr;
  return board && board->IsInGamePlay();
}

void HomePanels::DeAcvitePassiveHand() {
  // The board tutorial is told first and in every case; the main tutorial driver follows only if
  // one is plugged in.
  tutorial_.DeAcvitePassiveHand();
  if (IMainTutorial* driver = world().parts().Get<IMainTutorial>()) driver->DeAcvitePassiveHand();
}

bool HomePanels::CheckFirstMergeTutorial() {
  IMainTutorial* driver = world().parts().Get<IMainTutorial>();
  return driver && driver->CheckFirstMergeTutorial();
}

void HomePanels::CheckLevelUpTutorial() {
  if (IMainTutorial* driver = world().parts().Get<IMainTutorial>()) driver->CheckLevelUpTutorial();
}

void HomePanels::AcvitePassiveHand() {
  IMainTutorial* driver = world().parts().Get<IMainTutorial>();
  if (!driver) return;
  const UIController* hud = display.get();
  const GamePlayController* mainBoard = hud ? hud->board.get() : nullptr;
  const GameObject* button = nullptr;
  // The choice depends on the board being in play, not on which button exists. With the board in
  // play and its goBtnTask unset, button stays null and no hand is shown, even if the display has
  // a task button.
  if (mainBoard && mainBoard->IsInGamePlay()) {
    button = mainBoard->goBtnTask.get();
  } else if (hud) {
    button = hud->goBtnTask.get();
  }
  if (button) driver->AcvitePassiveHand(button->position());
}

void HomePanels::DoPassvieTutorial() {
  const UIController* hud = display.get();
  if (GamePlayController* mainBoard = hud ? hud->board.get() : nullptr) {
    // Outside play the hint is skipped, so closing the task panel over the rooms does not start
    // one on the hidden board.
    if (mainBoard->IsInGamePlay()) mainBoard->DoPassvieTutorial();
  }
}

void HomePanels::OnOpenRateUs() {
  if (SettingPanelController* settings = FindSettingPanel(world())) settings->OnOpenRateUs();
}

// The shell:: prefix is required: inside the class the bare name finds this method first, which
// takes a GameObject and not a world.
bool HomePanels::OpenLoginPrompt(GameObject&) { return shell::OpenLoginPrompt(world()); }

void HomePanels::LogOutSocial() {
  if (DatabaseController* cloud = DatabaseController::Instance(world())) cloud->LogOutSocial();
}

void HomePanels::ShowInterstitial(int trigger) {
  if (UIController* d = display.get()) d->ShowInterstitial(trigger);
}

}  // namespace lumidell::shell
