/*
 * Supplies the decoration panels with port lookups, room pictures and ready-made interface parts.
 * A list is refilled in a fixed order: ClearChildren switches the old cells off, new ones are made
 * from an ItemCellTemplate, and LayOutRow then places whatever is active. The lookups keep no
 * state of their own and read the world on each call.
 */
#include "decoration/panel_parts.h"

#include "board/display_item.h"
#include "core/ports/translations.h"
#include "core/ui/theme.h"
#include "decoration/bundles/bundlewick.h"
#include "decoration/ports/home_hooks.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell::deco_panels {

using platform::GameObject;

std::string Translate(platform::World& world, std::string_view key) { return GameText(world, key); }

// The ports are asked for anew on each call, so a port plugged in or removed with its scene is
// noticed; callers have to test for null.
IFinishChainHooks* FinishChain(const platform::World& world) { return world.parts().Get<IFinishChainHooks>(); }
IRewardHooks* Rewards(const platform::World& world) { return world.parts().Get<IRewardHooks>(); }
IRoomSwitchHooks* RoomSwitch(const platform::World& world) { return world.parts().Get<IRoomSwitchHooks>(); }
ITutorialHooks* Tutorials(const platform::World& world) { return world.parts().Get<ITutorialHooks>(); }
IAccountHooks* Account(const platform::World& world) { return world.parts().Get<IAccountHooks>(); }
IAdsHooks* Ads(const platform::World& world) { return world.parts().Get<IAdsHooks>(); }

std::optional<IconSprite> RoomAvatar(const platform::World& world, std::string_view name) {
  const Bundlewick* bundles = Bundlewick::Instance(world);
  const LoadedBundle* avatars = bundles ? bundles->FindBundle(kRoomAvatarBundle) : nullptr;
  return avatars ? avatars->LoadSprite(name) : std::nullopt;
}

void ShowPicture(platform::Image& image, const std::optional<IconSprite>& picture) {
  if (picture) {
    picture->ShowIn(image);
  } else {
    // Sprite and emoji are both cleared, since either may be left from the picture shown before.
    image.SetSprite(std::nullopt);
    image.SetEmoji("");
  }
}

void ClearChildren(GameObject& parent) {
  // Runs from the last child to the first, so a removal could not shift the indexes still to be
  // visited.
  for (int i = parent.childCount() - 1; i >= 0; --i) {
    if (GameObject* child = parent.GetChild(i)) {
      child->SetActive(false);
      parent.world().Destroy(*child);
    }
  }
}

// The first pass measures the active children and the second places them; both skip the same ones,
// or the row would be off centre.
void LayOutRow(GameObject& parent, double gap) {
  double width = 0.0;
  int count = 0;
  for (int i = 0; i < parent.childCount(); ++i) {
    GameObject* child = parent.GetChild(i);
    if (!child || !child->activeSelf()) continue;
    width += child->sizeDelta().x;
    ++count;
  }
  if (count == 0) return;
  // A row wider than its place is drawn smaller, so it never reaches into its neighbours.
  const double room = parent.sizeDelta().x - gap * (count - 1);
  // Only the cells shrink, not the gaps. Three cells of 150 with a gap of 10 in a parent of 400
  // have room 380 for a width of 450, so the scale is about 0.84 and the row runs from -200 to
  // 200. If the gaps alone use up the parent, the scale stays 1.
  const double scale = room > 0.0 && width > room ? room / width : 1.0;
  double x = -(width * scale + gap * (count - 1)) / 2.0;
  for (int i = 0; i < parent.childCount(); ++i) {
    GameObject* child = parent.GetChild(i);
    if (!child || !child->activeSelf()) continue;
    const double w = child->sizeDelta().x * scale;
    // Set even when it is 1, so a cell shrunk by an earlier layout regains its full size. Widths
    // are read from the unscaled size, so repeated layouts do not compound.
    child->SetLocalScale({scale, scale, 1.0});
    child->SetAnchoredPosition({x + w / 2.0, 0.0});
    x += w + gap;
  }
}

