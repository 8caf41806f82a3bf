/*
 * Builds and runs the season pass: the button with its red dot, the panel of levels, and the panel
 * that sells the VIP track. BattlePassController sits on the button and fetches the pass from the
 * season service, and both panels ask it again for each action instead of keeping a pass of their
 * own. The pass panel builds a BattlePassElementController for each level; a tap claims through
 * the pass data, and the rows, level bar and dot are then redrawn from that data. Buying closes
 * the pass panel and opens the VIP panel, and an approved purchase unlocks the track and opens a
 * new pass panel.
 */
#include "events/battle_pass/battle_pass_panels.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/packs.h"
#include "core/ui/gray_all_image.h"
#include "core/ui/panel_protocol.h"
#include "core/ui/theme.h"
#include "events/event_data/game_season_event_data_controller.h"
#include "events/tutorial/event_tutorial.h"
#include "events/ui/ui_event_controller.h"
#include "platform/anim/animator.h"
#include "platform/base/asset_store.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/json/reader.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "shell/shop/purchases.h"
#include "shell/uikit/scroll_snap.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;
namespace colors = theme::colors;

namespace {

// A "row" of the pass data is drawn as a column here: 180 wide, 760 high, placed side by side in a
// scroller that moves sideways.
constexpr double kRowWidth = 180.0;
constexpr double kRowHeight = 760.0;
constexpr double kViewWidth = 900.0;
// Taken from the controller, so the bar built here and the widths UpdateDisplayExp sets later use
// the same full size.
constexpr double kBarWidth = BattlePassPanelController::kBarWidth;
constexpr double kBarHeight = BattlePassPanelController::kBarHeight;
constexpr platform::Color kVipFace = platform::Color::FromRgb(0xF4D27A);
constexpr platform::Color kFreeFace = platform::Color::FromRgb(0xCFE8C3);
constexpr platform::Color kGreyFace = platform::Color::FromRgb(0xD9D2C8);
constexpr platform::Color kLineColor = platform::Color{0.45f, 0.75f, 0.37f, 0.35f};

// Does nothing when the button is already gone.
void SetInteractable(const platform::WeakRef<platform::Button>& button, bool on) {
  if (platform::Button* b = button.get()) b->SetInteractable(on);
}

// Leaves the picture as it is when the holder is gone, has no image, or the world has no icon
// catalogue.
void ShowIcon(platform::World& world, const platform::WeakRef<GameObject>& holder, const std::string& id) {
  GameObject* go = holder.get();
  platform::Image* image = go ? go->GetComponent<platform::Image>() : nullptr;
  const ResourceHelper* catalogue = ResourceHelper::Instance(world);
  if (image && catalogue) catalogue->GetIconSprite(id).ShowIn(*image);
}

// A tick or a lock badge in a reward's corner.
GameObject& Badge(GameObject& parent, const char* name, const char* emoji, platform::Color face) {
  GameObject& badge = theme::Place(parent, name, {50.0, 50.0}, {64.0, 64.0});
  theme::Fill(badge, face, 32.0).SetRaycastTarget(false);
  auto& icon = theme::Stretch(badge, "Icon", 8.0).AddComponent<platform::Image>();
  icon.SetEmoji(emoji);
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);
  // Hidden until ShowPart has worked out the reward's state.
  badge.SetActive(false);
  return badge;
}

// What BuildRow needs from a finished part to bind the element's fields. The pointers own nothing;
// the row's tree does.
struct RewardPart {
  platform::Button* button = nullptr;
  GameObject* icon = nullptr;
  platform::Text* amount = nullptr;
};

// Builds one reward of a level, with y choosing the track: 220 for VIP, -220 for free. The picture
// and the amount refuse raycasts, so a tap on them reaches the button behind.
RewardPart MakeRewardPart(GameObject& row, const std::string& name, double y, platform::Color face) {
  theme::AddShadow(row, {0.0, y - 6.0}, {160.0, 220.0}, theme::radii::kMedium);
  GameObject& part = theme::Place(row, name, {0.0, y}, {160.0, 220.0});
  theme::Fill(part, face, theme::radii::kMedium);
  auto& button = part.AddComponent<platform::Button>();
  button.SetTransition(platform::SelectableTransition::Scale);
  // ShowPart looks this component up on the part to grey out a reward that is still out of reach.
  part.AddComponent<ui::GrayAllImage>();
  GameObject& icon = theme::Place(part, "imgReward", {0.0, 20.0}, {120.0, 120.0});
  auto& picture = icon.AddComponent<platform::Image>();
  picture.SetPreserveAspect(true);
  picture.SetRaycastTarget(false);
  GameObject& amount = theme::Place(part, "txtReward", {0.0, -78.0}, {150.0, 50.0});
  platform::Text& text = theme::AddText(amount, "", theme::TextStyle::Button);
  text.SetColor(colors::kInk);
  text.SetRaycastTarget(false);
  return {&button, &icon, &text};
}

