/*
 * Shows the player's level in the current event, with its progress and rewards. SetUpData looks up
 * the reward row for the present level: if there is one, the normal view shows the bar, the next
 * rewards and the collected ones; if not, the level is the highest and the final view shows the
 * run's remaining time, kept up to date by OnTick. Closing is a coroutine that waits for the
 * disappear animation before it hides the panel. BuildPanelLevelEvent creates both views and
 * stores in the controller the objects it updates.
 */
#include "events/panels/panel_level_event.h"

#include <algorithm>

#include "core/ui/panel_protocol.h"
#include "core/ui/theme.h"
#include "decoration/panel_parts.h"
#include "events/event_data/base_event_data_controller.h"
#include "events/panels/event_panel_parts.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
namespace colors = theme::colors;

namespace {

void FillRow(platform::World& world, const TemplateRef& cell, GameObject& contain, const PlayerLevelData* row,
             bool grey) {
  // Clears before the null test, so passing a null row is the way to empty a container.
  deco_panels::ClearChildren(contain);
  if (!row) return;
  for (const KeyValue& reward : row->Rewards) {
    event_panels::AddRewardCell(world, cell, contain, reward.Key.value_or(""), "x" + reward.Value.value_or(""), grey);
  }
  // Laid out once, after the last cell is in, because the row's positions depend on how many cells
  // it has.
  deco_panels::LayOutRow(contain, 24.0);
}

}  // namespace

// Follows the manager's current event and falls back to the limited-time one, unlike
// PanelEventController, which is tied to the latter.
BaseEventDataController* PanelLevelEventController::Event() const { return event_panels::CurrentEvent(world()); }

void PanelLevelEventController::Subscribe(bool on) { event_panels::Subscribe(world(), *this, on); }

void PanelLevelEventController::OnShow() {
  gameObject().SetActive(true);
  SetUpData();
  if (platform::TweenManager* tweens = platform::TweenManager::Of(world())) {
    // The panel may be gone when the delay ends, hence the weak reference. The tutorial hook is
    // tested at that moment too, so it can be set after OnShow and may stay empty.
    const platform::WeakRef<PanelLevelEventController> self(*this);
    tweens->DelayedCall(kOpenCheckDelay, [self] {
      PanelLevelEventController* shown = self.get();
      if (shown && shown->CheckEventTutorial) shown->CheckEventTutorial();
    });
  }
}

void PanelLevelEventController::SetUpData() {
  BaseEventDataController* event = Event();
  // Without an event or a record the views and texts keep what they last showed.
  if (!event || !event->Record()) return;
  // Comes before the level and the points are read, so the figures below are the ones that hold
  // after this call.
  event->AddEXPEvent(0, true);
  platform::World& w = world();
  const int level = event->LevelEvent();
  // The row of the present level holds the points needed to finish it and the rewards for doing
  // so; the row below holds what was collected last. At level 3, row 3 is the goal and row 2 is
  // collected.
  const PlayerLevelData* row = event->GetPlayerEventLevelData(level);
  const PlayerLevelData* collected = event->GetPlayerEventLevelData(level - 1);
  // No row for this level means there is nothing further to reach. This view alone shows the
  // clock, so it is the one that subscribes, and OnTick is called directly to fill the time in at
  // once.
  if (!row) {
    Subscribe(true);
    OnTick();
    SetActive(goNomal, false);
    SetActive(goMax, true);
    if (platform::Text* text = txtLevelMax.get()) text->SetText(std::to_string(level));
    if (GameObject* contain = ContainCurrentMax.get()) FillRow(w, pfItemReward, *contain, collected, false);
    return;
  }
  SetActive(goNomal, true);
  SetActive(goMax, false);
  // The share of the level done, from 0 to 1: 30 of 120 points give 0.25 and a quarter of
  // kBarWidth. The cast avoids integer division, the cap keeps surplus points from pushing the bar
  // past its track, and a row that asks for no points counts as full.
  const double p = row->Exp > 0 ? std::min(1.0, static_cast<double>(event->EXPEvent()) / row->Exp) : 1.0;
  if (GameObject* bar = imgProgressBar.get()) bar->SetSizeDelta({p * kBarWidth, kBarHeight});
  if (platform::Text* text = txtLevel.get()) text->SetText(std::to_string(level));
  if (platform::Text* text = txtEXP.get())
    text->SetText(std::to_string(event->EXPEvent()) + "/" + std::to_string(row->Exp));
  // Rewards still to be earned are grey; collected ones below keep their normal look.
  if (GameObject* contain = ContainNext.get()) FillRow(w, pfItemReward, *contain, row, true);
  if (GameObject* contain = ContainCurrent.get()) {
    // Level 1 has nothing behind it, so whatever the lookup for level 0 returned is ignored and
    // the row is emptied to make room for the notice.
    FillRow(w, pfItemReward, *contain, level > 1 ? collected : nullptr, false);
  }
  SetActive(noCurrentItem, level <= 1);
}

