/*
 * Shows the running event's open tasks as rows on a scrolling card and passes a press on a finish
 * button to the event data. BuildTaskEventPanel makes the hidden panel, OnShow starts the
 * countdown and fills it, and SetUpData builds new rows before it sets the red dots and sorts.
 * Sorting reads the TaskStatus that each row stored while it was filled, so the filling has to
 * come first. A finished row closes the panel through its back reference, and the closing routine
 * then runs the tutorial check.
 */
#include "events/panels/task_event_panel.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "board/board_controller.h"
#include "board/display_item.h"
#include "core/app/audio_controller.h"
#include "core/app/resource_helper.h"
#include "core/ui/panel_protocol.h"
#include "core/ui/theme.h"
#include "decoration/panel_parts.h"
#include "events/event_data/base_event_data_controller.h"
#include "events/panels/event_panel_parts.h"
#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;
using platform::Vec2;
namespace colors = theme::colors;

namespace {

constexpr double kOpenCheckDelay = 0.4;  // real time

// The third number of a task id, 0 when there is none.
int TaskNumber(const std::string& id) {
  // Reads the digits after the last underscore: "5_2_7" gives 7. No underscore, an empty tail or
  // any other character in the tail gives 0.
  const std::size_t last = id.rfind('_');
  if (last == std::string::npos) return 0;
  int n = 0;
  for (std::size_t i = last + 1; i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return 0;
    // The cap keeps n at 1,000,000 or less, so the next step reaches at most 10,000,009 and fits
    // an int. A very long number ends at the cap instead of overflowing.
    n = std::min(n * 10 + (id[i] - '0'), 1'000'000);
  }
  return n;
}

}  // namespace

// --- one row -------------------------------------------------------------------------------------

int TaskEvent1ItemController::IsCompleteTask() {
  // The event is asked anew on each call, so the answer can differ from the TaskStatus stored when
  // the row was filled. A missing event, task or task id gives 0, which counts as not finishable.
  BaseEventDataController* event = event_panels::CurrentEvent(world());
  if (!event || !gameTask || !gameTask->TaskID) return 0;
  return event->IsCompleteTask(*gameTask->TaskID);
}

void TaskEvent1ItemController::SetUpData(std::shared_ptr<GameTask> task) {
  gameTask = std::move(task);
  TaskStatus = 0;
  // Clears the press guard, so a row that is filled again can be finished again.
  finished_ = false;
  if (!gameTask) return;
  platform::World& w = world();
  // An id ending in "_7" gives 7 % 4 = 3, the last picture, and an id without a number gives the
  // first. TaskNumber is never negative, so the index stays within 0 to 3.
  IconIndex = TaskNumber(gameTask->TaskID.value_or("")) % 4;
  if (platform::Image* icon = Icon.get()) icon->SetEmoji(kIconList[IconIndex]);
  const BaseEventDataController* event = event_panels::CurrentEvent(w);
  const ResourceHelper* catalogue = ResourceHelper::Instance(w);

  if (GameObject* content = Content.get()) {
    deco_panels::ClearChildren(*content);
    for (const KeyValue& condition : gameTask->CompleteCondition) {
      if (!pfItem) break;
      const std::string id = condition.Key.value_or("");
      GameObject& cell = pfItem->Instantiate(w, content, "Item");
      const int have = event ? event->CountItem(id) : 0;
      // A needed amount that is not a number becomes INT_MAX, so the condition does not pass as
      // met by accident, while the label still prints the raw text. With 2 on the board and "3"
      // needed, the cell reads "2/3" and have >= need is false.
      const int need = condition.GetValueToInt().value_or(INT_MAX);
      if (auto* item = cell.GetComponent<DisplayItem>()) {
        item->SetUpData(catalogue ? catalogue->GetIconSprite(id) : IconSprite{},
                        std::to_string(have) + "/" + condition.Value.value_or(""), have >= need, have < need, false);
      }
      if (auto* button = cell.GetComponent<platform::Button>()) {
        // The handler keeps its own copy of the id, because the loop's string is gone by the time
        // of a press. The board is looked up at the press as well, so a press without a board does
        // nothing.
        button->onClick.Add(*this, [this, id] {
          const ResourceHelper* helper = ResourceHelper::Instance(world());
          auto* board = helper ? dynamic_cast<BoardController*>(helper->BoardController.get()) : nullptr;
          if (board) board->ShowLisItemByItemTypeID(id);
        });
      }
    }
    deco_panels::LayOutRow(*content, 14.0);
  }

  TaskStatus = IsCompleteTask();
  const bool finishable = TaskStatus == kFinishable;
  SetActive(BtnFinish, finishable);
  // Puts a finishable row first among its siblings as it is filled. When the whole panel is
  // filled, ReorderTaskPos sets the final order afterwards.
  if (finishable) gameObject().SetAsFirstSibling();

  if (GameObject* rewards = RewardContent.get()) {
    deco_panels::ClearChildren(*rewards);
    for (const KeyValue& reward : gameTask->Rewards) {
      event_panels::AddRewardCell(w, pfItemReward, *rewards, reward.Key.value_or(""), reward.Value.value_or(""), false);
    }
    deco_panels::LayOutRow(*rewards, 10.0);
  }
}

