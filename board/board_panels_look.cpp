/*
 * Builds the object trees of the board's side views: the information bar, the chain list, the
 * inventory with its button, the cheat panel and the cells the lists are filled with. A builder
 * creates the objects, adds the controller, stores the widgets in the controller's public fields,
 * connects the buttons to its methods and sets what is hidden at the start. From then on the
 * controller drives the view through those fields, so a widget must be stored before the
 * controller uses it. Cells are handed over as templates whose build function makes one cell.
 * CellGrid places rows and grids, and the inventory card follows its number of visible cells.
 */
#include "board/board_panels_look.h"

#include <algorithm>
#include <string>

#include "board/cheat_controller.h"
#include "board/display_item.h"
#include "board/info_detail_controller.h"
#include "board/inventory.h"
#include "board/list_item_info_panel_controller.h"
#include "core/app/localization.h"
#include "core/app/resource_helper.h"
#include "core/ports/translations.h"
#include "core/ui/gray_all_image.h"
#include "core/ui/theme.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace lumidell::board_panels_look {

using platform::Button;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Text;
using platform::TextAnchor;
using platform::Vec2;
namespace theme = ::lumidell::theme;
using theme::ButtonStyle;
using theme::TextStyle;

namespace {

constexpr Vec2 kBarButton{166.0, 104.0};
constexpr double kCellTile = 128.0;
constexpr const char* kCoinIcon = "20_4_1";
constexpr const char* kGemIcon = "35_4_1";
constexpr const char* kStorageIcon = "23_6_1";                   // the parcel
constexpr const char* kClockEmoji = "\xE2\x8F\xB1\xEF\xB8\x8F";  // stopwatch
constexpr const char* kVideoEmoji = "\xF0\x9F\x8E\xAC";          // clapper board

// Needs an object only to reach the world the texts are looked up in. The result is a plain string
// taken at build time; where a label is also given to BindKey, the two keys must stay the same.
std::string Label(GameObject& go, const std::string& key) { return GameText(go.world(), key); }

// Both anchors sit on the parent's lower left corner, so `centre` is measured from that corner,
// unlike the offsets given to theme::Place. With equal anchors the size delta is the full size of
// the object.
GameObject& Anchored(GameObject& parent, std::string name, Vec2 centre, Vec2 size) {
  GameObject& go = parent.CreateChild(std::move(name));
  go.SetAnchorMin({0.0, 0.0});
  go.SetAnchorMax({0.0, 0.0});
  go.SetAnchoredPosition(centre);
  go.SetSizeDelta(size);
  return go;
}

// Wrapping is switched on so that a long translation breaks inside `size` instead of running over
// its neighbours. A caller that needs one unbroken line sets Overflow on the returned text
// afterwards.
Text& TextAt(GameObject& parent, std::string name, Vec2 offset, Vec2 size, const std::string& text, TextStyle style,
             TextAnchor anchor = TextAnchor::MiddleCenter) {
  GameObject& go = theme::Place(parent, std::move(name), offset, size);
  Text& label = theme::AddText(go, text, style, anchor);
  label.SetHorizontalOverflow(platform::HorizontalWrapMode::Wrap);
  return label;
}

// A catalogue picture that is filled when its object first starts: while a scene is being
// built its catalogue cannot be found yet, and the picture would stay blank.
class CatalogueIcon final : public platform::Component {
 public:
  explicit CatalogueIcon(std::string iconId) : iconId_(std::move(iconId)) {}

 protected:
  // Runs once, so the catalogue has to exist by the time the object starts; otherwise the picture
  // stays as it was. The Image must be on this same object.
  void Start() override {
    const ResourceHelper* catalogue = ResourceHelper::Instance(world());
    Image* image = gameObject().GetComponent<Image>();
    if (catalogue && image) catalogue->GetIconSprite(iconId_).ShowIn(*image);
  }

