#pragma once
// The task list of an event board: one row per open event task with what it needs from the
// event board and what it pays, the finish button on the rows that can be finished now (first
// in the list), red dots while any can, the event's name and the countdown of its three days.
// A finished task completes at once through the event data, which pays before it saves.
//
// The countdown runs only while the panel is shown; once the run is over it reads
// "txt_finish". Leaving the scene with the panel open leaves nothing on the clock.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/ports/board_hooks.h"
#include "core/data/game_task.h"
#include "core/time/timer.h"
#include "core/tools/template.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace platform

class BaseEventDataController;
class TaskEventPanelController;

class TaskEvent1ItemController final : public platform::Component {
 public:
  static constexpr int kFinishable = 999;
  // The row pictures, taken by the third number of the task id modulo 4.
  static constexpr const char* kIconList[4] = {"\xF0\x9F\x8D\xB0", "\xF0\x9F\x8E\x81", "\xF0\x9F\x8D\xAD",
                                               "\xF0\x9F\x8E\x88"};

  std::shared_ptr<GameTask> gameTask;
  int TaskStatus = 0;
  int IconIndex = 0;
  platform::WeakRef<platform::GameObject> BtnFinish;
  platform::WeakRef<platform::Image> Icon;
  TemplateRef pfItem;
  platform::WeakRef<platform::GameObject> Content;
  TemplateRef pfItemReward;
  platform::WeakRef<platform::GameObject> RewardContent;
  platform::WeakRef<TaskEventPanelController> panel;

  void SetUpData(std::shared_ptr<GameTask> task);
  int IsCompleteTask();
  // Finishes the task once; a second press of the same row does nothing.
  void OnBtnFinishClick();

 private:
  bool finished_ = false;
};

// The event board re-checks the red dots through ITaskNotification.
class TaskEventPanelController final : public platform::Component, public ITimer, public ITaskNotification {
 public:
  static constexpr double kRowHeight = 250.0;
  static constexpr double kRowGap = 18.0;

  TemplateRef pfTaskItem;
  platform::WeakRef<platform::GameObject> TaskContent;
  platform::WeakRef<platform::Animator> animator;
  std::vector<platform::WeakRef<platform::GameObject>> Notification;
  platform::WeakRef<platform::Text> txtEventName;
  platform::WeakRef<platform::Text> txtTimeRemain;  // its parent is the countdown's frame
  std::vector<platform::WeakRef<TaskEvent1ItemController>> taskItemControllers;
  // The scene's event tutorial check, after opening and after closing; nothing until set.
  std::function<void()> CheckEventTutorial;

  void OnShow();
  void OnHide();
  void SetUpData();
  void CheckNotification() override;
  void ReorderTaskPos();
  void ActiveNotification(bool active);
  TaskEvent1ItemController* GetTaskItemController(const std::string& TaskID) const;
  void OnTick() override;
  void OnAddTime(int) override {}
  void UpdateEventTextTime(const std::string& text);

 protected:
  void OnDisable() override;

 private:
  platform::Routine DelayClose();
};

TaskEventPanelController& BuildTaskEventPanel(platform::GameObject& canvas);

}  // namespace lumidell