void TaskEvent1ItemController::OnBtnFinishClick() {
  if (finished_ || !gameTask) return;
  BaseEventDataController* event = event_panels::CurrentEvent(world());
  if (!event) return;
  // The flag is set and the button hidden before the event is called, so a press that arrives
  // during OnFinishTask is ignored. Only a failure undoes both.
  finished_ = true;
  SetActive(BtnFinish, false);
  if (platform::Status done = event->OnFinishTask(*gameTask); !done.ok()) {
    Log::Warning("TaskEvent1ItemController: " + done.message());
    finished_ = false;
    // The event is asked again rather than the button simply shown, since the task may no longer
    // be finishable after the failed attempt.
    SetActive(BtnFinish, IsCompleteTask() == kFinishable);
    return;
  }
  // finished_ stays true from here on, so presses during the closing animation do not finish the
  // task a second time.
  if (TaskEventPanelController* owner = panel.get()) owner->OnHide();
  if (AudioController* audio = AudioController::Instance(world())) audio->PlaySoundGamePlay("sfx_task_complete");
}

// --- the panel -----------------------------------------------------------------------------------

void TaskEventPanelController::OnShow() {
  // One tick by hand before the panel appears, so the countdown is already right when it opens
  // instead of waiting for the first tick of the clock.
  OnTick();
  event_panels::Subscribe(world(), *this, true);
  gameObject().SetActive(true);
  SetUpData();
  if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) {
    // The panel may be destroyed within the delay, so the call holds only a weak reference. The
    // check itself is looked up when the delay ends, which lets it be set after the panel has
    // opened.
    const platform::WeakRef<TaskEventPanelController> self(*this);
    tweens->DelayedCall(kOpenCheckDelay, [self] {
      TaskEventPanelController* shown = self.get();
      if (shown && shown->CheckEventTutorial) shown->CheckEventTutorial();
    });
  }
}

void TaskEventPanelController::OnHide() {
  // The countdown stops at once, while the object stays active until DelayClose has played the
  // closing animation.
  event_panels::Subscribe(world(), *this, false);
  (void)StartCoroutine(DelayClose());
}

platform::Routine TaskEventPanelController::DelayClose() {
  if (platform::Animator* player = animator.get()) player->Play(ui::kDisappearState);
  co_await platform::WaitForSeconds{ui::panel_close::kEventTaskPanel.wait};
  gameObject().SetActive(false);
  // Runs after the panel is inactive, because the tutorial's snapshot tells an open panel by its
  // active state and would still count this one as open.
  if (CheckEventTutorial) CheckEventTutorial();
}

// Covers a panel that is disabled without OnHide. After a normal close this is a second
// unsubscribe for the same opening.
void TaskEventPanelController::OnDisable() { event_panels::Subscribe(world(), *this, false); }

void TaskEventPanelController::SetUpData() {
  GameObject* content = TaskContent.get();
  BaseEventDataController* event = event_panels::CurrentEvent(world());
  // Without a list or a running event the rows from the last filling stay as they are.
  if (!content || !event) return;
  deco_panels::ClearChildren(*content);
  taskItemControllers.clear();
  for (const auto& task : event->ListGameCurrentTasks) {
    if (!task || !pfTaskItem) continue;
    GameObject& row = pfTaskItem->Instantiate(world(), content, "TaskEvent_" + task->TaskID.value_or(""));
    auto* item = row.GetComponent<TaskEvent1ItemController>();
    if (!item) continue;
    // The row closes this panel through the reference after a successful finish.
    item->panel = *this;
    item->SetUpData(task);
    taskItemControllers.emplace_back(*item);
  }
  CheckNotification();
  ReorderTaskPos();
  if (platform::Text* name = txtEventName.get()) {
    // The name key is built from the event's id: event 3 reads "txt_ev3_name". Without a record
    // the id is 0.
    const int id = event->Record() ? event->Record()->EventID : 0;
    name->SetText(deco_panels::Translate(world(), "txt_ev" + std::to_string(id) + "_name"));
  }
}