 private:
  std::string iconId_;
};

// Chooses between filling the picture now and leaving it to CatalogueIcon, depending on whether
// the world already has a catalogue. Callers may therefore use it both during scene building and
// in templates spawned later.
Image& IconAt(GameObject& parent, std::string name, Vec2 offset, double size, const std::string& iconId) {
  GameObject& go = theme::Place(parent, std::move(name), offset, {size, size});
  Image& image = go.AddComponent<Image>();
  // The picture takes no pointer hits, so a tap on it reaches the button underneath.
  image.SetRaycastTarget(false);
  if (ResourceHelper* catalogue = ResourceHelper::Instance(parent.world())) {
    catalogue->GetIconSprite(iconId).ShowIn(image);
  } else {
    go.AddComponent<CatalogueIcon>(iconId);
  }
  return image;
}

// The emoji is set directly and needs no catalogue, so there is no late fill as in IconAt.
Image& EmojiAt(GameObject& parent, std::string name, Vec2 offset, double size, const std::string& emoji) {
  GameObject& go = theme::Place(parent, std::move(name), offset, {size, size});
  Image& image = go.AddComponent<Image>();
  image.SetRaycastTarget(false);
  image.SetEmoji(emoji);
  return image;
}

// The bar's two-line buttons: a small title over a price with its icon. The button object
// carries the field's name, so hiding it hides everything on it.
struct PriceButton {
  // Borrowed pointers into the object tree, meant for wiring right after the build; the tree owns
  // the objects.
  GameObject* object = nullptr;
  Button* button = nullptr;
  Text* title = nullptr;
  Text* price = nullptr;
};

PriceButton MakePriceButton(GameObject& row, const std::string& name, ButtonStyle style, const std::string& title,
                            const std::string& iconId, const std::string& emoji) {
  PriceButton made;
  // The position is left at zero because the row's CellGrid moves the button.
  made.button = &theme::MakeButton(row, name, {0.0, 0.0}, kBarButton, "", style);
  made.object = &made.button->gameObject();
  GameObject& face = *made.object->Find("Face");
  made.title = &TextAt(face, "Title", {0.0, 22.0}, {kBarButton.x - 12.0, 40.0}, title, TextStyle::Caption);
  made.title->SetFontSize(28.0);
  made.title->SetColor(theme::colors::kInkOnColor);
  const double w = kBarButton.x - 20.0;
  GameObject& priceRow = theme::Place(face, "Price", {0.0, -20.0}, {w, 44.0});
  const double iconX = -w / 2.0 + 22.0;
  // A catalogue id wins over the emoji: the emoji is used only when `iconId` is empty, so callers
  // pass "" for the one they don't want.
  if (!iconId.empty()) {
    IconAt(priceRow, "Icon", {iconX, 0.0}, 40.0, iconId);
  } else {
    EmojiAt(priceRow, "Icon", {iconX, 0.0}, 38.0, emoji);
  }
  // The value takes what is left beside the icon. With a button 166 wide, w is 146 and iconX is
  // -51; the text starts at -25 and ends at 73, so it is 98 wide and centred at 24.
  const double valueLeft = iconX + 26.0;
  made.price = &TextAt(priceRow, "Value", {(valueLeft + w / 2.0) / 2.0, 0.0}, {w / 2.0 - valueLeft, 44.0}, "",
                       TextStyle::Button, TextAnchor::MiddleLeft);
  made.price->SetFontSize(38.0);
  return made;
}

// The label is a single character whose font follows the button: size 64 gives 35.2 and size 44
// gives 24.2.
Button& MakeRoundButton(GameObject& parent, const std::string& name, Vec2 offset, double size, const std::string& label,
                        ButtonStyle style) {
  Button& button = theme::MakeButton(parent, name, offset, {size, size}, label, style);
  if (GameObject* text = button.gameObject().Find("Face")) {
    if (auto* t = text->GetComponentInChildren<Text>(true)) t->SetFontSize(size * 0.55);
  }
  return button;
}

// Layers are added back to front: shadow, rim, paper. What the caller adds to `parent` later is
// drawn above them. The paper takes no hits, which leaves them to the rim, and its corner radius
// shrinks by the same amount as its inset so the rim keeps an even width around the corners.
GameObject& Card(GameObject& parent, Vec2 size, Color paper) {
  theme::AddShadow(parent, {0.0, 0.0}, size, theme::radii::kMedium);
  GameObject& rim = theme::Stretch(parent, "Rim");
  theme::Fill(rim, theme::colors::kFrame, theme::radii::kMedium);
  GameObject& inner = theme::Stretch(parent, "Paper", theme::metrics::kFrameRim * 0.8);
  theme::Fill(inner, paper, theme::radii::kMedium - theme::metrics::kFrameRim * 0.8).SetRaycastTarget(false);
  return inner;
}

// Also sets the size of the cell object itself, which CellGrid does not do. Call it before adding
// the icon and badges, or the tile is drawn over them.
GameObject& CellTile(GameObject& go, Color color) {
  go.SetSizeDelta({kCellTile, kCellTile});
  theme::AddShadow(go, {0.0, 0.0}, {kCellTile, kCellTile}, theme::radii::kSmall);
  GameObject& tile = theme::Stretch(go, "Tile");
  theme::Fill(tile, color, theme::radii::kSmall);
  return tile;
}

// An item icon on a cell, through the icon widget.
DisplayItem& CellIcon(GameObject& go, double size, bool withLabel) {
  auto& display = go.AddComponent<DisplayItem>();
  // With a level badge the icon moves up by 8 to leave it some room.
  GameObject& icon = theme::Place(go, "Icon", {0.0, withLabel ? 8.0 : 0.0}, {size, size});
  Image& image = icon.AddComponent<Image>();
  image.SetRaycastTarget(false);
  display.image = image;
  if (withLabel) {
    // On a tile of 128 the badge is centred at (38, -42), which leaves 6 units to the right edge
    // and 5 to the bottom.
    GameObject& badge = theme::Place(go, "Level", {kCellTile / 2.0 - 26.0, -kCellTile / 2.0 + 22.0}, {40.0, 34.0});
    theme::Fill(badge, theme::colors::kFrame, 17.0).SetRaycastTarget(false);
    Text& label = theme::AddText(theme::Stretch(badge, "Text"), "", TextStyle::Caption);
    label.SetFontSize(24.0);
    label.SetColor(theme::colors::kInkOnColor);
    // Without the badge txtText stays unset, so the icon widget has no label to write to.
    display.txtText = label;
  }
  return display;
}

}  // namespace

// --- layout -----------------------------------------------------------------------------------

