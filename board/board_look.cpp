/*
 * Builds the board's visuals in code: template builders for items, queue button, flying icon and
 * effects, a table of status looks, and the slot grid itself. Install puts the templates and looks
 * into the resource catalogue wherever an entry is still empty, while BuildBoardView makes the
 * slots and hands them to a BoardController. A template keeps a build function that creates the
 * child objects and then stores references to them in the controllers, so those controllers are
 * not ready to use until the function ends. Item animation finds its parts by child name, which
 * ties the animator states to the names given while building.
 */
#include "board/board_look.h"

#include <cmath>
#include <string>

#include "board/board_controller.h"
#include "board/display_item.h"
#include "board/drop_item_fly.h"
#include "board/effect_item_controller.h"
#include "board/item_controller.h"
#include "board/item_holder.h"
#include "board/item_in_queue_controller.h"
#include "board/item_source_controller.h"
#include "board/sub_type_controller.h"
#include "core/app/resource_helper.h"
#include "core/ui/theme.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell::board_look {

using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Vec2;

namespace {

constexpr double kPi = 3.14159265358979323846;

GameObject& Child(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
  GameObject& go = parent.CreateChild(name);
  go.SetAnchoredPosition(at);
  go.SetSizeDelta(size);
  return go;
}

// Pointer catching is off by default so that decorative shapes don't take taps meant for the tile,
// slot or button face, which pass true.
Image& Shape(GameObject& go, Color color, double radius, bool catches = false) {
  auto& image = go.AddComponent<Image>();
  image.SetColor(color);
  image.SetCornerRadius(radius);
  image.SetRaycastTarget(catches);
  return image;
}

// A mark in a corner: an emoji on a small white disc, readable on any tile.
GameObject& Badge(GameObject& parent, const std::string& name, Vec2 at, const char* emoji, double size = 46.0) {
  // A radius of half the size makes the square a circle: the default 46 gives 23. The mark is 10
  // smaller, leaving 5 free on each side.
  GameObject& disc = Child(parent, name, at, {size, size});
  Shape(disc, Color{1.0f, 1.0f, 1.0f, 0.92f}, size / 2.0);
  theme::Emoji(Child(disc, "Mark", {0.0, 0.0}, {size - 10.0, size - 10.0}), emoji);
  return disc;
}

// The closure stores the emoji pointer, not the text, so the string must outlive the template. The
// literals passed by EffectTemplates do.
TemplateRef EmojiEffect(const char* name, const char* emoji, Vec2 at, double size) {
  return MakeTemplate(name, [emoji, at, size](GameObject& go) { Badge(go, "Mark", at, emoji, size); });
}

TemplateRef GlowEffect(const char* name, Color color) {
  return MakeTemplate(name, [color](GameObject& go) {
    Shape(Child(go, "Glow", {0.0, 0.0}, {kItemTile + 6.0, kItemTile + 6.0}), color, 28.0);
  });
}

// Sets rotation and both scales on every call, so a state that moves one of them also resets the
// other two. Going from a tilted ItemMergeOn to ItemTouchIdle therefore leaves no tilt behind. The
// child names must match those in BuildItem; a missing child is skipped silently.
void Drive(GameObject& view, double rotation, double overlayScale, double iconScale) {
  view.SetLocalRotation(rotation);
  if (GameObject* overlay = view.Find("ImgEffect")) overlay->SetLocalScale({overlayScale, overlayScale, 1.0});
  if (GameObject* icon = view.Find("Icon")) icon->SetLocalScale({iconScale, iconScale, 1.0});
}

std::vector<platform::AnimatorState> ViewStates() {
  return {
      {"Default", 0.0, false, {}, [](GameObject& go, double) { Drive(go, 0.0, 1.0, 1.0); }},
      {"ItemBubble",
       2.0,
       true,
       {},
       [](GameObject& go, double t) { Drive(go, 0.0, 1.0 + 0.04 * std::sin(2.0 * kPi * t), 1.0); }},
      {"ItemMergeOn",
       0.5,
       true,
       {},
       [](GameObject& go, double t) { Drive(go, 7.0 * std::sin(2.0 * kPi * t), 1.0, 1.0); }},
      {"ItemTouchIdle",
       1.2,
       true,
       {},
       [](GameObject& go, double t) { Drive(go, 0.0, 1.0, 1.0 + 0.05 * std::sin(2.0 * kPi * t)); }},
  };
}

// addItem runs before the children exist and must return a controller living on go. Its effects,
// Tile, Icon and ImgEffect are filled in afterwards, so addItem can't rely on them.
void BuildItem(GameObject& go, const std::function<BaseItemController&(GameObject&)>& addItem) {
  go.SetSizeDelta({kItemTile, kItemTile});
  auto& group = go.AddComponent<platform::CanvasGroup>();
  BaseItemController& item = addItem(go);
  item.canvasGroup = group;

  // The animated parts hang below View rather than the root, so the states turn and scale the
  // picture without touching the root's own transform.
  GameObject& view = Child(go, "View", {0.0, 0.0}, {kItemTile, kItemTile});
  auto& effects = view.AddComponent<EffectItemController>();
  effects.animator = view.AddComponent<platform::Animator>(ViewStates());
  item.effects = effects;

  // Being 14 larger than the tile, it sticks out by 7 on each side as a selection rim.
  GameObject& selecting = Child(view, "Selecting", {0.0, 0.0}, {kItemTile + 14.0, kItemTile + 14.0});
  Shape(selecting, kSelect, 30.0);
  selecting.SetActive(false);
  effects.Selecting = selecting;

  // The one shape of the item that catches the pointer; the overlay, badges and clock let it
  // through.
  GameObject& tile = Child(view, "Tile", {0.0, 0.0}, {kItemTile, kItemTile});
  item.Tile = Shape(tile, Color::White(), 24.0, true);

  GameObject& icon = Child(view, "Icon", {0.0, 0.0}, {kItemTile - 28.0, kItemTile - 28.0});
  item.Icon = theme::Emoji(icon, "");

  // Drive scales this object by its name. Half its size as radius makes it round, and keeping the
  // aspect stops a sprite that isn't square from being stretched.
  GameObject& overlay = Child(view, "ImgEffect", {0.0, 0.0}, {kItemTile - 4.0, kItemTile - 4.0});
  auto& overlayImage = Shape(overlay, Color::White(), (kItemTile - 4.0) / 2.0);
  overlayImage.SetPreserveAspect(true);
  overlay.SetActive(false);
  item.ImgEffect = overlayImage;

  GameObject& max = Badge(view, "Max", {-44.0, 44.0}, "\xE2\xAD\x90");  // star
  max.SetActive(false);
  effects.goMax = max;

  GameObject& task = Badge(view, "TaskComplete", {44.0, -44.0}, "\xE2\x9C\x85");  // check mark
  task.SetActive(false);
  effects.goTaskComplete = task;

  GameObject& chest = Badge(view, "CanOpenChest", {-44.0, -44.0}, "\xF0\x9F\x94\x91");  // key
  chest.SetActive(false);
  effects.CanOpenChest = chest;

  // The resting place comes from EffectItemController, so the template and the code that uses the
  // clock share one position.
  GameObject& clock =
      Child(view, "Clock", {EffectItemController::kClockRest.x, EffectItemController::kClockRest.y}, {44.0, 44.0});
  Shape(clock, Color::White(), 22.0);
  GameObject& fill = Child(clock, "Fill", {0.0, 0.0}, {36.0, 36.0});
  auto& mask = Shape(fill, Color::FromRgb(0x3D8BFD), 18.0);
  // Filled radially, the disc can show a part of a full turn starting at the top. The white disc
  // behind it is 8 larger, which leaves a rim of 4.
  mask.SetType(platform::ImageType::Filled);
  mask.SetFillMethod(platform::FillMethod::Radial360);
  mask.SetFillOrigin(platform::fill_origin::kRadialTop);
  clock.SetActive(false);
  effects.Clock = clock;
  effects.ClockMask = mask;
}

}  // namespace