// One finishable row is enough to light the dots, and an empty list turns them off. Rows are asked
// live, so this can follow a change on the board without a rebuild, but it leaves their buttons
// and order alone.
void TaskEventPanelController::CheckNotification() {
  for (const auto& row : taskItemControllers) {
    TaskEvent1ItemController* item = row.get();
    if (item && item->IsCompleteTask() == TaskEvent1ItemController::kFinishable) {
      ActiveNotification(true);
      return;
    }
  }
  ActiveNotification(false);
}

void TaskEventPanelController::ActiveNotification(bool active) {
  for (const auto& dot : Notification) SetActive(dot, active);
}

void TaskEventPanelController::ReorderTaskPos() {
  // Higher status goes first, so a finishable row (999) leads those with lower values. The stable
  // sort keeps the event's order among equals: statuses 0, 999, 0 put the second row first, then
  // the first and the third.
  std::stable_sort(
      taskItemControllers.begin(), taskItemControllers.end(),
      [](const platform::WeakRef<TaskEvent1ItemController>& a, const platform::WeakRef<TaskEvent1ItemController>& b) {
        // A row that is gone counts as INT_MIN and sinks to the end, which keeps the comparison
        // consistent for the sort.
        return (a ? a->TaskStatus : INT_MIN) > (b ? b->TaskStatus : INT_MIN);
      });
  int index = 0;
  for (const auto& row : taskItemControllers) {
    TaskEvent1ItemController* item = row.get();
    if (!item) continue;
    // Moving each row to the end in turn leaves the child order equal to the sorted order.
    item->gameObject().SetAsLastSibling();
    // Rows hang down from the top edge in steps of 250 + 18: 0, -268, -536. Rows that are gone
    // take no index and leave no gap.
    item->gameObject().SetAnchoredPosition({0.0, -index * (kRowHeight + kRowGap)});
    ++index;
  }
  if (GameObject* content = TaskContent.get()) {
    // The scrolled height follows the live rows: three give 804, including the gap under the last.
    // The width is kept.
    content->SetSizeDelta({content->sizeDelta().x, index * (kRowHeight + kRowGap)});
  }
}

// Returns null when no live row has the id. SetUpData replaces the rows, so the pointer should not
// be kept across a refill.
TaskEvent1ItemController* TaskEventPanelController::GetTaskItemController(const std::string& TaskID) const {
  for (const auto& row : taskItemControllers) {
    TaskEvent1ItemController* item = row.get();
    if (item && item->gameTask && item->gameTask->TaskID == TaskID) return item;
  }
  return nullptr;
}

void TaskEventPanelController::OnTick() {
  const BaseEventDataController* event = event_panels::CurrentEvent(world());
  // An event id of 0 counts as no event, and the text then stays unchanged.
  if (!event || !event->Record() || event->Record()->EventID == 0) return;
  const double remaining = event->RunRemaining();
  UpdateEventTextTime(remaining > 0 ? event_panels::TimeText(remaining)
                                    : deco_panels::Translate(world(), "txt_finish"));
}

void TaskEventPanelController::UpdateEventTextTime(const std::string& text) {
  platform::Text* shown = txtTimeRemain.get();
  if (!shown) return;
  // The frame goes with its text, so an empty text hides the whole countdown.
  if (GameObject* frame = shown->gameObject().parent()) frame->SetActive(!text.empty());
  // Ticks often give the same string, so the text is set only when it differs.
  if (shown->text() != text) shown->SetText(text);
}

// --- the builder ---------------------------------------------------------------------------------