void PanelLevelEventController::OnTick() {
  const BaseEventDataController* event = Event();
  platform::Text* text = txtTimeRemain.get();
  if (!event || !text) return;
  const double remaining = event->RunRemaining();
  // Once the run's time is up the clock gives way to the translated finish text, so zero or a
  // negative time is never shown.
  text->SetText(remaining > 0 ? event_panels::TimeText(remaining) : deco_panels::Translate(world(), "txt_finish"));
}

void PanelLevelEventController::OnHide() { (void)StartCoroutine(DelayClose()); }

platform::Routine PanelLevelEventController::DelayClose() {
  // The object has to stay active during the wait for the animation to be seen. The subscription
  // also lasts until then, so the final view's time keeps running while the panel closes.
  if (platform::Animator* player = animator.get()) player->Play(ui::kDisappearState);
  co_await platform::WaitForSeconds{ui::panel_close::kEventLevelPanel.wait};
  gameObject().SetActive(false);
  Subscribe(false);
}

// Leaving the scene with the panel open leaves nothing on the clock.
void PanelLevelEventController::OnDisable() { Subscribe(false); }

PanelLevelEventController& BuildPanelLevelEvent(GameObject& canvas) {
  theme::PanelFrame frame =
      theme::BuildPanelFrame(canvas, "PanelLevelEvent", {.title = "Event level", .cardSize = {880.0, 1060.0}});
  GameObject& root = *frame.root;
  GameObject& content = *frame.content;
  auto& panel = root.AddComponent<PanelLevelEventController>();
  panel.animator = theme::AddPanelAnimator(root);
  frame.close->onClick.Add(panel, [&panel] { panel.OnHide(); });
  panel.pfItemReward = deco_panels::ItemCellTemplate("pfItemReward", {.size = {130.0, 130.0}, .fontSize = 26.0});
  const double width = content.sizeDelta().x;
  const double top = content.sizeDelta().y / 2.0;

  // Builds the round level badge and returns the text inside it. The disc is 170 wide with radius
  // 85; the face, inset by 10, is 150 wide with radius 75. The text object takes the plain name
  // and the disc adds "Star", as in "txtLevelStar".
  auto star = [&](GameObject& parent, const char* name, double y) -> platform::Text& {
    GameObject& disc = theme::Place(parent, std::string(name) + "Star", {0.0, y}, {170.0, 170.0});
    theme::Fill(disc, colors::kRibbonEdge, 85.0).SetRaycastTarget(false);
    GameObject& face = theme::Stretch(disc, "Face", 10.0);
    theme::Fill(face, colors::kRibbon, 75.0).SetRaycastTarget(false);
    GameObject& textObject = theme::Stretch(face, name);
    platform::Text& text = theme::AddText(textObject, "1", theme::TextStyle::Title);
    text.SetFontSize(80.0);
    text.SetColor(colors::kInkOnColor);
    return text;
  };
  // Builds a captioned well centred on y and returns the row inside it, not the well. The well
  // reaches up to y + 100 and the caption, 44 high and centred on y + 130, starts at y + 108,
  // which leaves a gap of 8.
  auto well = [&](GameObject& parent, const char* caption, const char* name, double y) -> GameObject& {
    GameObject& label = theme::Place(parent, std::string(name) + "Caption", {0.0, y + 130.0}, {640.0, 44.0});
    theme::AddText(label, caption, theme::TextStyle::Caption);
    GameObject& back = theme::Place(parent, std::string(name) + "Well", {0.0, y}, {width, 200.0});
    theme::Fill(back, colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
    return theme::Place(back, name, {0.0, 0.0}, {width - 40.0, 150.0});
  };

  // The normal view.
  GameObject& normal = theme::Stretch(content, "goNomal");
  panel.goNomal = normal;
  panel.txtLevel = star(normal, "txtLevel", top - 100.0);
  // The track is 16 larger than the full bar each way, which gives a margin of 8 on every side.
  const platform::Vec2 track{PanelLevelEventController::kBarWidth + 16.0, PanelLevelEventController::kBarHeight + 16.0};
  GameObject& trackObject = theme::Place(normal, "ExpTrack", {0.0, top - 240.0}, track);
  theme::Fill(trackObject, colors::kInk.WithAlpha(0.2f), track.y / 2.0).SetRaycastTarget(false);
  GameObject& bar = trackObject.CreateChild("imgProgressBar");
  // Anchors and pivot sit at the middle of the left edge, so setting the size in SetUpData
  // stretches the bar to the right only. It starts at x = 8 and when full ends at 8 + kBarWidth, 8
  // short of the track's end.
  bar.SetAnchorMin({0.0, 0.5});
  bar.SetAnchorMax({0.0, 0.5});
  bar.SetPivot({0.0, 0.5});
  bar.SetAnchoredPosition({8.0, 0.0});
  theme::Fill(bar, colors::kPrimary, PanelLevelEventController::kBarHeight / 2.0).SetRaycastTarget(false);
  panel.imgProgressBar = bar;
  // Added after the bar and as a child of the track, so the figures lie over the bar and stay
  // centred while it grows.
  GameObject& expObject = theme::Stretch(trackObject, "txtEXP");
  platform::Text& exp = theme::AddText(expObject, "0/0", theme::TextStyle::Button);
  exp.SetFontSize(34.0);
  exp.SetColor(colors::kInk);
  panel.txtEXP = exp;
  panel.ContainNext = well(normal, "Next level", "ContainNext", top - 460.0);
  GameObject& current = well(normal, "Collected", "ContainCurrent", top - 760.0);
  panel.ContainCurrent = current;
  // `current` is the row, so its parent is the well. The notice goes there as the row's sibling
  // because FillRow clears the row's children and would remove it.
  GameObject& none = theme::Place(*current.parent(), "noCurrentItem", {0.0, 0.0}, {width - 40.0, 150.0});
  theme::AddText(none, "Nothing collected yet", theme::TextStyle::Body).SetColor(colors::kInkSoft);
  panel.noCurrentItem = none;

  // The final view.
  GameObject& max = theme::Stretch(content, "goMax");
  panel.goMax = max;
  panel.txtLevelMax = star(max, "txtLevelMax", top - 100.0);
  GameObject& top2 = theme::Place(max, "TopCaption", {0.0, top - 230.0}, {640.0, 50.0});
  theme::AddText(top2, "Highest level", theme::TextStyle::Heading);
  panel.ContainCurrentMax = well(max, "Collected", "ContainCurrentMax", top - 460.0);
  GameObject& time = theme::Place(max, "TimeRemain", {0.0, top - 700.0}, {420.0, 80.0});
  theme::Fill(time, colors::kToast, 40.0).SetRaycastTarget(false);
  platform::Text& remain = theme::AddText(theme::Stretch(time, "txtTimeRemain"), "", theme::TextStyle::Button);
  remain.SetColor(colors::kInkOnColor);
  panel.txtTimeRemain = remain;
  // The normal view is left on inside the hidden root; SetUpData sets both views once an event
  // with a record is there.
  max.SetActive(false);

  root.SetActive(false);
  return panel;
}

}  // namespace lumidell