// The carton looks share one emoji and differ by colour. Their names must keep the "status_carton"
// prefix, because Install uses it to find the looks that may get a drawn sprite.
std::vector<IconSprite> StatusLooks() {
  return {
      IconSprite{"status_none", std::nullopt, "", Color::Clear()},
      IconSprite{"status_bubble", std::nullopt, "", kBubble},
      IconSprite{"status_cobweb", std::nullopt, "\xF0\x9F\x95\xB8\xEF\xB8\x8F", Color{1.0f, 1.0f, 1.0f, 0.55f}},
      IconSprite{"status_carton_1", std::nullopt, "\xF0\x9F\x93\xA6", kCarton},  // package
      IconSprite{"status_carton_2", std::nullopt, "\xF0\x9F\x93\xA6", kCartonDark},
      IconSprite{"status_carton_3", std::nullopt, "\xF0\x9F\x93\xA6", kCartonLight},
  };
}

// The three "drop" effects use the same offset as the CanOpenChest badge in BuildItem, and goTapMe
// shares its offset with goOpenMe, so two of them shown under one parent would cover each other.
std::vector<TemplateRef> EffectTemplates() {
  return {
      EmojiEffect("effChestCanDrop", "\xF0\x9F\x8E\x81", {-44.0, -44.0}, 40.0),  // gift
      GlowEffect("effCanMerge", Color{0.30f, 0.85f, 0.35f, 0.40f}),
      EmojiEffect("effSpawn", "\xE2\x9C\xA8", {40.0, 40.0}, 44.0),             // sparkles
      EmojiEffect("effCanDropSub", "\xF0\x9F\x92\xA7", {-44.0, -44.0}, 40.0),  // droplet
      EmojiEffect("effCanDrop", "\xE2\x9A\xA1", {-44.0, -44.0}, 40.0),         // lightning
      EmojiEffect("effUseTimeSkip", "\xE2\x8F\xA9", {0.0, 0.0}, 56.0),         // fast forward
      GlowEffect("effItemType4", Color{0.30f, 0.55f, 1.0f, 0.30f}),
      EmojiEffect("goTapMe", "\xF0\x9F\x91\x86", {40.0, -40.0}, 44.0),   // pointing finger
      EmojiEffect("goOpenMe", "\xF0\x9F\x94\x93", {40.0, -40.0}, 44.0),  // open lock
  };
}