// Builds the column for one level, with index counting from 0. Its name is the level number, index
// + 1, and BattlePassPanelController::Row finds it by that name, so the name must stay unique
// among the live rows.
BattlePassElementController& BuildRow(GameObject& content, int index, BattlePassPanelController& panel) {
  GameObject& row = content.CreateChild(std::to_string(index + 1));
  row.SetAnchorMin({0.0, 0.5});
  row.SetAnchorMax({0.0, 0.5});
  row.SetSizeDelta({kRowWidth, kRowHeight});
  // Anchored to the left edge and placed by its centre: index 0 stands at x = 90, index 1 at 270,
  // so the columns touch without a gap.
  row.SetAnchoredPosition({kRowWidth / 2.0 + index * kRowWidth, 0.0});
  auto& element = row.AddComponent<BattlePassElementController>();
  element.panel = panel;

  // The current level's band behind the whole column.
  GameObject& line = theme::Place(row, "goLine", {0.0, 0.0}, {kRowWidth - 8.0, kRowHeight});
  theme::Fill(line, kLineColor, theme::radii::kMedium).SetRaycastTarget(false);
  line.SetActive(false);
  element.goLine = line;

  // The level's number, light once reached, grey until then.
  GameObject& number = theme::Place(row, "Level", {0.0, 0.0}, {96.0, 96.0});
  GameObject& light = theme::Stretch(number, "goLevelLight");
  theme::Fill(light, colors::kRibbon, 48.0).SetRaycastTarget(false);
  GameObject& gray = theme::Stretch(number, "goLevelGray");
  theme::Fill(gray, kGreyFace, 48.0).SetRaycastTarget(false);
  gray.SetActive(false);
  element.goLevelLight = light;
  element.goLevelGray = gray;
  // Added after both discs, so the number is drawn over whichever of them is shown.
  platform::Text& level = theme::AddText(theme::Stretch(number, "txtLevel"), "", theme::TextStyle::Heading);
  level.SetColor(colors::kInkOnColor);
  level.SetRaycastTarget(false);
  element.txtLevel = level;

  const std::string n = std::to_string(index + 1);
  RewardPart vip = MakeRewardPart(row, "goVIP" + n, 220.0, kVipFace);
  element.goVIP = *vip.button;
  element.imgVIPReward = *vip.icon;
  element.txtVIPReward = *vip.amount;
  element.goVIPTick = Badge(vip.button->gameObject(), "goVIPTick", "\xE2\x9C\x85", colors::kPaper);
  element.goVIPLock = Badge(vip.button->gameObject(), "goVIPLock", "\xF0\x9F\x94\x92", colors::kPaper);
  // OnClickClaim takes the track as a number: 1 for VIP here, 0 for free below.
  vip.button->onClick.Add(element, [&element] { element.OnClickClaim(1); });

  RewardPart free = MakeRewardPart(row, "goFree" + n, -220.0, kFreeFace);
  element.goFree = *free.button;
  element.imgFreeReward = *free.icon;
  element.txtFreeReward = *free.amount;
  element.goFreeTick = Badge(free.button->gameObject(), "goFreeTick", "\xE2\x9C\x85", colors::kPaper);
  free.button->onClick.Add(element, [&element] { element.OnClickClaim(0); });
  return element;
}