void CellGrid::Arrange() {
  // Has two modes. The normal one fills equal cells row by row from the top left corner;
  // rightToLeft makes a single row packed against the right edge, using each child's own width and
  // ignoring `columns` and `cell`. Neither mode resizes the children.
  GameObject& go = gameObject();
  const Vec2 size = go.sizeDelta();
  double x = rightToLeft ? size.x / 2.0 : -size.x / 2.0;
  int index = 0;
  // The packed row is walked from the last child to the first, so the last one touches the right
  // edge and the order on screen still matches the order of creation.
  for (int i = rightToLeft ? go.childCount() - 1 : 0; rightToLeft ? i >= 0 : i < go.childCount();
       i += rightToLeft ? -1 : 1) {
    GameObject* child = go.GetChild(i);
    // Hidden children use up neither an index nor any width, so the visible ones close the gap.
    if (!child->activeSelf()) continue;
    if (rightToLeft) {
      const double w = child->sizeDelta().x;
      // Example: a row 516 wide with two buttons of 166 and a spacing of 10 starts at x = 258. The
      // last button is centred at 175, x drops to 82, and the one before it is centred at -1.
      child->SetAnchoredPosition({x - w / 2.0, 0.0});
      x -= w + spacing.x;
      continue;
    }
    // Example with 6 columns, cells of 128 and spacing 6 by 8 in an area of 798 by 816: index 7 is
    // column 1, row 1, and its centre lands at (-201, 208) from the middle of the area.
    const int col = index % columns;
    const int row = index / columns;
    child->SetAnchoredPosition({-size.x / 2.0 + cell.x / 2.0 + col * (cell.x + spacing.x),
                                size.y / 2.0 - cell.y / 2.0 - row * (cell.y + spacing.y)});
    ++index;
  }
  (void)x;
}

// --- the information bar ----------------------------------------------------------------------

InfoDetailController& BuildInfoDetailView(GameObject& parent, BoardController& board, InfoDetailServices services,
                                          Vec2 centre) {
  // Without a policy from the caller the bar works with MainInfoDetailPolicy; the view itself is
  // the same for both overloads.
  return BuildInfoDetailView(parent, board, services, centre, std::make_unique<MainInfoDetailPolicy>());
}

