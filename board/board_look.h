#pragma once
// How the board and its items look, drawn by our renderer: the board frame with its 63 slot
// tiles, the item template (a rounded tile tinted by the icon, the emoji picture, the status
// overlay, the selection frame, badges, marks and the recharge clock), the nine overlay-effect
// templates and the status overlays of bubble, cobweb and carton.

#include <functional>
#include <vector>

#include "core/app/icon_sprite.h"
#include "core/tools/template.h"
#include "platform/engine/geometry.h"
#include "platform/render/color.h"

namespace lumidell {

namespace platform {
class GameObject;
}

class BaseItemController;
class BoardController;
class ItemInQueueController;
class ResourceHelper;

namespace board_look {

inline constexpr double kCell = 146.0;         // slot pitch, canvas units
inline constexpr double kTile = 136.0;         // slot tile
inline constexpr double kItemTile = 124.0;     // item tile inside a slot
inline constexpr double kQueueButton = 150.0;  // the reward queue's button
inline constexpr platform::Color kFrame = platform::Color::FromRgb(0x8C6A4F);
inline constexpr platform::Color kSlotLight = platform::Color::FromRgb(0xF6E7C8);
inline constexpr platform::Color kSlotDark = platform::Color::FromRgb(0xEEDCB8);
inline constexpr platform::Color kSelect = platform::Color::FromRgb(0xFFC533);
inline constexpr platform::Color kBubble = platform::Color{0.45f, 0.78f, 1.0f, 0.42f};
inline constexpr platform::Color kCarton = platform::Color::FromRgb(0xC8955C);
inline constexpr platform::Color kCartonDark = platform::Color::FromRgb(0xB78350);
inline constexpr platform::Color kCartonLight = platform::Color::FromRgb(0xD6A46B);

// The overlay looks by ITEM_STATUS value: 1 bubble, 2 cobweb, 3 to 5 the three cartons.
std::vector<IconSprite> StatusLooks();
// The effect templates by ITEM_EFFECT value.
std::vector<TemplateRef> EffectTemplates();
// The template every board item is spawned from.
TemplateRef ItemTemplate();
// The same look with another board's item component (an event board's twin).
TemplateRef ItemTemplate(std::function<BaseItemController&(platform::GameObject&)> addItem);
// The reward queue's button: the head's icon, the number waiting and the badge.
TemplateRef QueueButtonTemplate();
// The same button with another board's queue component.
TemplateRef QueueButtonTemplate(std::function<ItemInQueueController&(platform::GameObject&)> addQueue);
// A small flying icon that carries a DropItemFly.
TemplateRef FlyIconTemplate();
// Gives the catalogue the board's looks unless the scene has set them.
void Install(ResourceHelper& catalogue);

// The board frame with its slots under `parent` (centred at `centre`, canvas units below a
// root canvas); `board` gets the slot container and the item template and collects the slots.
// `eventSlots`: the slots of an event board.
platform::GameObject& BuildBoardView(platform::GameObject& parent, BoardController& board, platform::Vec2 centre,
                                     bool eventSlots = false);

}  // namespace board_look
}  // namespace lumidell