// Makes a new panel for each opening; its rows are built later, in Start. The tree under the
// canvas owns it.
BattlePassPanelController& BuildPassPanel(GameObject& canvas, BattlePassController& button) {
  theme::PanelFrame frame =
      theme::BuildPanelFrame(canvas, "BattlePassPanel", {.title = "Season Pass", .cardSize = {1000.0, 1500.0}});
  GameObject& root = *frame.root;
  GameObject& content = *frame.content;
  auto& panel = root.AddComponent<BattlePassPanelController>();
  // Must be set before Start runs: the rows, the texts and the countdown all reach the pass
  // through this handle.
  panel.button = button;
  panel.animator = theme::AddPanelAnimator(root);
  root.AddComponent<ui::AppearOnStart>();
  frame.close->onClick.Add(panel, [&panel] { panel.OnHide(); });
  if (frame.title) panel.txtTitle = *frame.title;
  const double top = content.sizeDelta().y / 2.0;

  // The level being worked toward, its bar and the season's remaining time.
  GameObject& star = theme::Place(content, "LevelStar", {-330.0, top - 90.0}, {150.0, 150.0});
  theme::Fill(star, colors::kRibbonEdge, 75.0).SetRaycastTarget(false);
  GameObject& face = theme::Stretch(star, "Face", 9.0);
  theme::Fill(face, colors::kRibbon, 66.0).SetRaycastTarget(false);
  platform::Text& level = theme::AddText(theme::Stretch(face, "txtLevel"), "", theme::TextStyle::Title);
  level.SetColor(colors::kInkOnColor);
  panel.txtLevel = level;
  // The track is 12 larger than the bar both ways, and the bar starts at x = 6, which leaves an
  // even margin of 6 around a full bar.
  GameObject& bar = theme::Place(content, "ProgressBar", {90.0, top - 70.0}, {kBarWidth + 12.0, kBarHeight + 12.0});
  theme::Fill(bar, colors::kPaperDeep, 28.0).SetRaycastTarget(false);
  GameObject& fill = theme::Place(bar, "imgProgressLevel", {0.0, 0.0}, {kBarWidth, kBarHeight});
  // Replaces the anchors Place gave: with the pivot on the left end, a new width moves the right
  // end only.
  fill.SetAnchorMin({0.0, 0.5});
  fill.SetAnchorMax({0.0, 0.5});
  fill.SetPivot({0.0, 0.5});
  fill.SetAnchoredPosition({6.0, 0.0});
  theme::Fill(fill, colors::kPrimary, 22.0).SetRaycastTarget(false);
  panel.imgProgressLevel = fill;
  platform::Text& progress = theme::AddText(theme::Stretch(bar, "txtLevelProgress"), "", theme::TextStyle::Button);
  progress.SetColor(colors::kInk);
  panel.txtLevelProgress = progress;
  GameObject& countdown = theme::Place(content, "txtCountDown", {90.0, top - 140.0}, {500.0, 56.0});
  panel.txtCountDown = theme::AddText(countdown, "", theme::TextStyle::Body);

  // The tracks' names at the left, the fifty levels in the scroller beside them.
  const double viewY = top - 230.0 - kRowHeight / 2.0;
  // Tags are placed relative to the scroller's centre with the same offsets of 220 and -220 the
  // reward parts use, so each name stands level with its track.
  auto trackTag = [&](const char* name, const char* text, double y, platform::Color color) {
    GameObject& tag = theme::Place(content, name, {-435.0, viewY + y}, {72.0, 200.0});
    theme::Fill(tag, color, 24.0).SetRaycastTarget(false);
    platform::Text& t = theme::AddText(tag, text, theme::TextStyle::Caption);
    t.SetColor(colors::kInk);
    t.SetFontSize(24.0);
  };
  trackTag("VipLabel", "VIP", 220.0, kVipFace);
  trackTag("FreeLabel", "Free", -220.0, kFreeFace);
  // The view is 840 wide around x = 30, so it starts at -390. The tags end at -435 + 36 = -399,
  // just clear of it.
  GameObject& view = theme::Place(content, "PassView", {30.0, viewY}, {kViewWidth - 60.0, kRowHeight});
  theme::Fill(view, colors::kPaper, 0.0);
  view.AddComponent<platform::Mask>().SetShowMaskGraphic(false);
  auto& scroll = view.AddComponent<platform::ScrollRect>();
  scroll.SetVertical(false);
  GameObject& rows = view.CreateChild("Content");
  rows.SetAnchorMin({0.0, 0.0});
  rows.SetAnchorMax({0.0, 1.0});
  rows.SetPivot({0.0, 0.5});
  // Room after the last level, so the scroller can stop on it.
  rows.SetSizeDelta({BattlePassPanelController::MAX_BPLEVEL * kRowWidth + kViewWidth, 0.0});
  scroll.SetContent(&rows);
  panel.Content = rows;
  panel.scroll = scroll;
  auto& snap = view.AddComponent<shell::ScrollSnapController>();
  // The same object is both the one moved and the one holding the levels; the view is the point a
  // level is brought to.
  snap.panel = rows;
  snap.content = rows;
  snap.center = view;
  panel.ssc = snap;

  // The VIP track's button under the scroller.
  platform::Button& buy = theme::MakeButton(content, "goBuyBtn", {0.0, viewY - kRowHeight / 2.0 - 110.0},
                                            {520.0, 130.0}, "Unlock VIP", theme::ButtonStyle::Secondary);
  buy.onClick.Add(panel, [&panel] { panel.OnClickBuyBP(); });
  panel.goBuyBtn = buy.gameObject();
  // The finished season's pass, while its rewards can still be claimed.
  platform::Button& other = theme::MakeButton(content, "BtnLastSeason", {0.0, viewY - kRowHeight / 2.0 - 250.0},
                                              {520.0, 110.0}, "Last season", theme::ButtonStyle::Primary);
  other.onClick.Add(panel, [&panel] { panel.OnBtnSeasonSwitchClick(); });
  panel.goSeasonSwitch = other.gameObject();
  // The caption changes with the season on show, so ShowSeasonTexts needs a handle to the button's
  // own label.
  if (GameObject* label = other.gameObject().Find("Face/Label")) {
    if (auto* text = label->GetComponent<platform::Text>()) panel.txtSeasonSwitch = *text;
  }
  // Hidden until ShowSeasonTexts finds a last season to switch to.
  other.gameObject().SetActive(false);
  // The season's core-loop picture, again at any time.
  platform::Button& info =
      theme::MakeButton(content, "BtnInfo", {388.0, top - 140.0}, {80.0, 80.0}, "?", theme::ButtonStyle::Secondary);
  info.onClick.Add(panel, [&panel] { panel.OnBtnInfoClick(); });
  return panel;
}