InfoDetailController& BuildInfoDetailView(GameObject& parent, BoardController& board, InfoDetailServices services,
                                          Vec2 centre, std::unique_ptr<InfoDetailPolicy> policy) {
  GameObject& root = Anchored(parent, "InfoDetailController", centre, kBarSize);
  // The bar takes over the policy, so `policy` is empty after this line.
  auto& bar = root.AddComponent<InfoDetailController>(board, services, std::move(policy));
  // The card comes first so that the texts and buttons added to the root later lie on top of it.
  GameObject& paper = Card(root, kBarSize, theme::colors::kPaper);
  (void)paper;

  GameObject& intro = theme::Stretch(root, "IntroduceText", 40.0);
  Text& introText = theme::AddText(intro, Label(root, "txt_info_introduce"), TextStyle::Body);
  BindKey(introText, "txt_info_introduce");
  introText.SetHorizontalOverflow(platform::HorizontalWrapMode::Wrap);
  introText.SetColor(theme::colors::kInkSoft);
  // The bar gets the whole object rather than its text, so the introduction can be switched on and
  // off as one piece.
  bar.IntroduceText = intro;

  GameObject& info = theme::Stretch(root, "Info");
  bar.Info = info;
  Button& infoButton = MakeRoundButton(info, "BtnInfoDetail", {-468.0, 62.0}, 64.0, "i", ButtonStyle::Secondary);
  // The handler holds the bar by reference. The bar sits on the root above this button, so both
  // belong to one tree; a button moved to another tree would lose that shared lifetime.
  infoButton.onClick.Add(bar, [&bar] { bar.OnBtnInfoClick(); });
  bar.BtnInfoDetail = infoButton.gameObject();
  // A grey twin at exactly the same place as the working button, not clickable and hidden at the
  // start. Only one of the two should be active at a time, or they cover each other.
  Button& infoOff = MakeRoundButton(info, "BtnInfoDetailDisable", {-468.0, 62.0}, 64.0, "i", ButtonStyle::Secondary);
  auto& grey = infoOff.gameObject().AddComponent<ui::GrayAllImage>();
  grey.DoGray();
  infoOff.SetInteractable(false);
  infoOff.gameObject().SetActive(false);
  bar.BtnInfoDetailDisable = infoOff.gameObject();
  // The name runs from x = -425 to 75, which leaves 11 units to the round button, whose right edge
  // is at -436.
  bar.txtInfoName =
      TextAt(info, "txtInfoName", {-175.0, 62.0}, {500.0, 60.0}, "", TextStyle::Heading, TextAnchor::MiddleLeft);
  // The description runs from x = -500 to -24 and so ends 16 units before the button row, which
  // begins at -8. Widening either one means moving the other.
  bar.txtInfoDes =
      TextAt(info, "txtInfoDes", {-262.0, -50.0}, {476.0, 116.0}, "", TextStyle::Caption, TextAnchor::UpperLeft);
  bar.txtInfoDes->SetFontSize(27.0);

  // A sibling of Info and IntroduceText, not a child, so it can be shown while both of those are
  // hidden.
  GameObject& undo = theme::Place(root, "UndoSell", {-220.0, 0.0}, {560.0, 150.0});
  EmojiAt(undo, "Coins", {-230.0, 0.0}, 84.0, "\xF0\x9F\x92\xB0");  // money bag
  Text& sold = TextAt(undo, "Text", {50.0, 0.0}, {440.0, 140.0}, Label(root, "txt_sold"), TextStyle::Body,
                      TextAnchor::MiddleLeft);
  sold.SetColor(theme::colors::kInk);
  BindKey(sold, "txt_sold");
  bar.UndoSell = undo;

  // The buttons sit in one row packed to the right; the ones a fill hides leave no gap.
  GameObject& row = theme::Place(root, "Buttons", {250.0, -4.0}, {516.0, kBarButton.y});
  auto& layout = row.AddComponent<CellGrid>();
  // Buttons appear from left to right in the order they are created below. Moving a block of code
  // moves its button.
  layout.rightToLeft = true;
  layout.spacing = {10.0, 0.0};

  PriceButton speedAds =
      MakePriceButton(row, "BtnSpeedUpAds", ButtonStyle::Secondary, Label(root, "txt_Free"), "", kVideoEmoji);
  BindKey(*speedAds.title, "txt_Free");
  bar.BtnSpeedUpAds = *speedAds.object;
  // The price line of this button carries the cooldown text, so the bar writes the time where
  // other buttons show a cost.
  bar.txtSpeedUpAdsCooldown = *speedAds.price;
  speedAds.price->SetFontSize(22.0);
  // Undoes the wrapping set by TextAt, so the small second line stays on one line even when it is
  // wider than its box.
  speedAds.price->SetHorizontalOverflow(platform::HorizontalWrapMode::Overflow);
  bar.gaiBtnSpeedUpAds = speedAds.object->AddComponent<ui::GrayAllImage>();
  bar.ButtonSpeedUpAds = *speedAds.button;
  speedAds.button->onClick.Add(bar, [&bar] { bar.OnBtnSpeedAdsClick(); });

  PriceButton bubbleAds =
      MakePriceButton(row, "btnUnlockBubbleAds", ButtonStyle::Secondary, Label(root, "txt_Free"), "", kVideoEmoji);
  BindKey(*bubbleAds.title, "txt_Free");
  // MakePriceButton leaves the second line empty; here it holds a fixed word instead of a price,
  // and its key is attached only by this call.
  BindKey(*bubbleAds.price, "txt_Unlock");
  bubbleAds.price->SetFontSize(22.0);
  bubbleAds.price->SetHorizontalOverflow(platform::HorizontalWrapMode::Overflow);
  bar.btnUnlockBubbleAds = *bubbleAds.object;
  bubbleAds.button->onClick.Add(bar, [&bar] { bar.OnBtnUnlockAdsClick(); });

  PriceButton speedUp = MakePriceButton(row, "BtnSpeedUp", ButtonStyle::Primary, "", kGemIcon, "");
  bar.BtnSpeedUp = *speedUp.object;
  // The title starts empty and belongs to the bar, so no key is bound to it here.
  bar.txtBtnSpeedUpTitle = *speedUp.title;
  bar.txtSpeedUpCost = *speedUp.price;
  speedUp.button->onClick.Add(bar, [&bar] { bar.OnBtnSpeedUpClick(); });

  PriceButton unlock = MakePriceButton(row, "btnUnlock", ButtonStyle::Primary, "", kGemIcon, "");
  bar.btnUnlock = *unlock.object;
  // The upper line is the cooldown here and the lower one the cost, while on the video button
  // above the cooldown is the lower line.
  bar.txtbtnUnlockCooldown = *unlock.title;
  bar.txtUnlockCost = *unlock.price;
  unlock.button->onClick.Add(bar, [&bar] { bar.OnBtnUnlockClick(); });

  PriceButton open =
      MakePriceButton(row, "BtnOpenChest", ButtonStyle::Primary, Label(root, "txt_Open"), "", kClockEmoji);
  BindKey(*open.title, "txt_Open");
  open.price->SetFontSize(28.0);
  bar.BtnOpenChest = *open.object;
  // The lower line shows a time beside the stopwatch instead of a cost, which is why this button
  // passes an emoji and no icon id.
  bar.txtOpenTime = *open.price;
  open.button->onClick.Add(bar, [&bar] { bar.OnBtnBtnOpenChestClick(); });

  GameObject& recharge = theme::Place(row, "btnRecharge", {0.0, 0.0}, kBarButton);
  recharge.SetActive(false);
  bar.btnRecharge = recharge;

  PriceButton sell = MakePriceButton(row, "BtnSell", ButtonStyle::Secondary, Label(root, "txt_Sell"), kCoinIcon, "");
  BindKey(*sell.title, "txt_Sell");
  bar.BtnSell = *sell.object;
  bar.txtSellPreice = *sell.price;
  sell.button->onClick.Add(bar, [&bar] { bar.OnBtnSellClick(); });

  // A second sell button with its own object and price label but the same click handler as
  // BtnSell, so a change to OnBtnSellClick affects both.
  PriceButton sell2 = MakePriceButton(row, "BtnSell2", ButtonStyle::Secondary, Label(root, "txt_Sell"), kCoinIcon, "");
  BindKey(*sell2.title, "txt_Sell");
  bar.BtnSell2 = *sell2.object;
  bar.txtSellPreice1 = *sell2.price;
  sell2.button->onClick.Add(bar, [&bar] { bar.OnBtnSellClick(); });

  // At 206 units this button is wider than the others. The row still packs correctly because
  // CellGrid reads the width of each child.
  Button& confirm = theme::MakeButton(row, "BtnSellConfirm", {0.0, 0.0}, {kBarButton.x + 40.0, kBarButton.y}, "",
                                      ButtonStyle::Danger);
  if (GameObject* label = confirm.gameObject().Find("Face")) {
    bar.txtBtnSellConfirmCooldown = label->GetComponentInChildren<Text>(true);
  }
  confirm.onClick.Add(bar, [&bar] { bar.OnBtnConfirmSellClick(); });
  bar.BtnSellConfirm = confirm.gameObject();

  Button& undoButton = theme::MakeButton(row, "BtnUndo", {0.0, 0.0}, {kBarButton.x + 20.0, kBarButton.y},
                                         Label(root, "txt_Undo"), ButtonStyle::Secondary);
  if (auto* label = undoButton.gameObject().GetComponentInChildren<Text>(true)) BindKey(*label, "txt_Undo");
  undoButton.onClick.Add(bar, [&bar] { bar.OnBtnUndoSellClick(); });
  bar.BtnUndo = undoButton.gameObject();

  // The start state is set last, once the bar's fields point at their objects. The introduction is
  // switched on after the two hiding calls, so it is visible whatever they did to it.
  bar.HideAllButton();
  bar.HideAllInfo();
  intro.SetActive(true);
  return bar;
}

