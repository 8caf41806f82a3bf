/*
 * Builds the gallery screen from code: a canvas with a title and a status line, then the tile
 * board, the list, the toggle, the text field and a panel with its opening button. Small helpers
 * place a child, stretch it or give it a colour or a text, and the Build functions combine them.
 * Positions are fixed numbers on the canvas, so the pieces are laid out by hand. The board reports
 * each drop through the status text, and the panel opens and closes through the caller's hooks or
 * the two animations here.
 */
#include "app/gallery.h"

#include <array>
#include <string>

#include "app/gallery_board.h"
#include "core/data/game_rules.h"
#include "platform/anim/animator.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace lumidell::app {

using namespace lumidell::platform;

namespace {

// Taken from the game's rules, so the gallery's board changes size with the real one.
constexpr int kColumns = lumidell::rules::kBoardColumns;
constexpr int kRows = lumidell::rules::kBoardRows;
constexpr double kSlotSize = 112.0;
// The distance between slot centres. With slots of 112 it leaves a gap of 8 between neighbours.
constexpr double kSlotStep = 120.0;
// Each row takes its picture from kTileEmoji by its own index, so this must not exceed the 21
// entries there.
constexpr int kListRows = 14;

constexpr Color kInk = Color::FromRgb(0x3B2F2F);
constexpr Color kBackground = Color::FromRgb(0xE9DCC6);
constexpr Color kBoardColor = Color::FromRgb(0x8C6A4F);
constexpr Color kCardColor = Color::FromRgb(0xFFFBF2);
constexpr Color kAccent = Color::FromRgb(0x4E8F5A);

constexpr std::array<const char*, 21> kTileEmoji = {"🍎",    "🍊", "🍋", "🍇", "🍓", "🍒", "🍑",    "🥝", "🍍", "🥥", "🌽",
                                                    "🥕", "🍄", "🌸", "🌻", "🌵", "🌲", "🧁", "🍩",    "☕", "🎁"};

// Anchored at the parent's lower-left corner, so positions read as canvas coordinates under the
// root (and as offsets from the corner deeper down).
GameObject& Place(GameObject& parent, std::string name, Vec2 centre, Vec2 size) {
  GameObject& go = parent.CreateChild(std::move(name));
  go.SetAnchorMin({0.0, 0.0});
  go.SetAnchorMax({0.0, 0.0});
  go.SetAnchoredPosition(centre);
  go.SetSizeDelta(size);
  return go;
}

// Stretched over the whole parent.
GameObject& Fill(GameObject& parent, std::string name) {
  GameObject& go = parent.CreateChild(std::move(name));
  go.SetAnchorMin({0.0, 0.0});
  go.SetAnchorMax({1.0, 1.0});
  // With the anchors on opposite corners the size is relative to the parent: zero matches it, and
  // a negative value insets it. Callers that set -40 for the width get a margin of 20 on the left
  // and on the right.
  go.SetSizeDelta({0.0, 0.0});
  return go;
}

Image& AddPanel(GameObject& go, Color color, double radius) {
  auto& image = go.AddComponent<Image>();
  image.SetColor(color);
  image.SetCornerRadius(radius);
  return image;
}

Text& AddText(GameObject& go, const std::string& text, double size, TextAnchor anchor, Color color = kInk) {
  auto& t = go.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetAlignment(anchor);
  t.SetColor(color);
  return t;
}

Text& Label(GameObject& parent, const std::string& text, double size, TextAnchor anchor, Color color = kInk) {
  return AddText(Fill(parent, "Label"), text, size, anchor, color);
}

Button& MakeButton(GameObject& parent, std::string name, Vec2 centre, Vec2 size, const std::string& label) {
  GameObject& go = Place(parent, std::move(name), centre, size);
  AddPanel(go, kAccent, 24.0);
  Label(go, label, 40.0, TextAnchor::MiddleCenter, Color::White());
  return go.AddComponent<Button>();
}

void BuildBoard(GameObject& canvas, Text& status) {
  GameObject& frame = Place(canvas, "Board", {540.0, 1250.0}, {kColumns * kSlotStep + 24.0, kRows * kSlotStep + 24.0});
  AddPanel(frame, kBoardColor, 36.0);
  auto& board = frame.AddComponent<GalleryBoard>();
  // The board holds on to `status` by reference, so the text must live as long as the board does.
  // Both hang under the same canvas.
  board.onStatus = [&status](const std::string& line) { status.SetText(line); };
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < kColumns; ++x) {
      GameObject& slotObject = frame.CreateChild(std::to_string(x) + "_" + std::to_string(y));
      // Offsets count from the middle of the board, and y is turned round because row 0 is at the
      // top. With 7 columns and 9 rows, cell 0_0 lies at ((0 - 3) * 120, (4 - 0) * 120) = (-360,
      // 480), and cell 3_4 at the centre.
      slotObject.SetAnchoredPosition({(x - (kColumns - 1) / 2.0) * kSlotStep, ((kRows - 1) / 2.0 - y) * kSlotStep});
      slotObject.SetSizeDelta({kSlotSize, kSlotSize});
      AddPanel(slotObject, kSlotColor, 18.0);
      auto& slot = slotObject.AddComponent<GallerySlot>(board, x, y);

      // Cells are numbered row by row and wrap round the list. With 7 columns, 21 pictures fill
      // three rows, so cell 0_3 has number 21 and shows the same picture as cell 0_0.
      const std::string emoji = kTileEmoji[static_cast<std::size_t>(x + y * kColumns) % kTileEmoji.size()];
      GameObject& tileObject = slotObject.CreateChild("Tile");
      tileObject.SetSizeDelta({kSlotSize - 16.0, kSlotSize - 16.0});
      auto& picture = tileObject.AddComponent<Image>();
      picture.SetEmoji(emoji);
      picture.SetPreserveAspect(true);
      // GalleryTile switches this group's ray blocking off during a drag. Without the group the
      // tile would stay under the pointer and hide the slots from it.
      tileObject.AddComponent<CanvasGroup>();
      tileObject.AddComponent<GalleryTile>(board, emoji).PlaceIn(slot);
    }
  }
}

