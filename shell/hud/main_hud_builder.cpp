#include "shell/hud/main_hud_builder.h"

#include <string>
#include <utility>

#include "core/app/icon_sprite.h"
#include "core/app/resource_helper.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {
namespace {

using platform::GameObject;
using platform::Vec2;
namespace colors = theme::colors;

// The top row: pills of this height, their centres on one line clear of a phone's notch.
constexpr double kRowY = 864.0;
constexpr double kPillHeight = 84.0;
constexpr double kBadge = 100.0;    // the round icon badge at a pill's left end
constexpr double kOverhang = 20.0;  // how far the badge stands out of the pill
constexpr double kRim = 6.0;

struct Pill {
  GameObject* root = nullptr;
  GameObject* body = nullptr;  // the inner area, for the pill's own contents
};

// A cream pill in a caramel rim with a soft shadow, the look of the panels' cards.
Pill MakePill(GameObject& parent, std::string name, Vec2 centre, double width) {
  Pill pill;
  pill.root = &theme::Place(parent, std::move(name), centre, {width, kPillHeight});
  const double radius = kPillHeight / 2.0;
  theme::AddShadow(*pill.root, {0.0, 6.0}, {width, kPillHeight}, radius);
  GameObject& rim = theme::Stretch(*pill.root, "Rim");
  theme::Fill(rim, colors::kFrame, radius).SetRaycastTarget(false);
  pill.body = &theme::Stretch(*pill.root, "Body", kRim);
  theme::Fill(*pill.body, colors::kPaper, radius - kRim).SetRaycastTarget(false);
  return pill;
}

// The round badge that holds a currency's picture; the badge as a whole is the fly target and
// what pulses.
GameObject& MakeBadge(GameObject& pill, std::string name, double pillWidth, const IconSprite& icon,
                      platform::Color face) {
  GameObject& badge =
      theme::Place(pill, std::move(name), {-pillWidth / 2.0 + kBadge / 2.0 - kOverhang, 0.0}, {kBadge, kBadge});
  GameObject& rim = theme::Stretch(badge, "Rim");
  theme::Fill(rim, colors::kFrame, kBadge / 2.0).SetRaycastTarget(false);
  GameObject& disc = theme::Stretch(badge, "Disc", kRim);
  theme::Fill(disc, face, kBadge / 2.0 - kRim).SetRaycastTarget(false);
  GameObject& picture = theme::Stretch(badge, "Icon", 16.0);
  auto& image = picture.AddComponent<platform::Image>();
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  icon.ShowIn(image);
  return badge;
}

// The number of a pill, between its badge and its right end (less `rightInset`).
platform::Text& MakeAmount(GameObject& pill, std::string name, double pillWidth, double rightInset) {
  const double left = -pillWidth / 2.0 + kBadge - kOverhang;
  const double right = pillWidth / 2.0 - rightInset;
  GameObject& object =
      theme::Place(pill, std::move(name), {(left + right) / 2.0, 2.0}, {right - left, kPillHeight - 2.0 * kRim});
  platform::Text& text = theme::AddText(object, "0", theme::TextStyle::Heading);
  text.SetColor(colors::kInk);
  return text;
}

void OwnLayer(GameObject& object, int order) {
  auto& layer = object.AddComponent<platform::Canvas>();
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(order);
}

}  // namespace