// The buy button is made with an empty label; Start writes the price into it through txtPrice.
BattlePassBuyPanelController& BuildBuyPanel(GameObject& canvas, BattlePassController& button) {
  theme::PanelFrame frame =
      theme::BuildPanelFrame(canvas, "BattlePassBuyPanel", {.title = "Season Pass VIP", .cardSize = {880.0, 1100.0}});
  GameObject& root = *frame.root;
  GameObject& content = *frame.content;
  auto& panel = root.AddComponent<BattlePassBuyPanelController>();
  panel.button = button;
  panel.animator = theme::AddPanelAnimator(root);
  root.AddComponent<ui::AppearOnStart>();
  frame.close->onClick.Add(panel, [&panel] { panel.OnHide(); });

  GameObject& crown = theme::Place(content, "Picture", {0.0, 250.0}, {300.0, 300.0});
  theme::Fill(crown, kVipFace, 150.0).SetRaycastTarget(false);
  auto& picture = theme::Stretch(crown, "Icon", 40.0).AddComponent<platform::Image>();
  picture.SetEmoji("\xF0\x9F\x91\x91");
  picture.SetPreserveAspect(true);
  picture.SetRaycastTarget(false);
  GameObject& about = theme::Place(content, "txtDes", {0.0, -20.0}, {720.0, 200.0});
  theme::AddText(about, "Unlock the VIP track: a second reward on every level of this season's pass.",
                 theme::TextStyle::Body);
  platform::Button& buy =
      theme::MakeButton(content, "BtnBuyVIP", {0.0, -280.0}, {460.0, 140.0}, "", theme::ButtonStyle::Primary);
  buy.onClick.Add(panel, [&panel] { panel.OnBtnBuyClick(); });
  if (GameObject* label = buy.gameObject().Find("Face/Label")) {
    if (auto* text = label->GetComponent<platform::Text>()) panel.txtPrice = *text;
  }
  return panel;
}

}  // namespace

// --- the pass button -------------------------------------------------------------------------------

void BattlePassController::Start() { (void)StartCoroutine(FirstCheck()); }

// The dot is built hidden and stays so until this delayed check. Later checks follow a paid claim
// or a finished purchase.
platform::Routine BattlePassController::FirstCheck() {
  co_await platform::WaitForSeconds{kFirstCheck};
  CheckBPNoti();
}

// Gives no value when the service is not set, returns no season, or the running season has no
// record yet. For the previous season the record is not asked for; PreviousBattlePass decides
// alone. Callers must test the result every time, since a pass that was there a moment ago may be
// gone.
std::optional<BattlePassDataController> BattlePassController::Pass(bool previousSeason) const {
  GameSeasonEventDataController* season = services_.season ? services_.season() : nullptr;
  if (!season) return std::nullopt;
  if (previousSeason) return season->PreviousBattlePass();
  if (!season->Record()) return std::nullopt;
  return season->BattlePass();
}

// Without a season the answer is 0, the same as for a season that ends right now.
std::int64_t BattlePassController::SecondsToEnd() const {
  GameSeasonEventDataController* season = services_.season ? services_.season() : nullptr;
  return season ? season->SecondsToEnd() : 0;
}

// Either pass can light the dot: an unclaimed reward of the last season is enough, even when the
// running one has nothing to give.
void BattlePassController::CheckBPNoti() {
  const std::optional<BattlePassDataController> pass = Pass();
  const std::optional<BattlePassDataController> last = Pass(true);
  SetActive(BPNoti, (pass && pass->CheckCanClaimBPE()) || (last && last->CheckCanClaimBPE()));
}

// One pass panel at a time, and only while the running season has a pass. The last season is
// reached from inside the panel, by its switch button.
void BattlePassController::OnClickBPBtn() {
  GameObject* layer = canvas.get();
  if (!layer || panel_ || !Pass()) return;
  panel_ = BuildPassPanel(*layer, *this);
}

// A VIP panel that is still there blocks a second one.
void BattlePassController::OpenBuyPanel() {
  GameObject* layer = canvas.get();
  if (!layer || buyPanel_) return;
  buyPanel_ = BuildBuyPanel(*layer, *this);
}

