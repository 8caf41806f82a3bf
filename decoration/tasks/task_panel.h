#pragma once
// The task panel of the home scene: one row per open task with what it needs from the board and
// what it pays, the finish button on the rows that can be finished now, the per-house progress,
// the finished count, the player level, and a profile tab with the log-in or log-out button.
//
// The panel lives in the scene from the start and is filled even while hidden, so that its red
// dots are right. It decides nothing about tasks: the player's data scores them and the home
// display's finish chain finishes them; the panel shows, sorts and hands over.
//
// Every fill destroys the rows and builds new ones. A room picture a row is still loading when a
// later fill destroys it lands nowhere: the load holds only a weak handle to its row.

#include <memory>
#include <string>
#include <vector>

#include "board/ports/board_hooks.h"
#include "core/data/game_task.h"
#include "core/ports/account_screens.h"
#include "core/tools/template.h"
#include "platform/engine/component.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace platform

class TaskPanelController;

class TaskItemController final : public platform::Component {
 public:
  static constexpr int kFinishable = 999;

  std::shared_ptr<GameTask> gameTask;
  int TaskStatus = 0;
  platform::WeakRef<platform::GameObject> goType1;
  platform::WeakRef<platform::GameObject> goType4_5;
  platform::WeakRef<platform::Text> txtTaskDes;
  platform::WeakRef<platform::Text> txtTaskName;
  platform::WeakRef<platform::Image> HouseIcon;
  platform::WeakRef<platform::Image> RoomIcon;
  TemplateRef pfItem;
  platform::WeakRef<platform::GameObject> Content;
  TemplateRef pfItemReward;
  platform::WeakRef<platform::GameObject> RewardContent;
  platform::WeakRef<platform::GameObject> BtnFinish;
  platform::WeakRef<platform::GameObject> BtnGo;
  platform::WeakRef<TaskPanelController> panel;

  void SetUpData(std::shared_ptr<GameTask> task);
  // The player's data's score of the task: 999 when it can be finished now.
  int IsCompleteTask();
  void OnBtnFinishClick();
  void OnBtnGoClick();

 private:
  void SetUpFurnitureTask();
  void SetUpRoomTask();
  void ShowRoomIcon(const std::string& bundleName);
};

// The board re-checks the red dots through ITaskNotification whenever an item comes onto it; the
// cloud layer writes the logged-in player's name through IPlayerNameText.
class TaskPanelController final : public platform::Component, public ITaskNotification, public IPlayerNameText {
 public:
  static constexpr double kBarWidth = 115.0;
  static constexpr double kBarHeight = 24.0;

  TemplateRef pfTaskItem;
  platform::WeakRef<platform::GameObject> TaskContent;
  std::vector<platform::WeakRef<TaskItemController>> taskItemControllers;
  platform::WeakRef<platform::Animator> animator;
  std::vector<platform::WeakRef<platform::GameObject>> Notification;
  platform::WeakRef<platform::GameObject> goTabTaskOn, goTabTaskOff, goTabProfileOn, goTabProFileOff;
  platform::WeakRef<platform::GameObject> goTask, goProfile;
  platform::WeakRef<platform::Text> txtLevel;
  platform::WeakRef<platform::Text> txtTaskComplete;
  std::vector<platform::WeakRef<platform::Text>> taskPercent;
  std::vector<platform::WeakRef<platform::GameObject>> tasksProgressBar;
  platform::WeakRef<platform::GameObject> btnLogin;
  platform::WeakRef<platform::GameObject> btnLogOut;
  platform::WeakRef<platform::Text> txtPlayerName;
  platform::WeakRef<platform::Image> imgAvatar;
  platform::WeakRef<platform::GameObject> goLoginNotification;
  // Shown when the log-in prompt cannot be had in this build.
  platform::WeakRef<platform::GameObject> goSignInUnavailable;

  void OnShow();
  void OnHide();
  void SetUpData();
  void CheckNotification() override;
  void SetPlayerName(const std::string& name) override;
  void ActiveNotification(bool active);
  void ReorderTaskPos();
  TaskItemController* GetTaskItemController(const std::string& TaskID) const;
  void OnBtnTabTaskClick();
  void OnBtnTabProfileClick();
  void OnLoginClick();
  void OnClickLogOut();

  // Row spacing in the scrolled list.
  static constexpr double kRowHeight = 250.0;
  static constexpr double kRowGap = 18.0;

 private:
  platform::Routine DelayClose();
  // Plugged when the panel first opens (it is built hidden, so it never wakes before).
  platform::PartPlug namePlug_;
};

// The panel, hidden, under `canvas`, with its row and cell templates and bound controls.
TaskPanelController& BuildTaskPanel(platform::GameObject& canvas);

}  // namespace lumidell