// --- cells ------------------------------------------------------------------------------------

TemplateRef ChainCellTemplate() {
  return MakeTemplate("ChainCell", [](GameObject& go) {
    CellTile(go, theme::colors::kPaperDeep);
    // The icon widget and the list's own component sit on the same object, so code that holds one
    // can find the other there.
    DisplayItem& display = CellIcon(go, 92.0, true);
    (void)display;
    auto& cell = go.AddComponent<ListItemInfoItemController>();
    // The arrow is centred 12 units beyond the tile's right edge and spans 63 to 89 from the
    // cell's middle. It lies in the gap to the next cell, so the grid's spacing must leave room
    // for it.
    GameObject& next = theme::Place(go, "goNext", {kCellTile / 2.0 + 12.0, 0.0}, {26.0, 26.0});
    Text& arrow = theme::AddText(next, "\xE2\x96\xB6", TextStyle::Caption);  // a small right-pointing triangle
    arrow.SetColor(theme::colors::kFrame);
    arrow.SetFontSize(24.0);
    cell.goNext = next;
  });
}

TemplateRef InventoryCellTemplate(bool infoButton) {
  // `infoButton` is captured by value because the build function is kept in the template and runs
  // after this call has returned.
  return MakeTemplate("InventoryCell", [infoButton](GameObject& go) {
    CellTile(go, theme::colors::kPaperDeep);
    CellIcon(go, 96.0, false);
    GameObject& cobweb = theme::Place(go, "Cobweeb", {0.0, 0.0}, {110.0, 110.0});
    Image& web = cobweb.AddComponent<Image>();
    web.SetEmoji("\xF0\x9F\x95\xB8\xEF\xB8\x8F");  // spider web
    // At 60 percent opacity the item stays visible through the web. The web is larger than the
    // icon, 110 against 96, and starts hidden.
    web.SetColor(Color{1.0f, 1.0f, 1.0f, 0.6f});
    web.SetRaycastTarget(false);
    cobweb.SetActive(false);
    auto& cell = go.AddComponent<InventoryItemController>();
    cell.Cobweeb = cobweb;
    // A clear image on the cell's own object gives the button a hit area over the whole cell,
    // since the icon and the web take no hits.
    Image& hit = go.AddComponent<Image>();
    hit.SetColor(Color::Clear());
    auto& button = go.AddComponent<Button>();
    button.onClick.Add(cell, [&cell] { cell.OnItemClick(); });
    // The list of drops in the chain panel uses cells without the info button; the inventory uses
    // cells with it.
    if (!infoButton) return;
    // Centred at (40, 40), the button spans 18 to 62 and stays inside the tile's edge at 64. Being
    // added last, it lies above the cell's own hit area and gets the tap first.
    Button& info = MakeRoundButton(go, "BtnInfo", {kCellTile / 2.0 - 24.0, kCellTile / 2.0 - 24.0}, 44.0, "i",
                                   ButtonStyle::Secondary);
    if (auto* label = info.gameObject().GetComponentInChildren<Text>(true)) label->SetColor(theme::colors::kInk);
    info.onClick.Add(cell, [&cell] { cell.OnBtnInfoClick(); });
  });
}

TemplateRef EmptyCellTemplate() {
  return MakeTemplate("EmptyCell", [](GameObject& go) {
    go.SetSizeDelta({kCellTile, kCellTile});
    GameObject& tile = theme::Stretch(go, "Tile");
    theme::Fill(tile, theme::colors::kPaperDeep.WithAlpha(0.55f), theme::radii::kSmall);
    GameObject& well = theme::Stretch(tile, "Well", 10.0);
    theme::Fill(well, theme::colors::kPaper.WithAlpha(0.6f), theme::radii::kSmall - 6.0).SetRaycastTarget(false);
    // The same component as on a filled cell, but without an icon widget, a button or a web, so a
    // tap does nothing and Cobweeb stays unset.
    go.AddComponent<InventoryItemController>();
  });
}

TemplateRef BuySlotCellTemplate() {
  return MakeTemplate("BuySlotCell", [](GameObject& go) {
    // The plus and the price are placed on the tile, not on the cell object, so they move with the
    // tile.
    GameObject& tile = CellTile(go, theme::colors::kSecondary);
    GameObject& plus = theme::Place(tile, "Plus", {0.0, 18.0}, {80.0, 70.0});
    Text& plusText = theme::AddText(plus, "+", TextStyle::Title);
    plusText.SetFontSize(72.0);
    GameObject& price = theme::Place(tile, "Price", {0.0, -36.0}, {kCellTile - 12.0, 40.0});
    IconAt(price, "Coin", {-34.0, 0.0}, 34.0, kCoinIcon);
    auto& cell = go.AddComponent<InventoryItemBuySlotController>();
    Text& cost = TextAt(price, "txtCost", {16.0, 0.0}, {76.0, 40.0}, "", TextStyle::Button, TextAnchor::MiddleLeft);
    cost.SetFontSize(30.0);
    // The label starts empty; the amount comes from the component, not from this template.
    cell.txtCost = cost;
    Image& hit = go.AddComponent<Image>();
    hit.SetColor(Color::Clear());
    auto& button = go.AddComponent<Button>();
    // The button's own image is clear, so the press is shown by scaling the cell.
    button.SetTransition(platform::SelectableTransition::Scale);
    button.onClick.Add(cell, [&cell] { cell.OnItemClick(); });
  });
}

