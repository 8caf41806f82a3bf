/*
 * Fills the task panel with one row for each current task and handles its tabs, account buttons
 * and closing. Showing the panel calls its SetUpData, which throws away the old rows, builds new
 * ones and lets each row work out its buttons and TaskStatus. The panel then sets the notification
 * dots and sorts the rows by that status, so the rows have to be filled first. A row's finish and
 * go buttons call the finish chain and then hide the panel through the row's weak link to it. Most
 * neighbours are looked up when needed, and their step is skipped when they are absent.
 */
#include "decoration/tasks/task_panel.h"

#include <algorithm>
#include <climits>

#include "board/board_controller.h"
#include "board/display_item.h"
#include "core/app/audio_controller.h"
#include "core/app/resource_helper.h"
#include "core/app/scene_controller.h"
#include "core/data/data_controller.h"
#include "core/data/deco_ids.h"
#include "core/data/item_id.h"
#include "core/services/database_controller.h"
#include "core/time/global_timer.h"
#include "core/ui/panel_protocol.h"
#include "core/ui/theme.h"
#include "decoration/bundles/bundlewick.h"
#include "decoration/panel_parts.h"
#include "decoration/ports/home_hooks.h"
#include "platform/anim/animator.h"
#include "platform/base/ipreferences.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;
using platform::Vec2;