void BuildList(GameObject& canvas) {
  GameObject& view = Place(canvas, "List", {290.0, 330.0}, {460.0, 560.0});
  AddPanel(view, kCardColor, 0.0);
  // Cuts the rows off at the edge of the view, since the content is taller than what is shown.
  view.AddComponent<Mask>();
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.SetHorizontal(false);

  constexpr double kRowHeight = 80.0;
  GameObject& content = view.CreateChild("Content");
  content.SetAnchorMin({0.0, 1.0});
  content.SetAnchorMax({1.0, 1.0});
  // The pivot on the top edge keeps the first row at the top of the view and lets the content
  // extend downwards.
  content.SetPivot({0.5, 1.0});
  // 14 rows of 80 make 1120, twice the height of the view, so there is something to scroll.
  content.SetSizeDelta({0.0, kListRows * kRowHeight});
  scroll.SetContent(&content);
  for (int i = 0; i < kListRows; ++i) {
    GameObject& row = content.CreateChild("Row" + std::to_string(i + 1));
    row.SetAnchorMin({0.0, 1.0});
    row.SetAnchorMax({1.0, 1.0});
    row.SetPivot({0.5, 1.0});
    // Rows hang from the top of the content, so y goes negative: the fourth row, with i = 3,
    // starts 240 below the top edge.
    row.SetAnchoredPosition({0.0, -i * kRowHeight});
    row.SetSizeDelta({0.0, kRowHeight});
    AddPanel(row, i % 2 == 0 ? Color::FromRgb(0xF4ECDD) : kCardColor, 0.0);
    GameObject& label = Fill(row, "Label");
    label.SetSizeDelta({-40.0, 0.0});
    AddText(label, "Row " + std::to_string(i + 1) + "  " + kTileEmoji[static_cast<std::size_t>(i)] + " ready", 36.0,
            TextAnchor::MiddleLeft);
  }
}

void BuildToggle(GameObject& canvas) {
  GameObject& go = Place(canvas, "Toggle", {790.0, 560.0}, {460.0, 80.0});
  GameObject& box = Place(go, "Box", {40.0, 40.0}, {64.0, 64.0});
  AddPanel(box, kCardColor, 12.0);
  GameObject& check = Fill(box, "Checkmark");
  check.SetSizeDelta({-20.0, -20.0});
  auto& mark = AddPanel(check, kAccent, 8.0);
  // The mark only shows the state; a tap on it has to reach the row behind it.
  mark.SetRaycastTarget(false);
  GameObject& label = Place(go, "Label", {270.0, 40.0}, {340.0, 80.0});
  AddText(label, "Sound effects", 38.0, TextAnchor::MiddleLeft);
  // The whole row takes the tap.
  auto& hit = go.AddComponent<Image>();
  // Invisible, but still an image over the full 460 by 80 row, which gives the pointer something
  // to hit beside the box and the label.
  hit.SetColor(Color::Clear());
  auto& toggle = go.AddComponent<Toggle>();
  toggle.SetTargetGraphic(box.GetComponent<Image>());
  toggle.SetGraphic(&mark);
  // Sets the starting state without telling listeners, as no player has changed anything yet.
  toggle.SetIsOnWithoutNotify(true);
}

void BuildField(GameObject& canvas) {
  GameObject& go = Place(canvas, "Field", {790.0, 440.0}, {460.0, 90.0});
  AddPanel(go, kCardColor, 16.0);
  GameObject& textObject = Fill(go, "Text");
  textObject.SetSizeDelta({-40.0, 0.0});
  auto& text = AddText(textObject, "", 38.0, TextAnchor::MiddleLeft);
  GameObject& placeholderObject = Fill(go, "Placeholder");
  placeholderObject.SetSizeDelta({-40.0, 0.0});
  auto& placeholder = AddText(placeholderObject, "Type a name", 38.0, TextAnchor::MiddleLeft, kInk.WithAlpha(0.45f));
  auto& field = go.AddComponent<InputField>();
  // Longer input is limited to 16 characters, which suits the width of the field.
  field.SetCharacterLimit(16);
  field.SetTextComponent(&text);
  field.SetPlaceholder(&placeholder);
}