TemplateRef ItemTemplate() {
  // The return type is spelled out because deduction would drop the reference and yield a copy
  // instead of the component on go.
  return ItemTemplate([](GameObject& go) -> BaseItemController& { return go.AddComponent<ItemController>(); });
}

// Lets another board supply its own controller type and still get the same look. The function is
// moved into the closure, so the template owns it and can build any number of items.
TemplateRef ItemTemplate(std::function<BaseItemController&(GameObject&)> addItem) {
  return MakeTemplate("BoardItem", [addItem = std::move(addItem)](GameObject& go) { BuildItem(go, addItem); });
}

TemplateRef QueueButtonTemplate() {
  return QueueButtonTemplate(
      [](GameObject& go) -> ItemInQueueController& { return go.AddComponent<ItemInQueueController>(); });
}

TemplateRef QueueButtonTemplate(std::function<ItemInQueueController&(GameObject&)> addQueue) {
  return MakeTemplate("goInQueue", [addQueue = std::move(addQueue)](GameObject& go) {
    go.SetSizeDelta({kQueueButton, kQueueButton});
    GameObject& ring = Child(go, "Ring", {0.0, 0.0}, {kQueueButton, kQueueButton});
    Shape(ring, kFrame, kQueueButton / 2.0);
    GameObject& face = Child(go, "Face", {0.0, 0.0}, {kQueueButton - 12.0, kQueueButton - 12.0});
    // The button sits on Face, which is 12 smaller than the ring and leaves a rim of 6. Face's
    // image catches the pointer for it.
    auto& button = face.AddComponent<platform::Button>();
    Shape(face, kSlotLight, (kQueueButton - 12.0) / 2.0, true);
    (void)button;
    GameObject& icon = Child(go, "Icon", {0.0, 0.0}, {kQueueButton - 44.0, kQueueButton - 44.0});
    auto& display = go.AddComponent<DisplayItem>();
    display.image = theme::Emoji(icon, "");
    // Centred 14 inside the button's corner on both axes, so the 52-wide badge overhangs the edge
    // by 12.
    GameObject& badge = Child(go, "notification", {kQueueButton / 2.0 - 14.0, kQueueButton / 2.0 - 14.0}, {52.0, 52.0});
    Shape(badge, Color::FromRgb(0xE5484D), 26.0);
    GameObject& number = Child(badge, "txtNumber", {0.0, 0.0}, {52.0, 52.0});
    auto& text = number.AddComponent<platform::Text>();
    text.SetFontSize(30.0);
    text.SetColor(Color::White());
    text.SetAlignment(platform::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    // Added before the click is wired, since the listener needs the controller both as its owner
    // and as its target.
    ItemInQueueController& queue = addQueue(go);
    queue.notification = badge;
    queue.txtNumber = text;
    // The face catches the tap; the controller sits on the root with the icon.
    button.onClick.Add(queue, [q = platform::WeakRef<ItemInQueueController>(queue)] {
      // The weak reference makes a tap do nothing once the controller is gone.
      if (ItemInQueueController* c = q.get()) c->OnClick();
    });
  });
}

TemplateRef FlyIconTemplate() {
  // Image, DisplayItem and DropItemFly share one object, so moving or scaling the root carries the
  // icon along.
  return MakeTemplate("FlyItem", [](GameObject& go) {
    go.SetSizeDelta({72.0, 72.0});
    auto& display = go.AddComponent<DisplayItem>();
    display.image = theme::Emoji(go, "");
    go.AddComponent<DropItemFly>();
  });
}

// Entries already set are kept, so a scene can plug in its own before this runs, and a second call
// doesn't replace them. The two lists are filled only when empty: a partly filled list is not
// topped up.
void Install(ResourceHelper& catalogue) {
  if (catalogue.ItemsEffect.empty()) catalogue.ItemsEffect = EffectTemplates();
  if (catalogue.itemStaus.empty()) catalogue.itemStaus = StatusLooks();
  // The sealed cartons are drawn pictures in the icon bundle when it has them.
  for (IconSprite& look : catalogue.itemStaus) {
    // Looks that already have a sprite are left alone; a carton still without one is looked up
    // again on a later call.
    if (!look.name.starts_with("status_carton") || look.sprite) continue;
    const IconSprite drawn = catalogue.GetIconSprite(look.name);
    // The name is compared as well as the sprite, so a picture returned under another name is not
    // put on a carton. Without a match the emoji look stays.
    if (drawn.sprite && drawn.name == IconTable::kSpritePrefix + look.name) look.sprite = drawn.sprite;
  }
  if (!catalogue.pfInQueueItem) catalogue.pfInQueueItem = QueueButtonTemplate();
  if (!catalogue.pfFlyItem) catalogue.pfFlyItem = FlyIconTemplate();
  if (!catalogue.pfItemSourceController) {
    catalogue.pfItemSourceController =
        MakeTemplate("ItemSourceController", [](GameObject& go) { go.AddComponent<ItemSourceController>(); });
  }
  if (!catalogue.pfSubTypeController) {
    catalogue.pfSubTypeController =
        MakeTemplate("SubTypeController", [](GameObject& go) { go.AddComponent<SubTypeController>(); });
  }
}

// With both anchors at zero, centre is measured from the parent's origin corner, not from its
// middle. The frame is 28 larger than the 7 x 9 cells, a margin of 14 on each side.
GameObject& BuildBoardView(GameObject& parent, BoardController& board, Vec2 centre, bool eventSlots) {
  GameObject& frame = parent.CreateChild("Board");
  frame.SetAnchorMin({0.0, 0.0});
  frame.SetAnchorMax({0.0, 0.0});
  frame.SetAnchoredPosition(centre);
  frame.SetSizeDelta({BoardController::MaxX * kCell + 28.0, BoardController::MaxY * kCell + 28.0});
  Shape(frame, kFrame, 40.0);

  GameObject& slots = frame.CreateChild("Slots");
  for (int x = 0; x < BoardController::MaxX; ++x) {
    for (int y = 0; y < BoardController::MaxY; ++y) {
      // Centres the grid on the frame: x = 0 lies 3 cells to the negative side and x = 6 lies 3 to
      // the positive. The y axis is flipped, so y = 0 sits at +4 cells and y = 8 at -4.
      GameObject& slot =
          Child(slots, std::to_string(x) + "_" + std::to_string(y),
                {(x - (BoardController::MaxX - 1) / 2.0) * kCell, ((BoardController::MaxY - 1) / 2.0 - y) * kCell},
                {kTile, kTile});
      // The parity of x + y gives a checkerboard: 0_0 is light, 0_1 and 1_0 are dark, 1_1 is light
      // again.
      Shape(slot, (x + y) % 2 == 0 ? kSlotLight : kSlotDark, 22.0, true);
      // The casts give both branches of the conditional the same base type.
      ItemHolderBase& holder = eventSlots ? static_cast<ItemHolderBase&>(slot.AddComponent<ItemHolderEvent>())
                                          : static_cast<ItemHolderBase&>(slot.AddComponent<ItemHolder>());
      holder.SetBoard(board);
    }
  }
  // Must be set before CollectItemHolders, which gathers the slots below this object.
  board.itemHoldersContain = slots;
  // A board that brought its own item template, such as one with another controller type, keeps
  // it.
  if (!board.pfIem) board.pfIem = ItemTemplate();
  board.CollectItemHolders();
  return frame;
}

}  // namespace lumidell::board_look