// --- a level of the pass ---------------------------------------------------------------------------

namespace {

// A reward part as its state says: hidden without a reward; its lock, its tick and whether a tap
// does anything.
void ShowPart(platform::World& world, const platform::WeakRef<platform::Button>& button,
              const platform::WeakRef<GameObject>& icon, const platform::WeakRef<platform::Text>& amount,
              const platform::WeakRef<GameObject>& tick, const platform::WeakRef<GameObject>* lock,
              const KeyValue& reward, BPRewardState state) {
  GameObject* part = button ? &button->gameObject() : nullptr;
  if (part) part->SetActive(state != BPRewardState::NoReward);
  // Without a reward there is no icon or amount to show, and the part is already hidden.
  if (state == BPRewardState::NoReward) return;
  ShowIcon(world, icon, reward.Key.value_or(""));
  SetText(amount, reward.Value.value_or(""));
  SetActive(tick, state == BPRewardState::Claimed);
  // The free track has no lock badge and passes a null pointer here.
  if (lock) SetActive(*lock, state == BPRewardState::VIPLocked);
  // A VIP-locked reward stays tappable, because that tap leads to the VIP panel through
  // OnClickClaim. Locked and claimed rewards do not react.
  SetInteractable(button, state == BPRewardState::Claimable || state == BPRewardState::VIPLocked);
  // A reward the level has not reached yet is grey.
  if (auto* grey = part->GetComponent<ui::GrayAllImage>()) {
    // Grey is undone first on every redraw, so a reward that has just gone from locked to
    // claimable gets its colours back.
    grey->UndoGray();
    if (state == BPRewardState::Locked) grey->DoGray();
  }
}

}  // namespace

// Stores the data before anything else, so the row can be redrawn later from its own bped. Without
// a pass the data is kept and the look stays unchanged. The pass is the one of the season the
// panel shows, so the same row code serves both seasons.
void BattlePassElementController::SetUpData(const BattlePassElementData& row) {
  bped = row;
  BattlePassPanelController* shown = panel.get();
  const std::optional<BattlePassDataController> pass = shown ? shown->Pass() : std::nullopt;
  if (!pass) return;
  // The pass data decides the state of both tracks and the greying; the code below only puts it on
  // screen.
  const BattlePassRowDisplay display = pass->RowDisplay(bped);
  SetActive(goLine, display.goLine);
  SetActive(goLevelLight, !display.greyed);
  SetActive(goLevelGray, display.greyed);
  SetText(txtLevel, std::to_string(bped.BPLevel));
  platform::World& w = world();
  ShowPart(w, goVIP, imgVIPReward, txtVIPReward, goVIPTick, &goVIPLock, bped.VIP, display.vip);
  ShowPart(w, goFree, imgFreeReward, txtFreeReward, goFreeTick, nullptr, bped.Free, display.free);
}

// Claims one reward of this level and brings the screen in line with the result. The number 1
// means the VIP track, and every other value the free one.
void BattlePassElementController::OnClickClaim(int bPType) {
  BattlePassPanelController* shown = panel.get();
  BattlePassController* owner = shown ? shown->button.get() : nullptr;
  std::optional<BattlePassDataController> pass = shown ? shown->Pass() : std::nullopt;
  if (!pass || !owner) return;
  const BPType track = bPType == 1 ? BPType::VIP : BPType::Free;
  // The pass itself checks and pays the claim. The result tells whether it was refused, what was
  // paid, and separately whether it was saved.
  const BattlePassClaim claim = pass->AddClaimBPE(bped.BPLevel, track);
  // The VIP track is sold for the season that runs, not for the finished one.
  if (claim.refusal == BPClaimRefusal::VIPLocked && !shown->ShowsLastSeason()) {
    // The VIP panel takes the pass panel's place.
    shown->OnClickBuyBP();
    // The panel is closing, so there is no use in redrawing the row.
    return;
  }
  // A failed save is logged and the rest still runs, because the reward has been paid and the
  // screen must show that.
  if (claim.Paid()) {
    if (!claim.saved)
      Log::Error("Season pass: the claim of level " + std::to_string(bped.BPLevel) +
                 " was not saved: " + claim.saved.message());
    // Paid by the pass already: the icon only shows it, flying from this level.
    if (UIEventController* display = owner->uec.get()) {
      display->FlyBPReward(claim.reward.Key.value_or(""), claim.kind, &gameObject(), true);
    }
    owner->CheckBPNoti();
    // Season EXP raises the level the whole pass follows: the rows it reaches open, and the
    // level display moves on.
    if (claim.kind == BPRewardKind::EventExp) {
      // The other rows are redrawn from the data they already hold, since their state comes from
      // the pass and not from that data. If the EXP lifts the pass from level 4 to 5, row 5 loses
      // its grey here. This row is left out because the last line redraws it anyway.
      for (int level = 1; level <= BattlePassPanelController::MAX_BPLEVEL; ++level) {
        if (BattlePassElementController* row = shown->Row(level); row && row != this) row->SetUpData(row->bped);
      }
      shown->UpdateDisplayExp();
    }
  }
  // Also runs after a refused claim, so the row shows whatever the pass now says.
  SetUpData(bped);
}

