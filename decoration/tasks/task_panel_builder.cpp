/*
 * Builds the whole task panel as objects in code and binds them to its controller, without filling
 * in any task. BuildTaskPanel makes the frame and the controller, then the tabs, the tasks page
 * and the profile page, and stores each part that changes later in a field of the controller. Rows
 * are not built here: TaskRowTemplate returns a recipe that the controller keeps, and each row
 * made from it carries its own TaskItemController and cell templates. The tab handler and the
 * hiding of the root come last, once the fields they may touch are bound.
 */
#include <string>
#include <utility>

#include "core/app/localization.h"
#include "core/ui/theme.h"
#include "decoration/panel_parts.h"
#include "decoration/tasks/task_panel.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
using platform::Vec2;
namespace colors = theme::colors;

namespace {

// A button's label shows the key's text in the player's language.
void KeyLabel(platform::Button& button, std::string key) {
  // A button without a text child is left as it is.
  if (auto* label = button.gameObject().GetComponentInChildren<platform::Text>(true)) BindKey(*label, std::move(key));
}

constexpr Vec2 kCard{1000.0, 1640.0};
// The list's view is 40 wider than a row, 900 against 860, so a centred row keeps 20 free on each
// side inside the mask.
constexpr double kRowWidth = 860.0;

// Describes how one row is built on the object it is given. The two cell templates are captured by
// value, because the lambda is kept in the returned template and outlives these locals.
TemplateRef TaskRowTemplate() {
  TemplateRef condition = deco_panels::ItemCellTemplate(
      "pfItem", {.size = {120.0, 120.0}, .checkMark = true, .button = true, .fontSize = 30.0});
  TemplateRef reward = deco_panels::ItemCellTemplate("pfItemReward", {.size = {92.0, 92.0}, .fontSize = 26.0});
  return MakeTemplate("pfTaskItem", [condition, reward](GameObject& row) {
    // Anchor and pivot sit at the top centre, so a row's y is the distance of its top edge from
    // the top of the list. One row height and one gap down is -(250 + 18) = -268.
    row.SetAnchorMin({0.5, 1.0});
    row.SetAnchorMax({0.5, 1.0});
    row.SetPivot({0.5, 1.0});
    row.SetSizeDelta({kRowWidth, TaskPanelController::kRowHeight});
    theme::AddShadow(row, {0.0, 0.0}, {kRowWidth, TaskPanelController::kRowHeight}, theme::radii::kMedium);
    GameObject& face = theme::Stretch(row, "Face");
    theme::Fill(face, colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);

    // The controller's fields are weak handles: the row object owns its children, and the handles
    // go dead with it. The house picture hangs on the row and not on goType1, so hiding that group
    // does not hide it.
    auto& item = row.AddComponent<TaskItemController>();
    item.HouseIcon = deco_panels::AvatarFrame(row, "HouseIcon", {-340.0, 10.0}, 150.0);
    GameObject& type1 = theme::Stretch(row, "goType1");
    item.goType1 = type1;
    GameObject& roomBadge = theme::Place(type1, "RoomBadge", {-290.0, -62.0}, {84.0, 84.0});
    theme::Fill(roomBadge, colors::kPaper, 42.0).SetRaycastTarget(false);
    GameObject& roomIcon = theme::Stretch(roomBadge, "RoomIcon", 8.0);
    auto& roomPicture = roomIcon.AddComponent<platform::Image>();
    roomPicture.SetPreserveAspect(true);
    roomPicture.SetRaycastTarget(false);
    item.RoomIcon = roomPicture;

    GameObject& name = theme::Place(type1, "txtTaskName", {-105.0, 92.0}, {270.0, 44.0});
    platform::Text& taskName =
        theme::AddText(name, "Bring these", theme::TextStyle::Caption, platform::TextAnchor::MiddleLeft);
    BindKey(taskName, "txt_bring_these");
    item.txtTaskName = taskName;
    GameObject& conditions = theme::Place(type1, "Content", {-105.0, -5.0}, {270.0, 130.0});
    item.Content = conditions;
    // The row keeps the templates for its cells next to the containers they go into, Content here
    // and RewardContent below.
    item.pfItem = condition;
    GameObject& rewardsLabel = theme::Place(type1, "txtRewards", {145.0, 92.0}, {210.0, 44.0});
    BindKey(theme::AddText(rewardsLabel, "Reward", theme::TextStyle::Caption), "txt_reward");
    GameObject& rewards = theme::Place(type1, "RewardContent", {145.0, 0.0}, {210.0, 100.0});
    item.RewardContent = rewards;
    item.pfItemReward = reward;

    // This group and goType1 both cover the whole row and both are left active here. Whoever fills
    // the row must hide one, or the description is drawn over the condition cells.
    GameObject& type45 = theme::Stretch(row, "goType4_5");
    item.goType4_5 = type45;
    GameObject& des = theme::Place(type45, "txtTaskDes", {20.0, 10.0}, {420.0, 180.0});
    platform::Text& desText = theme::AddText(des, "", theme::TextStyle::Body, platform::TextAnchor::MiddleLeft);
    desText.SetFontSize(36.0);
    item.txtTaskDes = desText;

    // BtnFinish and BtnGo stand on the same spot with the same size, so a filled row may show one
    // of them at a time.
    platform::Button& finish = deco_panels::HideableButton(row, "BtnFinish", {340.0, -10.0}, {160.0, 84.0}, "Finish");
    // The label keeps a margin inside its button.
    for (platform::Button* button : {&finish}) {
      if (auto* label = button->gameObject().GetComponentInChildren<platform::Text>(true)) label->SetFontSize(32.0);
    }
    KeyLabel(finish, "txt_btn_finish");
    // The lambda refers to the row's controller directly. The button is a child of that row, so
    // the two are destroyed together.
    finish.onClick.Add(item, [&item] { item.OnBtnFinishClick(); });
    // The field holds the button's parent, not the button, so switching it off hides everything
    // HideableButton put in that holder.
    item.BtnFinish = finish.gameObject().parent();
    platform::Button& go = deco_panels::HideableButton(row, "BtnGo", {340.0, -10.0}, {160.0, 84.0}, "Go",
                                                       static_cast<int>(theme::ButtonStyle::Secondary));
    KeyLabel(go, "txt_go");
    go.onClick.Add(item, [&item] { item.OnBtnGoClick(); });
    item.BtnGo = go.gameObject().parent();
  });
}

// Plain pointers into the panel's tree, which owns the objects. They serve to bind the fields
// while the panel is being built and are not kept.
struct Tab {
  GameObject* on;
  GameObject* off;
  platform::Button* button;
};

// Makes a tab with both looks stacked on one button, and leaves both active until the panel's tab
// handler has run. The label serves twice, as the first text and as the localization key.
Tab MakeTab(GameObject& parent, const std::string& name, Vec2 at, const std::string& label) {
  GameObject& tab = theme::Place(parent, "btnTab" + name, at, {330.0, 88.0});
  auto& button = tab.AddComponent<platform::Button>();
  // The invisible fill is what receives the tap. The two faces above it refuse raycasts, so the
  // tab reacts in the same way whichever of them is shown.
  theme::Fill(tab, colors::kFrame.WithAlpha(0.0f), 44.0);
  GameObject& on = theme::Stretch(tab, "goTab" + name + "On");
  theme::Fill(on, colors::kRibbon, 44.0).SetRaycastTarget(false);
  platform::Text& onText = theme::AddText(theme::Stretch(on, "Label"), label, theme::TextStyle::Button);
  BindKey(onText, label);
  onText.SetColor(colors::kInkOnColor);
  GameObject& off = theme::Stretch(tab, "goTab" + name + "Off");
  theme::Fill(off, colors::kPaperDeep, 44.0).SetRaycastTarget(false);
  platform::Text& offText = theme::AddText(theme::Stretch(off, "Label"), label, theme::TextStyle::Button);
  BindKey(offText, label);
  offText.SetColor(colors::kInkSoft);
  return {&on, &off, &button};
}

GameObject& RedDot(GameObject& parent, Vec2 at) {
  GameObject& dot = theme::Place(parent, "Notification", at, {34.0, 34.0});
  theme::Fill(dot, colors::kDanger, 17.0).SetRaycastTarget(false);
  // An inset of 8 on each side leaves 34 - 16 = 18, so a radius of 9 makes this a circle too.
  GameObject& ring = theme::Stretch(dot, "Shine", 8.0);
  theme::Fill(ring, colors::kDanger.WithAlpha(0.0f), 9.0).SetRaycastTarget(false);
  return dot;
}

}  // namespace

