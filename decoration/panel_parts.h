#pragma once
// Pieces the decoration panels share: their services found on the world, the room pictures of
// the packaged "roomavatar" bundle, and the item cell every reward and condition list is made of.

#include <optional>
#include <string>
#include <string_view>

#include "core/app/icon_sprite.h"
#include "core/tools/template.h"
#include "platform/engine/geometry.h"

namespace lumidell {

namespace platform {
class GameObject;
class World;
class Image;
class Button;
}  // namespace platform

class IFinishChainHooks;
class IRewardHooks;
class IRoomSwitchHooks;
class ITutorialHooks;
class IAccountHooks;
class IAdsHooks;

namespace deco_panels {

inline constexpr const char* kRoomAvatarBundle = "roomavatar";
// The item pictures are drawn larger than the reward cells, so the cells fit them (false) rather
// than showing them at their own size (true).
inline constexpr bool kFitIcons = false;

// The translation of `key`; the key itself while no table is loaded.
std::string Translate(platform::World& world, std::string_view key);
// The home scene's port of each role (decoration/ports/home_hooks.h), or null while none is
// plugged.
IFinishChainHooks* FinishChain(const platform::World& world);
IRewardHooks* Rewards(const platform::World& world);
IRoomSwitchHooks* RoomSwitch(const platform::World& world);
ITutorialHooks* Tutorials(const platform::World& world);
IAccountHooks* Account(const platform::World& world);
IAdsHooks* Ads(const platform::World& world);
// A picture of "roomavatar" (a room's or a house's), nullopt while the bundle or the picture is
// not there.
std::optional<IconSprite> RoomAvatar(const platform::World& world, std::string_view name);
// Shows the picture in `image`, or leaves it empty.
void ShowPicture(platform::Image& image, const std::optional<IconSprite>& picture);

struct ItemCellLook {
  platform::Vec2 size{150.0, 150.0};
  bool checkMark = false;  // a mark shown once the player has enough
  bool button = false;     // the cell takes taps
  double fontSize = 34.0;
};
// A cell with `DisplayItem`: a rounded well, the picture, the count on a pill below it (the
// pill is the text's holder, so hiding the text hides the pill) and, when asked, a check mark.
TemplateRef ItemCellTemplate(std::string name, ItemCellLook look);

// Destroys every child; they are switched off at once, so the ones made after them are alone
// on screen and in the row layout before the destroys happen at the end of the frame.
void ClearChildren(platform::GameObject& parent);
// Places the active children side by side, centred on the parent, `gap` apart; a row wider
// than the parent is scaled down to fit it.
void LayOutRow(platform::GameObject& parent, double gap);

// A theme button inside a holder named `name`, so that switching the holder hides the button
// together with its shadow. The holder is the button's parent.
platform::Button& HideableButton(platform::GameObject& parent, std::string name, platform::Vec2 offset,
                                 platform::Vec2 size, const std::string& label, int style = 0);

// A soft round well filled with the room picture, `name` the image's object.
platform::Image& AvatarFrame(platform::GameObject& parent, std::string name, platform::Vec2 offset, double size);

}  // namespace deco_panels
}  // namespace lumidell