// --- the pass panel --------------------------------------------------------------------------------

std::optional<BattlePassDataController> BattlePassPanelController::Pass() const {
  // Follows previousSeason_, so every caller in this panel and its rows gets the season on show
  // without asking which one it is.
  BattlePassController* owner = button.get();
  return owner ? owner->Pass(previousSeason_) : std::nullopt;
}

// Called by BuildRows and again on every round of the countdown, so the switch button appears or
// goes while the panel is open.
void BattlePassPanelController::ShowSeasonTexts() {
  BattlePassController* owner = button.get();
  const bool last = owner && owner->Pass(true).has_value();
  // The button also stays while the last season is on show, even if its pass has meanwhile run
  // out; otherwise there would be no way back to the running one.
  SetActive(goSeasonSwitch, last || previousSeason_);
  SetText(txtSeasonSwitch, previousSeason_ ? "This season" : "Last season");
  SetText(txtTitle, previousSeason_ ? "Last Season's Pass" : "Season Pass");
  // The titles above need no owner, but the remaining time does.
  if (!owner) return;
  if (!previousSeason_) {
    SetText(txtCountDown, "Ends in " + SeasonCountdownText(owner->SecondsToEnd()));
    return;
  }
  // The finished season's rewards wait until its reward time is over.
  const std::optional<BattlePassDataController> pass = Pass();
  const GameSeasonEventDataController* season = owner->services().season ? owner->services().season() : nullptr;
  // Both times are in UTC seconds: with a reward end at 5000 and the clock at 1400, 3600 seconds
  // remain. If the pass or season is gone, the last text stays.
  if (pass && pass->Season() && season) {
    SetText(txtCountDown,
            "Claim within " + SeasonCountdownText(pass->Season()->TimeStampUTCGetRewardEnd - season->NowUtc()));
  }
}

void BattlePassPanelController::OnBtnSeasonSwitchClick() {
  BattlePassController* owner = button.get();
  if (closing_ || !owner) return;
  // Switching to the last season needs its pass, while switching back is always allowed.
  if (!previousSeason_ && !owner->Pass(true)) return;
  previousSeason_ = !previousSeason_;
  // An earlier build may still be in its wait; stopping it keeps its second half from running
  // against the new rows.
  StopCoroutine(building_);
  if (GameObject* rows = Content.get()) {
    // Walks from the last child to the first, so removing a child cannot shift the ones still to
    // visit.
    for (int i = rows->childCount() - 1; i >= 0; --i) {
      GameObject* row = rows->GetChild(i);
      // Out of the way at once, so the new rows are the only ones found by name.
      row->SetName("");
      world().Destroy(*row);
    }
  }
  building_ = StartCoroutine(BuildRows());
}

// The build's handle is kept because a season switch has to stop it. The countdown is started once
// and serves both seasons.
void BattlePassPanelController::Start() {
  building_ = StartCoroutine(BuildRows());
  (void)StartCoroutine(CountDownBP());
}

// Writes the texts, builds all rows in one go, then waits before it moves the scroller. Also run
// after a season switch, when the old rows have been renamed and given up for destruction.
platform::Routine BattlePassPanelController::BuildRows() {
  const std::optional<BattlePassDataController> pass = Pass();
  GameObject* rows = Content.get();
  ShowSeasonTexts();
  // Without a pass the texts are still set, but the level list stays empty.
  if (!pass || !rows) co_return;
  // The VIP track can be bought for the running season, and only while it is locked.
  SetActive(goBuyBtn, !pass->IsUnlockVIP() && !previousSeason_);
  int index = 0;
  for (const BattlePassElementData& data : pass->BattlePassElementsData()) {
    // Data beyond the highest level is dropped, since the content's width is sized for MAX_BPLEVEL
    // columns.
    if (index >= MAX_BPLEVEL) break;
    BattlePassElementController& row = BuildRow(*rows, index++, *this);
    row.SetUpData(data);
  }
  // Waits in real time, so a slowed or paused game clock does not hold it up. The scroller is
  // refreshed before UpdateDisplayExp, which asks it to move to a level.
  co_await platform::WaitForSecondsRealtime{kLayoutWait};
  if (shell::ScrollSnapController* snap = ssc.get()) snap->ReDstance();
  UpdateDisplayExp();
}