HudWidgets BuildHudWidgets(GameObject& canvas, const ResourceHelper& resources) {
  HudWidgets w;
  w.root = &theme::Stretch(canvas, "MainHud");
  OwnLayer(*w.root, kHudSortingOrder);
  GameObject& row = theme::Place(*w.root, "TopBar", {0.0, kRowY}, {1080.0, kBadge});

  // Level: the star with the level on it, and the EXP bar in a well beside it.
  constexpr double kLevelWidth = 320.0;
  Pill level = MakePill(row, "LevelBar", {-346.0, 0.0}, kLevelWidth);
  {
    const Vec2 badgeAt{-kLevelWidth / 2.0 + kBadge / 2.0 - kOverhang, 0.0};
    // Drawn under the star: a warm glow while a level-up waits to be claimed.
    w.effCanLevelUp = &theme::Place(*level.root, "effCanLevelUp", badgeAt, {kBadge + 44.0, kBadge + 44.0});
    theme::Fill(*w.effCanLevelUp, colors::kSecondary.WithAlpha(0.45f), (kBadge + 44.0) / 2.0).SetRaycastTarget(false);
    GameObject& inner = theme::Stretch(*w.effCanLevelUp, "Inner", 12.0);
    theme::Fill(inner, colors::kSecondary.WithAlpha(0.6f), (kBadge + 20.0) / 2.0).SetRaycastTarget(false);
    w.effCanLevelUp->SetActive(false);
    w.effCanLevelUp->SetSiblingIndex(0);

    w.goExp = &MakeBadge(*level.root, "goExp", kLevelWidth, resources.IconEXP, colors::kSecondary);
    GameObject& number = theme::Stretch(*w.goExp, "txtLevel", 8.0);
    w.txtLevel = &theme::AddText(number, "1", theme::TextStyle::Heading);
    w.txtLevel->SetFontSize(44.0);
    w.txtLevel->SetColor(colors::kInk);

    const double wellLeft = -kLevelWidth / 2.0 + kBadge - kOverhang + 6.0;
    const Vec2 wellSize{UIMainController::kBarWidth + 2.0 * kRim, UIMainController::kBarHeight + 2.0 * kRim};
    GameObject& well = theme::Place(*level.root, "ExpWell", {wellLeft + wellSize.x / 2.0, 0.0}, wellSize);
    theme::Fill(well, colors::kFrameLight, wellSize.y / 2.0).SetRaycastTarget(false);
    GameObject& wellInside = theme::Stretch(well, "Inside", 3.0);
    theme::Fill(wellInside, colors::kPaperDeep, wellSize.y / 2.0 - 3.0).SetRaycastTarget(false);
    // The bar grows from the well's left end; only its width changes.
    GameObject& bar = well.CreateChild("imgProgressBar");
    bar.SetAnchorMin({0.0, 0.5});
    bar.SetAnchorMax({0.0, 0.5});
    bar.SetPivot({0.0, 0.5});
    bar.SetAnchoredPosition({kRim, 0.0});
    bar.SetSizeDelta({0.0, UIMainController::kBarHeight});
    w.imgProgressBar = &theme::Fill(bar, colors::kPrimary, UIMainController::kBarHeight / 2.0);
    w.imgProgressBar->SetRaycastTarget(false);
    GameObject& label = theme::Stretch(well, "txtEXP");
    w.txtEXP = &theme::AddText(label, "", theme::TextStyle::Caption);
  }

  // Energy: the bolt, the amount, a buy button on the right end and the refill countdown below.
  constexpr double kEnergyWidth = 212.0;
  constexpr double kBuy = 48.0;
  Pill energy = MakePill(row, "EnergyBar", {-50.0, 0.0}, kEnergyWidth);
  w.goEnergy = &MakeBadge(*energy.root, "goEnergy", kEnergyWidth, resources.IconEnergy, colors::kPaperDeep);
  w.txtEnergy = &MakeAmount(*energy.root, "txtEnergy", kEnergyWidth, kBuy / 2.0 + 6.0);
  w.btnBuyEnergy = &theme::MakeButton(*energy.root, "btnBuyEnergy", {kEnergyWidth / 2.0 - 4.0, 4.0}, {kBuy, kBuy}, "+",
                                      theme::ButtonStyle::Primary);
  GameObject& countdown = theme::Place(*energy.root, "txtEnergyCountTime",
                                       {kBadge / 2.0 - kOverhang, -kPillHeight / 2.0 - 34.0}, {140.0, 44.0});
  theme::Fill(countdown, colors::kToast, 22.0).SetRaycastTarget(false);
  w.txtEnergyCountTime = &theme::AddText(countdown, "", theme::TextStyle::Caption);
  w.txtEnergyCountTime->SetFontSize(28.0);
  w.txtEnergyCountTime->SetColor(colors::kInkOnColor);
  countdown.SetActive(false);

  constexpr double kCoinWidth = 210.0;
  Pill coin = MakePill(row, "CoinBar", {212.0, 0.0}, kCoinWidth);
  w.goCoin = &MakeBadge(*coin.root, "goCoin", kCoinWidth, resources.IconCoin, colors::kPaperDeep);
  w.txtGold = &MakeAmount(*coin.root, "txtGold", kCoinWidth, 18.0);

  constexpr double kGemWidth = 182.0;
  Pill gem = MakePill(row, "GemBar", {435.0, 0.0}, kGemWidth);
  w.goGem = &MakeBadge(*gem.root, "goGem", kGemWidth, resources.IconGem, colors::kPaperDeep);
  w.txtGem = &MakeAmount(*gem.root, "txtGem", kGemWidth, 18.0);

  // Where the board's queue button sits: bottom left, beside the board.
  w.tfInQueue = &theme::Place(*w.root, "tfInQueue", {-430.0, -780.0}, {130.0, 130.0});

  // Last, so it covers the display too; clear, it only takes the taps.
  w.BlockUI = &theme::Stretch(*w.root, "BlockUI");
  OwnLayer(*w.BlockUI, kBlockSortingOrder);
  theme::Fill(*w.BlockUI, platform::Color::Clear());
  w.BlockUI->SetActive(false);
  return w;
}

void BindHud(UIMainController& display, const HudWidgets& w) {
  display.txtEnergy = w.txtEnergy;
  display.txtEnergyCountTime = w.txtEnergyCountTime;
  display.txtLevel = w.txtLevel;
  display.txtEXP = w.txtEXP;
  display.txtGold = w.txtGold;
  display.txtGem = w.txtGem;
  display.goExp = w.goExp;
  display.goEnergy = w.goEnergy;
  display.goCoin = w.goCoin;
  display.goGem = w.goGem;
  display.effCanLevelUp = w.effCanLevelUp;
  display.tfInQueue = w.tfInQueue;
  display.imgProgressBar = w.imgProgressBar;
  display.BlockUI = w.BlockUI;
  if (w.btnBuyEnergy) w.btnBuyEnergy->onClick.Add(display, [&display] { display.ShowBuyEnergy(); });
}

UIMainController& BuildMainHud(GameObject& canvas, HudServices services, UIMainController::Slot slot) {
  const HudWidgets widgets = BuildHudWidgets(canvas, services.resources);
  auto& display = widgets.root->AddComponent<UIMainController>(std::move(services), slot);
  BindHud(display, widgets);
  return display;
}

}  // namespace lumidell::shell