// The returned controller belongs to the canvas's tree. The close and tab handlers hold plain
// references to it, so it has to exist before they are added.
TaskPanelController& BuildTaskPanel(GameObject& canvas) {
  theme::PanelFrame frame = theme::BuildPanelFrame(canvas, "TaskPanel", {.title = "Tasks", .cardSize = kCard});
  GameObject& root = *frame.root;
  GameObject& content = *frame.content;
  if (frame.title) BindKey(*frame.title, "txt_tasks");
  auto& panel = root.AddComponent<TaskPanelController>();
  panel.animator = theme::AddPanelAnimator(root);
  frame.close->onClick.Add(panel, [&panel] { panel.OnHide(); });

  // Positions inside the card are measured from its centre with y upward, so top is its upper edge
  // and top - 50 lies 50 below that edge.
  const double top = content.sizeDelta().y / 2.0;
  Tab tasks = MakeTab(content, "Task", {-175.0, top - 50.0}, "txt_tasks");
  Tab profile = MakeTab(content, "Profile", {175.0, top - 50.0}, "txt_profile");
  panel.goTabTaskOn = *tasks.on;
  panel.goTabTaskOff = *tasks.off;
  panel.goTabProfileOn = *profile.on;
  // The profile tab's "off" look keeps the original spelling of its field.
  profile.off->SetName("goTabProFileOff");
  panel.goTabProFileOff = *profile.off;
  tasks.button->onClick.Add(panel, [&panel] { panel.OnBtnTabTaskClick(); });
  profile.button->onClick.Add(panel, [&panel] { panel.OnBtnTabProfileClick(); });
  // The dot is a child of the button and not of one of its faces, so it stays visible whether the
  // tab is on or off.
  panel.Notification.emplace_back(RedDot(tasks.button->gameObject(), {150.0, 36.0}));

  // --- the tasks page ---
  GameObject& taskPage = theme::Stretch(content, "goTask");
  panel.goTask = taskPage;
  GameObject& header = theme::Place(taskPage, "Header", {0.0, top - 200.0}, {kRowWidth + 20.0, 170.0});
  theme::Fill(header, colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
  GameObject& badge = theme::Place(header, "LevelBadge", {-350.0, 0.0}, {130.0, 130.0});
  theme::Fill(badge, colors::kSecondaryEdge, 65.0).SetRaycastTarget(false);
  // An inset of 8 leaves 130 - 16 = 114, and the radius of 57 is half of that: a round face with
  // an 8 wide edge around it.
  GameObject& badgeFace = theme::Stretch(badge, "Face", 8.0);
  theme::Fill(badgeFace, colors::kSecondary, 57.0).SetRaycastTarget(false);
  platform::Text& level = theme::AddText(theme::Stretch(badgeFace, "txtLevel"), "1", theme::TextStyle::Title);
  level.SetColor(colors::kInkOnColor);
  panel.txtLevel = level;
  GameObject& doneLabel = theme::Place(header, "DoneLabel", {-160.0, 30.0}, {220.0, 44.0});
  BindKey(theme::AddText(doneLabel, "Tasks done", theme::TextStyle::Caption), "txt_tasks_done");
  GameObject& done = theme::Place(header, "txtTaskComplete", {-160.0, -22.0}, {220.0, 60.0});
  panel.txtTaskComplete = theme::AddText(done, "0/0", theme::TextStyle::Heading);
  constexpr int kHouses = 2;
  // Bars and percent texts are appended in the same order, so index i means the same house in both
  // lists. Their names count from 0, the visible labels from 1.
  for (int i = 0; i < kHouses; ++i) {
    const double y = 32.0 - i * 64.0;
    GameObject& label = theme::Place(header, "House" + std::to_string(i), {40.0, y}, {160.0, 44.0});
    BindKey(theme::AddText(label, "House " + std::to_string(i + 1), theme::TextStyle::Caption,
                           platform::TextAnchor::MiddleLeft),
            "txt_house_n", std::to_string(i + 1));
    // The track is 8 wider and 8 higher than a full bar. With the bar starting at x = 4, a full
    // one leaves 4 free on every side.
    GameObject& track =
        theme::Place(header, "Track" + std::to_string(i), {215.0, y}, {TaskPanelController::kBarWidth + 8.0, 32.0});
    theme::Fill(track, colors::kInk.WithAlpha(0.18f), 16.0).SetRaycastTarget(false);
    // Anchor and pivot are at the left end, so setting the width alone makes the bar grow to the
    // right. It starts at width 0, matching the 0% text.
    GameObject& bar = track.CreateChild("tasksProgressBar");
    bar.SetAnchorMin({0.0, 0.5});
    bar.SetAnchorMax({0.0, 0.5});
    bar.SetPivot({0.0, 0.5});
    bar.SetAnchoredPosition({4.0, 0.0});
    bar.SetSizeDelta({0.0, TaskPanelController::kBarHeight});
    theme::Fill(bar, colors::kPrimary, 12.0).SetRaycastTarget(false);
    panel.tasksProgressBar.emplace_back(bar);
    GameObject& percent = theme::Place(header, "taskPercent" + std::to_string(i), {350.0, y}, {110.0, 44.0});
    panel.taskPercent.emplace_back(theme::AddText(percent, "0%", theme::TextStyle::Body));
  }

  // The header ends at top - 200 - 85 = top - 285, so the list begins 15 below it and reaches the
  // card's lower edge. For a content height of 1400: top 700, listTop 400, listHeight 1100, centre
  // -150.
  const double listTop = top - 300.0;
  const double listHeight = listTop + content.sizeDelta().y / 2.0;
  GameObject& view =
      theme::Place(taskPage, "TaskList", {0.0, listTop - listHeight / 2.0}, {kRowWidth + 40.0, listHeight});
  // The mask clips the rows to this fill's shape, and the fill itself is not drawn.
  theme::Fill(view, colors::kPaper, 0.0);
  view.AddComponent<platform::Mask>().SetShowMaskGraphic(false);
  auto& scroll = view.AddComponent<platform::ScrollRect>();
  scroll.SetHorizontal(false);
  // Hangs from the top of the view at its full width with no height yet. Whoever places the rows
  // must also set the height, or there is nothing to scroll.
  GameObject& rows = view.CreateChild("TaskContent");
  rows.SetAnchorMin({0.0, 1.0});
  rows.SetAnchorMax({1.0, 1.0});
  rows.SetPivot({0.5, 1.0});
  rows.SetSizeDelta({0.0, 0.0});
  scroll.SetContent(&rows);
  panel.TaskContent = rows;
  panel.pfTaskItem = TaskRowTemplate();

  // --- the profile page ---
  GameObject& profilePage = theme::Stretch(content, "goProfile");
  panel.goProfile = profilePage;
  platform::Image& avatar = deco_panels::AvatarFrame(profilePage, "imgAvatar", {0.0, top - 330.0}, 260.0);
  // Accounts carry no picture: a face stands in, rather than a blank square.
  avatar.SetEmoji("🙂");
  panel.imgAvatar = avatar;
  GameObject& nameObject = theme::Place(profilePage, "txtPlayerName", {0.0, top - 510.0}, {700.0, 70.0});
  panel.txtPlayerName = theme::AddText(nameObject, "Player", theme::TextStyle::Heading);
  // Log-in and log-out share one spot, so one of them has to be hidden at any time.
  platform::Button& login =
      deco_panels::HideableButton(profilePage, "btnLogin", {0.0, top - 680.0}, {420.0, 120.0}, "Log in");
  KeyLabel(login, "txt_log_in");
  login.onClick.Add(panel, [&panel] { panel.OnLoginClick(); });
  panel.btnLogin = login.gameObject().parent();
  panel.goLoginNotification = RedDot(login.gameObject(), {190.0, 48.0});
  // RedDot names each dot "Notification"; this one gets its own name to tell it from the dot on
  // the tasks tab.
  panel.goLoginNotification->SetName("goLoginNotification");
  platform::Button& logout = deco_panels::HideableButton(profilePage, "btnLogOut", {0.0, top - 680.0}, {420.0, 120.0},
                                                         "Log out", static_cast<int>(theme::ButtonStyle::Danger));
  KeyLabel(logout, "txt_log_out");
  logout.onClick.Add(panel, [&panel] { panel.OnClickLogOut(); });
  panel.btnLogOut = logout.gameObject().parent();
  GameObject& unavailable = theme::Place(profilePage, "goSignInUnavailable", {0.0, top - 820.0}, {720.0, 90.0});
  theme::Fill(unavailable, colors::kToast, 45.0).SetRaycastTarget(false);
  platform::Text& note = theme::AddText(theme::Stretch(unavailable, "Text", 16.0), "Sign-in is not available here.",
                                        theme::TextStyle::Body);
  BindKey(note, "txt_sign_in_unavailable");
  note.SetColor(colors::kInkOnColor);
  unavailable.SetActive(false);
  panel.goSignInUnavailable = unavailable;

  // Runs the same handler as a tap on the tasks tab, so the faces and pages start in a state a tap
  // would give. It has to come after the tab and page fields are bound.
  panel.OnBtnTabTaskClick();
  root.SetActive(false);
  return panel;
}

}  // namespace lumidell