// --- the chain list ---------------------------------------------------------------------------

ListItemInfoPanelController& BuildListItemInfoPanel(GameObject& canvas, BoardController& board) {
  // Captures the board by reference, which is fine here because the function is called before this
  // call returns.
  return BuildListItemInfoPanel(canvas, board, [&board](GameObject& root) -> ListItemInfoPanelController& {
    return root.AddComponent<ListItemInfoPanelController>(board);
  });
}

// The caller decides which panel component is added, so another board can bring its own. The board
// parameter is not used here; the component must get its board inside `addPanel`.
ListItemInfoPanelController& BuildListItemInfoPanel(
    GameObject& canvas, BoardController&, const std::function<ListItemInfoPanelController&(GameObject&)>& addPanel) {
  const Vec2 cardSize{900.0, 1240.0};
  theme::PanelFrame frame =
      theme::BuildPanelFrame(canvas, "ListItemInfoPanelController",
                             {.title = "", .cardSize = cardSize, .closeButton = true, .sortingOrder = 30});
  theme::AddPanelAnimator(*frame.root);
  // `addPanel` has to put the component on the given root, because the fields and click handlers
  // below are set on what it returns.
  ListItemInfoPanelController& panel = addPanel(*frame.root);
  panel.txtItemName = *frame.title;
  frame.close->onClick.Add(panel, [&panel] { panel.OnHide(); });
  GameObject& content = *frame.content;
  // The blocks below are placed from the middle of the content area, so h / 2 is its top edge and
  // -w / 2 its left edge.
  const double w = content.sizeDelta().x;
  const double h = content.sizeDelta().y;

  GameObject& chainWell = theme::Place(content, "Chain", {0.0, h / 2.0 - 300.0}, {w, 560.0});
  theme::Fill(chainWell, theme::colors::kPaperDeep, theme::radii::kMedium);
  GameObject& scrolled = theme::Place(chainWell, "Content", {0.0, 0.0}, {w - 40.0, 520.0});
  // Exactly wide enough for four columns: 4 * 150 + 3 * 36 = 708. CellGrid starts at the left
  // edge, so if kCellsPerRow changes, this width has to change too or the cells are no longer
  // centred.
  GameObject& cells = theme::Place(scrolled, "TaskContent", {0.0, 0.0}, {4 * 150.0 + 3 * 36.0, 520.0});
  auto& grid = cells.AddComponent<CellGrid>();
  grid.columns = ListItemInfoPanelController::kCellsPerRow;
  // This is the pitch, not the size of the cells: the tiles stay 128 wide, so the free space
  // between two of them is 58, which holds the arrow.
  grid.cell = {150.0, 150.0};
  grid.spacing = {36.0, 22.0};
  panel.TaskContent = cells;
  panel.pfInfoItem = ChainCellTemplate();

  // Counted down from the top edge: 300 to the middle of the chain well, 280 for its lower half,
  // then 80 to the middle of this row, 660 in all.
  const double sourcesY = h / 2.0 - 300.0 - 280.0 - 80.0;
  GameObject& sources = theme::Place(content, "Sources", {0.0, sourcesY}, {w, 170.0});
  Text& madeFrom = TextAt(sources, "Header", {-w / 2.0 + 130.0, 0.0}, {240.0, 120.0}, Label(canvas, "txt_made_from"),
                          TextStyle::Heading, TextAnchor::MiddleLeft);
  madeFrom.SetFontSize(40.0);
  BindKey(madeFrom, "txt_made_from");
  GameObject& extra = theme::Place(sources, "goExtraSource", {-w / 2.0 + 130.0, -58.0}, {240.0, 40.0});
  Text& extraText =
      theme::AddText(extra, Label(canvas, "txt_any_of_these"), TextStyle::Caption, TextAnchor::MiddleLeft);
  extraText.SetFontSize(28.0);
  BindKey(extraText, "txt_any_of_these");
  panel.goExtraSource = extra;
  // Room for four sources. The picture and the name of one source are added in the same pass, so
  // index i means the same source in both lists. The names are 136 wide at steps of 140, which
  // leaves 4 units between them.
  for (int i = 0; i < 4; ++i) {
    const double x = -w / 2.0 + 330.0 + i * 140.0;
    GameObject& iconObject = theme::Place(sources, "Source" + std::to_string(i), {x, 16.0}, {96.0, 96.0});
    Image& icon = iconObject.AddComponent<Image>();
    icon.SetRaycastTarget(false);
    panel.SourceIcons.emplace_back(icon);
    Text& name = TextAt(sources, "SourceName" + std::to_string(i), {x, -66.0}, {136.0, 40.0}, "", TextStyle::Caption);
    name.SetFontSize(24.0);
    panel.txtSourceNames.emplace_back(name);
  }

  GameObject& drops = theme::Place(content, "Drops", {0.0, sourcesY - 220.0}, {w, 220.0});
  theme::Fill(drops, theme::colors::kPaperDeep.WithAlpha(0.5f), theme::radii::kMedium).SetRaycastTarget(false);
  Text& dropsHeader = TextAt(drops, "Header", {-w / 2.0 + 130.0, 0.0}, {220.0, 120.0}, Label(canvas, "txt_drops"),
                             TextStyle::Heading, TextAnchor::MiddleLeft);
  dropsHeader.SetFontSize(40.0);
  BindKey(dropsHeader, "txt_drops");
  GameObject& dropCells = theme::Place(drops, "TaskContentType6", {120.0, 0.0}, {w - 280.0, 140.0});
  auto& dropGrid = dropCells.AddComponent<CellGrid>();
  dropGrid.columns = 5;
  dropGrid.cell = {kCellTile, kCellTile};
  dropGrid.spacing = {10.0, 10.0};
  panel.TaskContentType6 = dropCells;
  // These cells have no info button, as they are drawn inside a panel that already shows item
  // details.
  panel.pfInfoItem1 = InventoryCellTemplate(false);
  // The panel's field holds the inner cells, but the well around them is what is hidden. Showing
  // the drops means activating the well, because children of an inactive object stay invisible.
  drops.SetActive(false);

  // Hidden only after everything is wired, so the panel is complete when it is first shown.
  frame.root->SetActive(false);
  return panel;
}