TemplateRef ItemCellTemplate(std::string name, ItemCellLook look) {
  // The look is captured by value because the template outlives this call's parameter.
  return MakeTemplate(std::move(name), [look](GameObject& cell) {
    cell.SetSizeDelta(look.size);
    GameObject& well = theme::Stretch(cell, "Well");
    // The well is the cell's one part that can catch a touch, and does so just for button cells;
    // picture, pill and mark let touches through.
    theme::Fill(well, theme::colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(look.button);
    GameObject& pictureObject = theme::Stretch(cell, "Icon", look.size.x * 0.14);
    auto& picture = pictureObject.AddComponent<platform::Image>();
    picture.SetPreserveAspect(true);
    picture.SetRaycastTarget(false);

    // For the default look the pill is 129 by 48. Its centre lies 4 units above the cell's lower
    // edge, so 20 units hang below the cell.
    const platform::Vec2 pill{look.size.x * 0.86, look.fontSize + 14.0};
    GameObject& holder = theme::Place(cell, "TextHolder", {0.0, -look.size.y / 2.0 + 4.0}, pill);
    theme::Fill(holder, theme::colors::kInk.WithAlpha(0.82f), pill.y / 2.0).SetRaycastTarget(false);
    GameObject& textObject = theme::Stretch(holder, "txtText", 4.0);
    platform::Text& text = theme::AddText(textObject, "", theme::TextStyle::Caption);
    text.SetFontSize(look.fontSize);
    text.SetColor(theme::colors::kInkOnColor);

    auto& item = cell.AddComponent<DisplayItem>();
    item.image = picture;
    item.txtText = text;
    if (look.checkMark) {
      // The centre is 24 units in from the right and lower edges and half the mark is 28, so it
      // juts out by 4 on both sides.
      GameObject& mark =
          theme::Place(cell, "Check", {look.size.x / 2.0 - 24.0, -look.size.y / 2.0 + 24.0}, {56.0, 56.0});
      theme::Fill(mark, theme::colors::kPrimary, 28.0).SetRaycastTarget(false);
      GameObject& tick = theme::Stretch(mark, "Tick");
      platform::Text& glyph = theme::AddText(tick, "\xE2\x9C\x94", theme::TextStyle::Button);
      glyph.SetFontSize(36.0);
      glyph.SetColor(theme::colors::kInkOnColor);
      item.SubObject = mark;
      mark.SetActive(false);
    }
    if (look.button) cell.AddComponent<platform::Button>();
  });
}

platform::Button& HideableButton(GameObject& parent, std::string name, platform::Vec2 offset, platform::Vec2 size,
                                 const std::string& label, int style) {
  GameObject& holder =
      theme::Place(parent, std::move(name), offset, {size.x, size.y + theme::metrics::kShadowDrop * 2});
  // Raised by one shadow drop in a holder two drops taller, the button touches the holder's top
  // and leaves both drops free below. `style` must be the number of a ButtonStyle, as the cast
  // does not check it.
  return theme::MakeButton(holder, "Button", {0.0, theme::metrics::kShadowDrop}, size, label,
                           static_cast<theme::ButtonStyle>(style));
}

platform::Image& AvatarFrame(GameObject& parent, std::string name, platform::Vec2 offset, double size) {
  // The ring takes a copy of the name with a suffix; the name itself is moved into the picture
  // object further down, so it must not be used after that.
  GameObject& ring = theme::Place(parent, name + "Frame", offset, {size, size});
  theme::Fill(ring, theme::colors::kFrameLight, size / 2.0).SetRaycastTarget(false);
  GameObject& inner = theme::Stretch(ring, "Inner", 6.0);
  // The radius shrinks by the same 6 units as the inset, which keeps the two discs concentric: for
  // a size of 200, radius 100 outside and 94 inside.
  theme::Fill(inner, theme::colors::kPaper, size / 2.0 - 6.0).SetRaycastTarget(false);
  GameObject& pictureObject = theme::Stretch(ring, std::move(name), 12.0);
  auto& picture = pictureObject.AddComponent<platform::Image>();
  picture.SetPreserveAspect(true);
  picture.SetRaycastTarget(false);
  return picture;
}

}  // namespace lumidell::deco_panels