// The panel convention of the game: "Appear" grows the card in over its shade, "Disappear"
// shrinks it out and the panel is switched off 0.15 s after the state was asked for.
Animator& PanelAnimator(GameObject& panel) {
  // One animator for each panel: the first show or hide adds it and later calls find it again.
  if (auto* existing = panel.GetComponent<Animator>()) return *existing;
  auto scaleFrom = [](double from, double to) {
    return [from, to](GameObject& go, double t) {
      // Straight interpolation: for "Appear", t = 0.5 gives 0.6 + 0.4 * 0.5 = 0.8. "Disappear"
      // runs the same range backwards.
      const double s = from + (to - from) * t;
      // Only the card is scaled; the shade on the panel itself keeps covering the screen. A panel
      // without a child named "Card" is left unscaled.
      if (GameObject* card = go.Find("Card")) card->SetLocalScale({s, s, 1.0});
    };
  };
  return panel.AddComponent<Animator>(std::vector<AnimatorState>{
      {"Appear", 0.25, false, {}, scaleFrom(0.6, 1.0)},
      {"Disappear", 0.15, false, {}, scaleFrom(1.0, 0.6)},
  });
}

void ShowWithAppear(GameObject& panel) {
  // The panel is built switched off, so it has to be active before its animation can be seen.
  panel.SetActive(true);
  PanelAnimator(panel).Play("Appear");
}

void HideWithDisappear(GameObject& panel) {
  PanelAnimator(panel).Play("Disappear");
  // The delay equals the length of "Disappear" in PanelAnimator; change the two together, or the
  // panel vanishes early or stays on after it has shrunk.
  panel.world().Invoke(
      panel, 0.15, [&panel] { panel.SetActive(false); }, true);
}

void BuildPanel(GameObject& canvas, GameObject& opener, const GalleryHooks& hooks) {
  // A layer of its own above the rest, with a shade that takes every tap outside the card.
  GameObject& panel = Fill(canvas, "Panel");
  auto& layer = panel.AddComponent<Canvas>();
  layer.SetOverrideSorting(true);
  layer.SetSortingOrder(10);
  AddPanel(panel, Color{0.0f, 0.0f, 0.0f, 0.45f}, 0.0);
  GameObject& card = Place(panel, "Card", {540.0, 960.0}, {760.0, 480.0});
  AddPanel(card, kCardColor, 32.0);
  GameObject& title = Place(card, "Title", {380.0, 360.0}, {680.0, 120.0});
  AddText(title, "A panel 🎉", 52.0, TextAnchor::MiddleCenter);
  Button& close = MakeButton(card, "Close", {380.0, 120.0}, {320.0, 100.0}, "Close");

  // An empty hook falls back to the animated version above. The choice is made once, while
  // building, and copied into the click handlers, so `hooks` need not outlive this call.
  auto show = hooks.showPanel ? hooks.showPanel : ShowWithAppear;
  auto hide = hooks.hidePanel ? hooks.hidePanel : HideWithDisappear;
  // `opener` must already carry a Button, because the result is used without a null check.
  opener.GetComponent<Button>()->onClick.Add(panel, [&panel, show] { show(panel); });
  close.onClick.Add(panel, [&panel, hide] { hide(panel); });
  // Switched off last, once the children and handlers are in place, so the gallery starts with the
  // panel closed.
  panel.SetActive(false);
}

}  // namespace

GameObject& BuildGallery(World& world, const GalleryHooks& hooks) {
  GameObject& canvas = CreateCanvasRoot(world, "GalleryCanvas");
  AddPanel(Fill(canvas, "Background"), kBackground, 0.0).SetRaycastTarget(false);
  GameObject& title = Place(canvas, "Title", {540.0, 1860.0}, {1000.0, 80.0});
  AddText(title, "Lumidell widget gallery", 56.0, TextAnchor::MiddleCenter);
  GameObject& statusObject = Place(canvas, "Status", {540.0, 655.0}, {1000.0, 56.0});
  // Made before the board, which writes its drop messages here.
  Text& status = AddText(statusObject, "Drag a tile onto another to swap them", 34.0, TextAnchor::MiddleCenter);

  BuildBoard(canvas, status);
  BuildList(canvas);
  BuildToggle(canvas);
  BuildField(canvas);
  Button& open = MakeButton(canvas, "OpenPanel", {790.0, 300.0}, {360.0, 100.0}, "Open panel");
  BuildPanel(canvas, open.gameObject(), hooks);
  return canvas;
}

// The hooks are copied into the builder, which runs when the scene is loaded, long after this call
// may have returned. The World is held by reference and must outlive the registration.
void RegisterGalleryScene(World& world, GalleryHooks hooks) {
  (void)world.scenes().RegisterScene(kGallerySceneName, [&world, hooks](Scene&) { BuildGallery(world, hooks); });
}

}  // namespace lumidell::app