// --- the inventory ----------------------------------------------------------------------------

namespace {

// Keeps the inventory card as tall as its rows of cells: the ribbon, the close button and the
// cells hang from the card's top edge, the rim and the paper follow its size.
class FitCardToCells final : public platform::Component {
 public:
  // Held weakly: when either object is gone, Update does nothing.
  platform::WeakRef<GameObject> card;
  platform::WeakRef<GameObject> cells;
  int columns = 6;
  double rowHeight = 0.0;
  double chrome = 0.0;

 protected:
  void Update() override {
    GameObject* c = card.get();
    GameObject* grid = cells.get();
    if (!c || !grid) return;
    int shown = 0;
    for (int i = 0; i < grid->childCount(); ++i) shown += grid->GetChild(i)->activeSelf() ? 1 : 0;
    // Rounds up to full rows and keeps at least one. With 6 columns, 13 visible cells give (13 +
    // 5) / 6 = 3 rows; with 136 per row and 250 around them the card becomes 658 high. No visible
    // cell still gives 386.
    const int rows = std::max(1, (shown + columns - 1) / columns);
    c->SetSizeDelta({c->sizeDelta().x, chrome + rows * rowHeight});
  }
};

void HangFromTop(GameObject& card) {
  // Read once before the loop, because the conversion below needs the height for which the
  // children were laid out.
  const Vec2 size = card.sizeDelta();
  for (int i = 0; i < card.childCount(); ++i) {
    GameObject& child = *card.GetChild(i);
    if (child.anchorMin() != Vec2{0.5, 0.5}) continue;  // already stretched
    if (child.sizeDelta() == size) {
      // The card's own shadow follows its size.
      child.SetAnchorMin({0.0, 0.0});
      child.SetAnchorMax({1.0, 1.0});
      child.SetSizeDelta({0.0, 0.0});
      continue;
    }
    // Moves the reference point from the card's middle to its top edge without moving the child.
    // On a card 1116 high, a child at y = 500 gets -58, which is 58 below the top.
    const Vec2 at = child.anchoredPosition();
    child.SetAnchorMin({0.5, 1.0});
    child.SetAnchorMax({0.5, 1.0});
    child.SetAnchoredPosition({at.x, at.y - size.y / 2.0});
  }
}

}  // namespace

InventoryPanelController& BuildInventoryPanel(GameObject& canvas, BoardController& board, IGameAnalytics& analytics) {
  constexpr int kColumns = 6;
  constexpr double kSpacing = 8.0;
  constexpr int kMostRows = 6;
  const double rowHeight = kCellTile + kSpacing;
  // The grid object always has the height of six rows, 816, even when fewer are filled; only the
  // card around it shrinks.
  const double gridHeight = kMostRows * rowHeight;
  // Only the width is used; the starting height is worked out from the grid when the frame is
  // built.
  const Vec2 cardSize{920.0, 0.0};
  theme::PanelFrame frame = theme::BuildPanelFrame(canvas, "InventoryPanelController",
                                                   {.title = Label(canvas, "txt_inventory"),
                                                    .cardSize = {cardSize.x, gridHeight + 300.0},
                                                    .closeButton = true,
                                                    .sortingOrder = 25});
  if (frame.title) BindKey(*frame.title, "txt_inventory");
  platform::Animator& animator = theme::AddPanelAnimator(*frame.root);
  auto& panel = frame.root->AddComponent<InventoryPanelController>(board, analytics);
  panel.animator = animator;
  frame.close->onClick.Add(panel, [&panel] { panel.OnHide(); });
  GameObject& content = *frame.content;
  GameObject& cells =
      theme::Place(content, "TaskContent", {0.0, 0.0}, {kColumns * kCellTile + (kColumns - 1) * 6.0, gridHeight});
  cells.SetAnchorMin({0.5, 1.0});
  cells.SetAnchorMax({0.5, 1.0});
  // The grid's top edge sits 16 below the top of the content area: its middle is at -408 - 16 =
  // -424. CellGrid fills from the top, so the first row keeps its place when the card's height
  // changes.
  cells.SetAnchoredPosition({0.0, -gridHeight / 2.0 - 16.0});
  auto& grid = cells.AddComponent<CellGrid>();
  grid.columns = kColumns;
  grid.cell = {kCellTile, kCellTile};
  grid.spacing = {6.0, kSpacing};
  panel.TaskContent = cells;
  panel.pfItemInventory = InventoryCellTemplate(true);
  panel.pfItemInventoryEmpty = EmptyCellTemplate();
  panel.pfItemInventoryBuySlot = BuySlotCellTemplate();

  // Must come after the frame is built and before the card is resized for the first time, since
  // the offsets are converted with the card's current height.
  HangFromTop(*frame.card);
  auto& fit = frame.root->AddComponent<FitCardToCells>();
  fit.card = *frame.card;
  fit.cells = cells;
  fit.columns = kColumns;
  fit.rowHeight = rowHeight;
  // The height of the card apart from its rows. A change to the title area or the lower margin has
  // to be matched here.
  fit.chrome = 250.0;
  // The fitting component is on this root, so it does not run while the panel is hidden; the card
  // takes its height after the panel is opened.
  frame.root->SetActive(false);
  return panel;
}