void BattlePassPanelController::Update() {
  // A drag takes over from the scroller's slide.
  shell::ScrollSnapController* snap = ssc.get();
  // Compares the view's drag state with the scroller's own flag, and makes a call only while the
  // two disagree.
  const platform::ScrollRect* view = scroll.get();
  if (!snap || !view) return;
  if (view->isDragging() && !snap->dragging) snap->StarDrag();
  if (!view->isDragging() && snap->dragging) snap->EndDrag();
}

// Shows the level, the progress text and the bar from one reading of the pass, so the three agree,
// then scrolls to the row that reading names. Called after a build and after a claim that paid
// season EXP.
void BattlePassPanelController::UpdateDisplayExp() {
  const std::optional<BattlePassDataController> pass = Pass();
  if (!pass) return;
  const BattlePassLevelDisplay shown = pass->LevelDisplay();
  SetText(txtLevel, shown.txtLevel);
  SetText(txtLevelProgress, shown.txtLevelProgress);
  // The bar must not leave its track: a fraction of 1.2 is drawn as full, one of 0.25 as a quarter
  // of kBarWidth.
  const double fill = std::clamp(static_cast<double>(shown.barFraction), 0.0, 1.0);
  if (GameObject* bar = imgProgressLevel.get()) {
    bar->SetSizeDelta({fill * kBarWidth, kBarHeight});
    // At zero the bar is switched off instead of being drawn without width.
    bar->SetActive(fill > 0.0);
  }
  if (shell::ScrollSnapController* snap = ssc.get()) snap->MoveToObject(shown.scrollToRow);
}

// Has no end of its own. Each round reads previousSeason_ afresh, so after a switch the next round
// already counts toward the right date.
platform::Routine BattlePassPanelController::CountDownBP() {
  while (true) {
    ShowSeasonTexts();
    co_await platform::WaitForSeconds{kCountdownEvery};
  }
}

// Finds a row by its level number, counted from 1. Gives null before the rows are built, for a
// level without a row, and for old rows, whose names a season switch has emptied.
BattlePassElementController* BattlePassPanelController::Row(int level) const {
  GameObject* rows = Content.get();
  GameObject* row = rows ? rows->Find(std::to_string(level)) : nullptr;
  return row ? row->GetComponent<BattlePassElementController>() : nullptr;
}

// Does exactly what a tap on the free reward of level 1 does, and nothing when that row is not
// there yet.
void BattlePassPanelController::FreeBPTutorial() {
  if (BattlePassElementController* first = Row(1)) first->OnClickClaim(0);
}

void BattlePassPanelController::OnBtnInfoClick() {
  // Starts the picture on the first tutorial found and stops there; without one the button does
  // nothing.
  for (events::EventSeasonHalloweenTutorialController* tutorial :
       world().FindObjectsOfType<events::EventSeasonHalloweenTutorialController>()) {
    tutorial->InitTutCoreLoop();
    return;
  }
}

// Reached from the buy button and from a tap on a VIP-locked reward. The pass panel starts closing
// before the VIP panel is built on the same canvas.
void BattlePassPanelController::OnClickBuyBP() {
  OnHide();
  if (BattlePassController* owner = button.get()) owner->OpenBuyPanel();
}

void BattlePassPanelController::OnHide() {
  // A second tap while the panel is closing must not close it again. The flag is never reset,
  // because the next opening builds a new panel, and it also blocks the season switch.
  if (closing_) return;
  closing_ = true;
  ui::ClosePanel(gameObject(), ui::panel_close::kBattlePass);
}

// --- the VIP panel ---------------------------------------------------------------------------------

namespace {

// Reads the pack list from the assets on every call. When there is no asset source or no such text
// the result is an empty table, so callers must cope with a pack that is not in it.
Packs PackTable(platform::World& world) {
  Packs table;
  const auto* assets = world.services().Get<platform::IAssetSource>();
  if (!assets) return table;
  auto text = assets->LoadText("iap_packs");
  if (!text) {
    Log::Error("Season pass: no iap_packs: " + text.error().message);
    return table;
  }
  if (auto read = platform::json::ReadFull(*text, table); !read)
    Log::Error("Season pass: iap_packs is unreadable: " + read.message());
  return table;
}

}  // namespace

// Fills the label that BuildBuyPanel left empty.
void BattlePassBuyPanelController::Start() {
  const Packs table = PackTable(world());
  SetText(txtPrice, shell::PriceText(shell::PackPrice(table, kVipPackId)));
}