namespace {

constexpr const char* kSfxTaskComplete = "sfx_task_complete";
constexpr double kTutorialCheckDelay = 0.4;

// Only the first "{0}" is replaced, and a text without one comes back unchanged: "Reach level {0}"
// with "5" becomes "Reach level 5".
std::string ReplaceFirstPlaceholder(std::string text, const std::string& value) {
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

void ClearChildren(GameObject* parent) {
  if (parent) deco_panels::ClearChildren(*parent);
}

}  // namespace

// --- one row ------------------------------------------------------------------------------------

int TaskItemController::IsCompleteTask() {
  DataController* data = DataController::Instance(world());
  // Without data, a task or a task ID the answer is 0, the same status a freshly reset row has.
  if (!data || !gameTask || !gameTask->TaskID) return 0;
  return data->IsCompleteTask(*gameTask->TaskID);
}

// Everything is switched off first, so a refilled row keeps nothing from its last task and a null
// task leaves it blank. Types 4 and 5 are filled as room tasks, all other types as furniture
// tasks.
void TaskItemController::SetUpData(std::shared_ptr<GameTask> task) {
  TaskStatus = 0;
  gameTask = std::move(task);
  SetActive(goType1, false);
  SetActive(goType4_5, false);
  SetActive(BtnFinish, false);
  SetActive(BtnGo, false);
  if (!gameTask) return;
  if (gameTask->TaskType == 4 || gameTask->TaskType == 5) {
    SetUpRoomTask();
  } else {
    SetUpFurnitureTask();
  }
}

void TaskItemController::SetUpFurnitureTask() {
  SetActive(goType1, true);
  platform::World& w = world();
  DataController* data = DataController::Instance(w);
  const ResourceHelper* catalogue = ResourceHelper::Instance(w);
  const std::string furniture = gameTask->FunitureID.value_or("");
  const std::optional<TaskFurnitureIdParts> parts = ParseTaskFurnitureId(furniture);
  // The room picture stays hidden until ShowRoomIcon has one to show, as loading may take a while.
  // If the furniture ID cannot be parsed, it stays hidden.
  if (platform::Image* room = RoomIcon.get()) room->gameObject().SetActive(false);
  if (parts) {
    const int h = parts->furniture.house;
    const int r = parts->furniture.room;
    if (platform::Image* house = HouseIcon.get()) {
      deco_panels::ShowPicture(*house, deco_panels::RoomAvatar(w, DecoIds::Room(DecoIds::House(h), r) + "_AVA"));
    }
    // The bundle name is built from the two parsed numbers: house 0 and room 1 give "room_0_1".
    ShowRoomIcon("room_" + std::to_string(h) + "_" + std::to_string(r));
  } else {
    Log::Error("TaskItemController: task \"" + gameTask->TaskID.value_or("") + "\" names no furniture: \"" + furniture +
               "\"");
  }

  ClearChildren(Content.get());
  if (GameObject* content = Content.get(); content && pfItem) {
    for (const KeyValue& condition : gameTask->CompleteCondition) {
      const std::string id = condition.Key.value_or("");
      GameObject& cell = pfItem->Instantiate(w, content, "Item");
      const int have = data ? data->CountItem(id) : 0;
      // A count that is not a number can never be met.
      const int need = condition.GetValueToInt().value_or(INT_MAX);
      if (auto* item = cell.GetComponent<DisplayItem>()) {
        const IconSprite icon = catalogue ? catalogue->GetIconSprite(id) : IconSprite{};
        // Having 2 of a needed "3" shows "2/3" with the met flag false and the missing flag true.
        // The text uses the raw value, so a need that is not a number is still shown as written.
        item->SetUpData(icon, std::to_string(have) + "/" + condition.Value.value_or(""), have >= need, have < need,
                        false);
      }
      if (auto* button = cell.GetComponent<platform::Button>()) {
        // The ID is copied into the handler because the loop's string is gone by the time of a
        // tap. The board is also looked up at the tap, so one that has since been replaced is not
        // used.
        button->onClick.Add(*this, [this, id] {
          const ResourceHelper* helper = ResourceHelper::Instance(world());
          auto* board = helper ? dynamic_cast<BoardController*>(helper->BoardController.get()) : nullptr;
          if (board) board->ShowLisItemByItemTypeID(id);
        });
      }
    }
    deco_panels::LayOutRow(*content, 14.0);
  }

  // The status comes from the data controller and not from the counts compared in the cells above.
  TaskStatus = IsCompleteTask();
  const bool finishable = TaskStatus == kFinishable;
  SetActive(BtnFinish, finishable);
  // ReorderTaskPos sets the sibling order again after all rows are filled; this matters for a row
  // that is filled on its own.
  if (finishable) gameObject().SetAsFirstSibling();
  if (!finishable) {
    // If the hooks are missing or cannot tell what is on screen, the go button stays off, as
    // SetUpData left it.
    const IRoomSwitchHooks* roomSwitch = deco_panels::RoomSwitch(w);
    const std::optional<bool> roomOnScreen = roomSwitch ? roomSwitch->IsRoomOnScreen() : std::nullopt;
    if (roomOnScreen) SetActive(BtnGo, *roomOnScreen);
  }

  ClearChildren(RewardContent.get());
  if (GameObject* rewards = RewardContent.get(); rewards && pfItemReward) {
    for (const KeyValue& reward : gameTask->Rewards) {
      GameObject& cell = pfItemReward->Instantiate(w, rewards, "Reward");
      if (auto* item = cell.GetComponent<DisplayItem>()) {
        const IconSprite icon = catalogue ? catalogue->GetIconSprite(reward.Key.value_or("")) : IconSprite{};
        item->SetUpData(icon, reward.Value.value_or(""), false);
      }
    }
    deco_panels::LayOutRow(*rewards, 10.0);
  }
}

// Tries three ways in turn: a bundle already loaded is used at once, the default room is loaded on
// the spot, and any other is requested from local storage with the same callback, which may run
// later.
void TaskItemController::ShowRoomIcon(const std::string& bundleName) {
  Bundlewick* bundles = Bundlewick::Instance(world());
  if (!bundles) return;
  const std::string spriteName = gameTask->FunitureID.value_or("") + "_ICON";
  // Only this row's own picture is set, and only while the row is still there.
  auto show = [self = platform::WeakRef<TaskItemController>(*this), spriteName](const LoadedBundle& bundle) {
    TaskItemController* row = self.get();
    // A row a later fill has cleared is switched off until its destroy; neither is touched.
    if (!row || !row->gameObject().activeSelf()) return;
    platform::Image* icon = row->RoomIcon.get();
    if (!icon) return;
    std::optional<IconSprite> picture = bundle.LoadSprite(spriteName);
    // The catalogue is asked only when the bundle has no sprite of that name.
    if (!picture) {
      if (const ResourceHelper* catalogue = ResourceHelper::Instance(row->world())) {
        picture = catalogue->GetHotFixSprite(spriteName);
      }
    }
    deco_panels::ShowPicture(*icon, picture);
    icon->gameObject().SetActive(true);
  };
  if (const LoadedBundle* loaded = bundles->FindBundle(bundleName)) {
    show(*loaded);
    return;
  }
  if (bundleName == "room_0_0") {
    bundles->LoadDefaultRoom0_0();
    // The default load takes no callback, so the bundle is looked up again; if it is still not
    // there, the row goes without a picture.
    if (const LoadedBundle* loaded = bundles->FindBundle(bundleName)) show(*loaded);
    return;
  }
  // A room that cannot be had leaves the row without its picture.
  (void)bundles->LoadBundleFromLocalStorage("", bundleName, show, [](const std::string&) {});
}

void TaskItemController::SetUpRoomTask() {
  SetActive(goType4_5, true);
  platform::World& w = world();
  const std::string newRoom = gameTask->NewRoomID.value_or("");
  const std::string newHouse = gameTask->NewApartmentID.value_or("");
  std::string avatar;
  // A new room takes precedence when both IDs are set. With neither, the description and the house
  // picture are left as they are.
  if (!newRoom.empty()) {
    if (platform::Text* text = txtTaskDes.get()) text->SetText(deco_panels::Translate(w, "txt_Task_NewRoom_des"));
    avatar = newRoom;
  } else if (!newHouse.empty()) {
    if (platform::Text* text = txtTaskDes.get()) text->SetText(deco_panels::Translate(w, "txt_Task_NewApartment_des"));
    avatar = newHouse;
  }
  if (!avatar.empty()) {
    if (platform::Image* house = HouseIcon.get())
      deco_panels::ShowPicture(*house, deco_panels::RoomAvatar(w, avatar + "_AVA"));
  }

  // The needed level is the value under key "2"; the last such entry wins. A missing entry or a
  // value that is not a number leaves 0, so the task can be finished at once by a player of level
  // 0 or higher.
  int required = 0;
  for (const KeyValue& requirement : gameTask->UnlockRequirements) {
    if (requirement.Key == "2") required = requirement.GetValueToInt().value_or(0);
  }
  const DataController* data = DataController::Instance(w);
  const int level = data ? data->Level() : 0;
  const bool reached = level >= required;
  SetActive(BtnFinish, reached);
  if (reached) {
    SetActive(BtnGo, false);
    TaskStatus = kFinishable;
    return;
  }
  const IRoomSwitchHooks* roomSwitch = deco_panels::RoomSwitch(w);
  // Missing hooks count as not being in game play, so the go button shows, unlike in a furniture
  // row, where an unknown state hides it.
  SetActive(BtnGo, !(roomSwitch && roomSwitch->IsInGamePlay()));
  // The order of the checks matches the one above, so the text about the missing level is for the
  // same room or apartment as the picture. It replaces the plain description set earlier.
  const char* key = !newRoom.empty()    ? "txt_Task_NewRoom_Not_Enough_Level_des"
                    : !newHouse.empty() ? "txt_Task_NewApartment_Not_Enough_Level_des"
                                        : nullptr;
  if (key) {
    if (platform::Text* text = txtTaskDes.get()) {
      text->SetText(ReplaceFirstPlaceholder(deco_panels::Translate(w, key), std::to_string(required)));
    }
  }
  TaskStatus = 0;
}

void TaskItemController::OnBtnFinishClick() {
  // Keep what the chain needs: closing the panel may be followed by a fill that destroys the row.
  const std::shared_ptr<GameTask> task = gameTask;
  // World and panel are fetched before the chain runs. After OnFinishTask only these locals are
  // read, so the function does not depend on the row still being there.
  platform::World& w = world();
  TaskPanelController* owner = panel.get();
  if (task) {
    if (IFinishChainHooks* chain = deco_panels::FinishChain(w)) chain->OnFinishTask(*task);
  }
  if (owner) owner->OnHide();
  if (AudioController* audio = AudioController::Instance(w)) audio->PlaySoundGamePlay(kSfxTaskComplete);
}

void TaskItemController::OnBtnGoClick() {
  // The panel is read before the hook is called, so no member of the row is needed afterwards.
  TaskPanelController* owner = panel.get();
  if (IFinishChainHooks* chain = deco_panels::FinishChain(world())) chain->OnBtnPlayClick();
  if (owner) owner->OnHide();
}

// --- the panel -------------------------------------------------------------------------------

void TaskPanelController::OnShow() {
  gameObject().SetActive(true);
  SetActive(goLoginNotification, false);
  SetUpData();
  (void)StartCoroutine([](TaskPanelController& self) -> platform::Routine {
    // The panel comes in as a parameter because the lambda object is a temporary: anything it
    // captured would be gone when the coroutine resumes after the wait. The realtime wait does not
    // depend on the game's time scale.
    co_await platform::WaitForSecondsRealtime{kTutorialCheckDelay};
    if (ITutorialHooks* tutorials = deco_panels::Tutorials(self.world())) tutorials->CheckFirstMergeTutorial();
  }(*this));
  // The panel opens on the task tab each time, whichever tab was open when it was closed.
  OnBtnTabTaskClick();
  if (ITutorialHooks* tutorials = deco_panels::Tutorials(world())) tutorials->DeAcvitePassiveHand();
  const auto* preferences = world().services().Get<platform::IPreferences>();
  // Only a stored login type of 1 counts as logged in; a missing entry or missing preferences
  // count as logged out.
  const bool loggedIn = preferences && preferences->GetInt(DataController::kLoginTypeKey, 0) == 1;
  SetActive(btnLogin, !loggedIn);
  SetActive(btnLogOut, loggedIn);
  if (loggedIn) {
    // The plug is kept between showings, so opening the panel again does not connect it twice. It
    // is made before the name is requested, so that the panel can already receive it.
    if (!namePlug_) namePlug_ = world().parts().Plug<IPlayerNameText>(*this);
    if (DatabaseController* cloud = DatabaseController::Instance(world())) cloud->GetSocialUserName();
  } else {
    const ResourceHelper* catalogue = ResourceHelper::Instance(world());
    // Without a catalogue the task counts as not done, so the notice is shown.
    SetActive(goLoginNotification, !(catalogue && catalogue->IsDoneTask0_1_16));
  }
}

void TaskPanelController::SetPlayerName(const std::string& name) {
  // An empty name leaves the text that is already there.
  if (platform::Text* text = txtPlayerName.get(); text && !name.empty()) text->SetText(name);
}

// This returns at once; the panel stays active until DelayClose has run to its end.
void TaskPanelController::OnHide() { (void)StartCoroutine(DelayClose()); }

platform::Routine TaskPanelController::DelayClose() {
  if (platform::Animator* player = animator.get()) player->Play(ui::kDisappearState);
  // The object must stay active during the wait, or the closing animation would not be seen. The
  // passive tutorial is started only after the panel is gone.
  co_await platform::WaitForSeconds{ui::panel_close::kTaskPanel.wait};
  gameObject().SetActive(false);
  if (ITutorialHooks* tutorials = deco_panels::Tutorials(world())) tutorials->DoPassvieTutorial();
}

void TaskPanelController::SetUpData() {
  platform::World& w = world();
  for (const auto& row : taskItemControllers) {
    if (TaskItemController* item = row.get()) {
      // Switching the row off is more than looks: a picture that arrives late in ShowRoomIcon
      // checks this flag to tell a cleared row from a live one.
      item->gameObject().SetActive(false);
      w.Destroy(item->gameObject());
    }
  }
  taskItemControllers.clear();
  DataController* data = DataController::Instance(w);
  GameObject* content = TaskContent.get();
  if (data && content && pfTaskItem) {
    for (const std::shared_ptr<GameTask>& task : data->ListGameCurrentTasks) {
      if (!task) continue;
      GameObject& rowObject = pfTaskItem->Instantiate(w, content, "TaskItem");
      auto* row = rowObject.GetComponent<TaskItemController>();
      if (!row) continue;
      // The link is set before the row is filled, because its finish and go buttons need it to
      // close the panel.
      row->panel = *this;
      row->SetUpData(task);
      taskItemControllers.emplace_back(*row);
    }
    // Puts the list back to its starting position, so a refill does not keep the old scroll
    // offset.
    content->SetAnchoredPosition({0.0, 0.0});
  }
  if (data) {
    if (platform::Text* level = txtLevel.get()) level->SetText(std::to_string(data->Level()));
    if (platform::Text* count = txtTaskComplete.get()) {
      count->SetText(std::to_string(data->GetGameData().DoneTasks.size()) + "/" +
                     std::to_string(data->ListGameTasksData.size()));
    }
    const std::map<std::string, int> totals = data->CountTaskByApartment();
    const std::map<std::string, int> done = data->CountTaskInGameByApartment();
    for (std::size_t i = 0; i < taskPercent.size(); ++i) {
      // The position in the list doubles as the house number: entry 0 shows the totals found under
      // "0".
      const std::string house = std::to_string(i);
      const auto total = totals.find(house);
      const auto finished = done.find(house);
      // A house missing from the totals counts as 0 tasks, and the check for 0 below keeps the
      // division from running on it.
      const int t = total == totals.end() ? 0 : total->second;
      const int d = finished == done.end() ? 0 : finished->second;
      const float p = t == 0 ? 0.0f : static_cast<float>(d) / static_cast<float>(t);
      // There may be fewer bars than percent texts; the extra houses then show only their text.
      if (i < tasksProgressBar.size()) {
        if (GameObject* bar = tasksProgressBar[i].get()) bar->SetSizeDelta({p * kBarWidth, kBarHeight});
      }
      if (platform::Text* text = taskPercent[i].get()) {
        // The cast cuts off the fraction: 3 of 12 tasks give a quarter of the bar and "25%", and 2
        // of 3 give "66%".
        text->SetText(std::to_string(static_cast<int>(p * 100.0f)) + "%");
      }
    }
  }
  CheckNotification();
  // Comes last because it sorts by the TaskStatus that each row's SetUpData has just stored.
  ReorderTaskPos();
}

// One finishable row is enough, so the search stops at the first. It asks the data controller
// through IsCompleteTask and does not read the stored TaskStatus.
void TaskPanelController::CheckNotification() {
  for (const auto& row : taskItemControllers) {
    TaskItemController* item = row.get();
    if (item && item->IsCompleteTask() == TaskItemController::kFinishable) {
      ActiveNotification(true);
      return;
    }
  }
  ActiveNotification(false);
}

void TaskPanelController::ActiveNotification(bool active) {
  for (const auto& dot : Notification) SetActive(dot, active);
  if (!active) return;
  const DataController* data = DataController::Instance(world());
  const ResourceHelper* catalogue = ResourceHelper::Instance(world());
  // The passive hand is started only between two steps: task "0_1_1" is done and the catalogue's
  // flag for the later one is not yet set.
  if (data && catalogue && data->IsDoneTask("0_1_1") && !catalogue->IsDoneTask0_1_4) {
    if (ITutorialHooks* tutorials = deco_panels::Tutorials(world())) tutorials->AcvitePassiveHand();
  }
}

void TaskPanelController::ReorderTaskPos() {
  if (taskItemControllers.empty()) return;
  // Higher status comes first and rows that no longer exist go to the end. The sort is stable, so
  // rows with statuses 0, 1, 0 end up as second, first, third, and equal ones keep the order of
  // the task list.
  std::stable_sort(taskItemControllers.begin(), taskItemControllers.end(),
                   [](const platform::WeakRef<TaskItemController>& a, const platform::WeakRef<TaskItemController>& b) {
                     const int sa = a ? a->TaskStatus : INT_MIN;
                     const int sb = b ? b->TaskStatus : INT_MIN;
                     return sa > sb;
                   });
  int index = 0;
  for (const auto& row : taskItemControllers) {
    TaskItemController* item = row.get();
    // A missing row is skipped without raising the index, so it leaves no gap in the list.
    if (!item) continue;
    GameObject& go = item->gameObject();
    // Moving each row to the end in turn makes the sibling order match the sorted order.
    go.SetAsLastSibling();
    go.SetAnchoredPosition({0.0, -index * (kRowHeight + kRowGap)});
    ++index;
  }
  if (GameObject* content = TaskContent.get()) {
    // The height covers one row and one gap for each row placed, including a gap below the last;
    // the width is kept.
    content->SetSizeDelta({content->sizeDelta().x, index * (kRowHeight + kRowGap)});
  }
}

// Returns null when no row has this task; a task without an ID does not match. The row still
// belongs to the panel and is destroyed by its next SetUpData, so the pointer should not be
// stored.
TaskItemController* TaskPanelController::GetTaskItemController(const std::string& TaskID) const {
  for (const auto& row : taskItemControllers) {
    TaskItemController* item = row.get();
    if (item && item->gameTask && item->gameTask->TaskID == TaskID) return item;
  }
  return nullptr;
}

// Sets the same six objects as OnBtnTabProfileClick, each to the opposite value; an object added
// to one tab has to be handled in both methods.
void TaskPanelController::OnBtnTabTaskClick() {
  SetActive(goTabTaskOn, true);
  SetActive(goTabProFileOff, true);
  SetActive(goTask, true);
  SetActive(goTabTaskOff, false);
  SetActive(goTabProfileOn, false);
  SetActive(goProfile, false);
}

void TaskPanelController::OnBtnTabProfileClick() {
  SetActive(goTabTaskOn, false);
  SetActive(goTabProFileOff, false);
  SetActive(goTask, false);
  SetActive(goTabTaskOff, true);
  SetActive(goTabProfileOn, true);
  SetActive(goProfile, true);
}

void TaskPanelController::OnLoginClick() {
  IAccountHooks* account = deco_panels::Account(world());
  GameObject* parent = gameObject().parent();
  // The prompt is opened under the panel's parent. If there is no account service, no parent, or
  // the prompt does not open, the notice that sign-in is unavailable is shown instead.
  if (account && parent && account->OpenLoginPrompt(*parent)) return;
  SetActive(goSignInUnavailable, true);
}

void TaskPanelController::OnClickLogOut() {
  // Each service is optional and a missing one skips only its own step, so the scene is still
  // reloaded when there is no account service or timer.
  if (IAccountHooks* account = deco_panels::Account(world())) account->LogOutSocial();
  if (GlobalTimer* timer = GlobalTimer::Instance(world())) timer->ClearTimers();
  // Unsaved on purpose: the next player's save must not be written over by this one's.
  if (SceneController* scenes = SceneController::Instance(world())) scenes->LoadScene("GamePlay", false);
}

}  // namespace lumidell