namespace {

constexpr Vec2 kTaskCard{1000.0, 1500.0};
constexpr double kRowWidth = 860.0;

TemplateRef TaskRowTemplate() {
  // Both cell templates are made once and captured, so the rows share them.
  TemplateRef condition = deco_panels::ItemCellTemplate(
      "pfItem", {.size = {120.0, 120.0}, .checkMark = true, .button = true, .fontSize = 30.0});
  TemplateRef reward = deco_panels::ItemCellTemplate("pfItemReward", {.size = {92.0, 92.0}, .fontSize = 26.0});
  return MakeTemplate("pfTaskItem", [condition, reward](GameObject& row) {
    // Anchor and pivot at the top centre are what make the negative offsets of ReorderTaskPos
    // count down from the top of the list.
    row.SetAnchorMin({0.5, 1.0});
    row.SetAnchorMax({0.5, 1.0});
    row.SetPivot({0.5, 1.0});
    row.SetSizeDelta({kRowWidth, TaskEventPanelController::kRowHeight});
    theme::AddShadow(row, {0.0, 0.0}, {kRowWidth, TaskEventPanelController::kRowHeight}, theme::radii::kMedium);
    GameObject& face = theme::Stretch(row, "Face");
    theme::Fill(face, colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
    auto& item = row.AddComponent<TaskEvent1ItemController>();

    GameObject& badge = theme::Place(row, "IconFrame", {-350.0, 0.0}, {140.0, 140.0});
    theme::Fill(badge, colors::kPaper, 70.0).SetRaycastTarget(false);
    auto& icon = theme::Stretch(badge, "Icon", 14.0).AddComponent<platform::Image>();
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    item.Icon = icon;

    GameObject& name = theme::Place(row, "txtTaskName", {-105.0, 92.0}, {270.0, 44.0});
    theme::AddText(name, "Bring these", theme::TextStyle::Caption, platform::TextAnchor::MiddleLeft);
    GameObject& conditions = theme::Place(row, "Content", {-105.0, -5.0}, {270.0, 130.0});
    item.Content = conditions;
    item.pfItem = condition;
    GameObject& rewardsLabel = theme::Place(row, "txtRewards", {145.0, 92.0}, {210.0, 44.0});
    theme::AddText(rewardsLabel, "Reward", theme::TextStyle::Caption);
    GameObject& rewards = theme::Place(row, "RewardContent", {145.0, 0.0}, {210.0, 100.0});
    item.RewardContent = rewards;
    item.pfItemReward = reward;

    platform::Button& finish = deco_panels::HideableButton(row, "BtnFinish", {340.0, -10.0}, {160.0, 84.0}, "Finish");
    if (auto* label = finish.gameObject().GetComponentInChildren<platform::Text>(true)) label->SetFontSize(32.0);
    finish.onClick.Add(item, [&item] { item.OnBtnFinishClick(); });
    // Holds the button's parent, so hiding it takes away the whole wrapper and not just the button
    // inside.
    item.BtnFinish = finish.gameObject().parent();
  });
}

}  // namespace

// Builds the panel once and leaves it inactive until OnShow. The red dots and the tutorial check
// are left to the caller; an empty list or function is simply passed over.
TaskEventPanelController& BuildTaskEventPanel(GameObject& canvas) {
  theme::PanelFrame frame =
      theme::BuildPanelFrame(canvas, "TaskEventPanel", {.title = "Event tasks", .cardSize = kTaskCard});
  GameObject& root = *frame.root;
  GameObject& content = *frame.content;
  auto& panel = root.AddComponent<TaskEventPanelController>();
  panel.animator = theme::AddPanelAnimator(root);
  frame.close->onClick.Add(panel, [&panel] { panel.OnHide(); });
  if (frame.title) panel.txtEventName = *frame.title;

  const double top = content.sizeDelta().y / 2.0;
  GameObject& timer = theme::Place(content, "TimeRemain", {0.0, top - 50.0}, {420.0, 80.0});
  theme::Fill(timer, colors::kToast, 40.0).SetRaycastTarget(false);
  platform::Text& remain = theme::AddText(theme::Stretch(timer, "txtTimeRemain"), "", theme::TextStyle::Button);
  remain.SetColor(colors::kInkOnColor);
  panel.txtTimeRemain = remain;
  timer.SetActive(false);

  const double listTop = top - 120.0;
  // The list fills the space from 120 below the top edge to the bottom edge. For a content height
  // of 1300, top is 650, listTop 530 and listHeight 1180, which puts the centre at -60.
  const double listHeight = listTop + content.sizeDelta().y / 2.0;
  GameObject& view =
      theme::Place(content, "TaskList", {0.0, listTop - listHeight / 2.0}, {kRowWidth + 40.0, listHeight});
  theme::Fill(view, colors::kPaper, 0.0);
  // The mask clips the rows to the view's fill, while the fill itself is not drawn.
  view.AddComponent<platform::Mask>().SetShowMaskGraphic(false);
  auto& scroll = view.AddComponent<platform::ScrollRect>();
  scroll.SetHorizontal(false);
  GameObject& rows = view.CreateChild("TaskContent");
  // The content spans the view's width and grows downwards from its top edge once ReorderTaskPos
  // sets its height.
  rows.SetAnchorMin({0.0, 1.0});
  rows.SetAnchorMax({1.0, 1.0});
  rows.SetPivot({0.5, 1.0});
  rows.SetSizeDelta({0.0, 0.0});
  scroll.SetContent(&rows);
  panel.TaskContent = rows;
  panel.pfTaskItem = TaskRowTemplate();

  root.SetActive(false);
  return panel;
}

}  // namespace lumidell