InventoryHolder& BuildInventoryButton(GameObject& parent, BoardController& board, InventoryPanelController& panel,
                                      Vec2 centre) {
  // The size of the queue button beside it, so the energy countdown above stays clear of it.
  constexpr double kSize = 130.0;
  GameObject& button = Anchored(parent, "BtnInventory", centre, {kSize, kSize});
  theme::AddShadow(button, {0.0, 0.0}, {kSize, kSize}, kSize / 2.0);
  GameObject& rim = theme::Stretch(button, "Rim");
  theme::Fill(rim, theme::colors::kFrame, kSize / 2.0);
  GameObject& face = theme::Stretch(button, "Face", 9.0);
  theme::Fill(face, theme::colors::kPaper, kSize / 2.0 - 9.0).SetRaycastTarget(false);
  IconAt(face, "Icon", {0.0, 4.0}, 80.0, kStorageIcon);
  // The negative inset makes the glow 14 units larger than the button on every side, and its
  // radius grows by the same 14 to stay round.
  GameObject& effect = theme::Stretch(button, "effect", -14.0);
  theme::Fill(effect, theme::colors::kSecondary.WithAlpha(0.45f), kSize / 2.0 + 14.0).SetRaycastTarget(false);
  // Created last but moved behind the shadow and the rim, so only its outer ring shows around the
  // button.
  effect.SetAsFirstSibling();
  effect.SetActive(false);
  // The rim takes the taps and the drops.
  auto& holder = button.AddComponent<InventoryHolder>(board);
  // The two are linked both ways: the holder knows the panel and the panel knows the button. The
  // panel therefore has to be built before this button.
  holder.ipc = panel;
  holder.effect = effect;
  panel.BtnInventory = button;
  return holder;
}

// --- the cheat panel --------------------------------------------------------------------------

CheatController& BuildCheatPanel(GameObject& parent, DataController& data, ResourceHelper& catalogue, Vec2 centre) {
  GameObject& root = Anchored(parent, "CheatController", centre, {420.0, 300.0});
  // The controller is on the root, not on the section, so it stays active while the section is
  // hidden and can still switch it on.
  auto& cheat = root.AddComponent<CheatController>(data, catalogue);
  GameObject& section = theme::Stretch(root, "CheatSetting");
  cheat.CheatSetting = section;
  // The labels of this panel are plain strings, not translation keys.
  Button& show =
      theme::MakeButton(section, "BtnShowCheatIngame", {0.0, 110.0}, {300.0, 80.0}, "Cheats", ButtonStyle::Secondary);
  show.onClick.Add(cheat, [&cheat] { cheat.OnBtnShowCheatIngameClick(); });
  cheat.BtnShowCheatIngame = show.gameObject();
  // Sits at the same place as the show button, so the two are meant to replace each other.
  Button& hide = theme::MakeButton(section, "BtnHideCheatIngame", {0.0, 110.0}, {300.0, 80.0}, "Hide cheats",
                                   ButtonStyle::Secondary);
  hide.onClick.Add(cheat, [&cheat] { cheat.OnBtnHideCheatIngameClick(); });
  cheat.BtnHideCheatIngame = hide.gameObject();

  GameObject& area = theme::Place(section, "CheatIngame", {0.0, -40.0}, {420.0, 200.0});
  GameObject& areaCard = theme::Stretch(area, "Card");
  theme::Fill(areaCard, theme::colors::kPaper, theme::radii::kMedium);
  GameObject& fieldObject = theme::Place(area, "inputField", {-60.0, 40.0}, {260.0, 70.0});
  theme::Fill(fieldObject, theme::colors::kPaperDeep, theme::radii::kSmall);
  Text& fieldText =
      theme::AddText(theme::Stretch(fieldObject, "Text", 12.0), "", TextStyle::Body, TextAnchor::MiddleLeft);
  auto& field = fieldObject.AddComponent<platform::InputField>();
  // The field shows what is typed through this text, which lies inside the field with a margin of
  // 12.
  field.SetTextComponent(&fieldText);
  cheat.inputField = field;
  Button& add = theme::MakeButton(area, "BtnAdd", {140.0, 40.0}, {110.0, 70.0}, "Add", ButtonStyle::Primary);
  add.onClick.Add(cheat, [&cheat] { cheat.OnBtnAddClick(); });
  Button& showIds =
      theme::MakeButton(area, "BtnShowIDIngame", {0.0, -50.0}, {260.0, 70.0}, "Show ids", ButtonStyle::Secondary);
  showIds.onClick.Add(cheat, [&cheat] { cheat.OnBtnShowIDIngameClick(); });
  cheat.BtnShowIDIngame = showIds.gameObject();
  Button& hideIds =
      theme::MakeButton(area, "BtnHideIDIngame", {0.0, -50.0}, {260.0, 70.0}, "Hide ids", ButtonStyle::Secondary);
  hideIds.onClick.Add(cheat, [&cheat] { cheat.OnBtnHideIDIngameClick(); });
  // Shares its place with the "Show ids" button and starts hidden, so that one is seen first.
  hideIds.gameObject().SetActive(false);
  cheat.BtnHideIDIngame = hideIds.gameObject();
  cheat.CheatIngame = area;
  // The input area starts closed inside the section, so showing the section alone does not open
  // it.
  area.SetActive(false);
  // Until the device is checked the section stays out of sight.
  section.SetActive(false);
  return cheat;
}

}  // namespace lumidell::board_panels_look