// Starts one purchase for the running season. A tap is ignored while one is under way, while the
// panel closes, without a pass or store, and once VIP is unlocked.
void BattlePassBuyPanelController::OnBtnBuyClick() {
  BattlePassController* owner = button.get();
  const std::optional<BattlePassDataController> pass = owner ? owner->Pass() : std::nullopt;
  shell::IPurchaseService* store = owner ? owner->services().store : nullptr;
  if (buying_ || closing_ || !pass || !store || pass->IsUnlockVIP()) return;
  const Packs table = PackTable(world());
  // Set before the store is called, so an answer that comes at once finds the flag already up and
  // can lower it.
  buying_ = true;
  // The store may answer after the panel is gone, so the callback holds a weak handle. It also
  // holds a copy of the table, and so grants from the same pack data the price was taken from.
  const platform::WeakRef<BattlePassBuyPanelController> self(*this);
  store->Purchase({.packId = kVipPackId, .price = shell::PackPrice(table, kVipPackId), .title = "Season Pass VIP"},
                  [self, store, table](shell::PurchaseOutcome outcome, const shell::StorePurchase& purchase) {
                    BattlePassBuyPanelController* panel = self.get();
                    if (outcome != shell::PurchaseOutcome::Approved) {
                      // Lets the player try again after a purchase that was not approved.
                      if (panel) panel->buying_ = false;
                      return;
                    }
                    // Granted once: the transaction is recorded with the unlock. An approval the
                    // panel no longer hears waits in the store for the start-up grant.
                    if (!panel) return;
                    // Data and pass are fetched again here, as time has passed since the tap and
                    // the season may have changed.
                    DataController* data = DataController::Instance(panel->world());
                    BattlePassController* passButton = panel->button.get();
                    std::optional<BattlePassDataController> livePass = passButton ? passButton->Pass() : std::nullopt;
                    if (!data || !livePass) return;
                    const bool granted =
                        shell::GrantPurchaseOnce(*data, *store, purchase, table, [&livePass](const Pack&) {
                          // Saved with upload.
                          if (auto saved = livePass->UnlockVIP(); !saved) Log::Error("Season pass: " + saved.message());
                        });
                    // A grant that was turned down is no failure when the track is unlocked, for
                    // instance if this transaction was recorded before. It counts as failed when
                    // neither holds.
                    if (!granted && !livePass->IsUnlockVIP()) {
                      Log::Error("Season pass: the VIP purchase " + purchase.TransactionID + " was not granted");
                      panel->buying_ = false;
                      return;
                    }
                    // buying_ stays set, since the panel is about to close.
                    panel->OnFinishBuyBP();
                  });
}

void BattlePassBuyPanelController::OnFinishBuyBP() {
  BattlePassController* owner = button.get();
  if (std::optional<BattlePassDataController> pass = owner ? owner->Pass() : std::nullopt) {
    if (auto saved = pass->UnlockVIP(); !saved) Log::Error("Season pass: " + saved.message());
  }
  // Closes this panel first, then opens a newly built pass panel, whose rows and buy button read
  // the unlocked state from the start. The owner was fetched above, before the closing began.
  OnHide();
  if (owner) {
    owner->OnClickBPBtn();
    // The unlock can make VIP rewards of levels already reached claimable, so the dot is checked
    // again.
    owner->CheckBPNoti();
  }
}

void BattlePassBuyPanelController::OnHide() {
  // The same one-way guard as in the pass panel; OnBtnBuyClick checks it as well, so no purchase
  // starts from a closing panel.
  if (closing_) return;
  closing_ = true;
  ui::ClosePanel(gameObject(), ui::panel_close::kBattlePassBuy);
}

// --- placing ---------------------------------------------------------------------------------------

BattlePassController& BuildBattlePassButton(GameObject& display, GameObject& canvas,
                                            BattlePassScreenServices services) {
  platform::Button& open = theme::MakeButton(display, "BattlePassButton", {-395.0, 682.0}, {180.0, 100.0}, "Pass",
                                             theme::ButtonStyle::Secondary);
  // The controller sits on the button object itself and takes over the services, through which
  // both panels later reach the season and the store.
  auto& pass = open.gameObject().AddComponent<BattlePassController>(std::move(services));
  // The layer both panels are built under. Until it is set, opening either panel does nothing.
  pass.canvas = canvas;
  GameObject& dot = theme::Place(open.gameObject(), "BPNoti", {80.0, 40.0}, {40.0, 40.0});
  theme::Fill(dot, colors::kInkOnColor, 20.0).SetRaycastTarget(false);
  // An inset of 5 leaves 30 of the 40, so the red dot shows with a rim 5 wide in the lighter
  // colour.
  theme::Fill(theme::Stretch(dot, "Dot", 5.0), colors::kDanger, 15.0).SetRaycastTarget(false);
  // Off until FirstCheck has looked for something to claim.
  dot.SetActive(false);
  pass.BPNoti = dot;
  open.onClick.Add(pass, [&pass] { pass.OnClickBPBtn(); });
  return pass;
}

}  // namespace lumidell
