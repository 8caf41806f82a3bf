/*
 * Builds the whole house and room screen in code and wires it to its controller, leaving it
 * closed. BuildSelectHouse puts the controller on a holder, hangs the panel frame below it, then
 * fills the frame from top to bottom with house tabs, room cards and a detail strip. Bar and Emoji
 * make the small parts that MakeRoomCard and the tabs share. Presses run from a tab or card button
 * to the component on the same object, which holds a reference back to the controller. Positions
 * are measured from the parent's centre, so a change to one height moves the sums of its
 * neighbours.
 */
#include <algorithm>
#include <cmath>

#include "core/ui/theme.h"
#include "decoration/houses/select_house.h"
#include "decoration/panel_parts.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
using platform::Vec2;
namespace colors = theme::colors;

namespace {

constexpr double kCardHeight = 300.0;

// The fill lies 4 units inside its track and its corner radius shrinks by the same 4, which keeps
// both curves parallel: a bar 44 high has radius 22 outside and 18 inside. It starts empty, and
// progress is shown through the fill amount, not by resizing.
platform::Image& Bar(GameObject& parent, std::string name, Vec2 at, Vec2 size, theme::Color fill) {
  GameObject& track = theme::Place(parent, name + "Track", at, size);
  theme::Fill(track, colors::kInk.WithAlpha(0.18f), size.y / 2.0).SetRaycastTarget(false);
  GameObject& barObject = theme::Stretch(track, std::move(name), 4.0);
  platform::Image& bar = theme::Fill(barObject, fill, size.y / 2.0 - 4.0);
  bar.SetRaycastTarget(false);
  bar.SetType(platform::ImageType::Filled);
  bar.SetFillMethod(platform::FillMethod::Horizontal);
  bar.SetFillAmount(0.0);
  return bar;
}

// Half the size as radius makes the badge round. The glyph is inset by 18 percent on each side, so
// a badge of 110 leaves about 70 for the picture.
GameObject& Emoji(GameObject& parent, std::string name, Vec2 at, double size, const char* emoji, theme::Color back) {
  GameObject& badge = theme::Place(parent, std::move(name), at, {size, size});
  theme::Fill(badge, back, size / 2.0).SetRaycastTarget(false);
  GameObject& glyph = theme::Stretch(badge, "Glyph", size * 0.18);
  auto& picture = glyph.AddComponent<platform::Image>();
  picture.SetEmoji(emoji);
  picture.SetRaycastTarget(false);
  return badge;
}

// Cards stack downwards from the top of the list, 324 units apart. With three cards the list is
// 972 high, so their centres lie at 336, 12 and -312.
RoomButton& MakeRoomCard(GameObject& content, int index, double width, double height, SelectHouseController& screen) {
  GameObject& card =
      theme::Place(content, "RoomButton" + std::to_string(index),
                   {0.0, height / 2.0 - kCardHeight / 2.0 - index * (kCardHeight + 24.0)}, {width, kCardHeight});
  theme::AddShadow(card, {0.0, 0.0}, {width, kCardHeight}, theme::radii::kMedium);
  GameObject& face = theme::Stretch(card, "Face");
  // The face stays a raycast target while the pictures and bars above it are switched off as
  // targets, so a press on those still counts as a press on the card.
  theme::Fill(face, colors::kPaperDeep, theme::radii::kMedium);
  auto& button = card.AddComponent<platform::Button>();
  auto& room = card.AddComponent<RoomButton>();
  room.controller = screen;
  button.onClick.Add(room, [&room] { room.OnClick(); });

  GameObject& pictureFrame = theme::Place(card, "Picture", {-width / 2.0 + 160.0, 0.0}, {260.0, 260.0});
  theme::Fill(pictureFrame, colors::kPaper, theme::radii::kMedium).SetRaycastTarget(false);
  GameObject& iconObject = theme::Stretch(pictureFrame, "imgIcon", 10.0);
  auto& icon = iconObject.AddComponent<platform::Image>();
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);
  room.imgIcon = icon;

  // The picture follows the card's left edge with a margin of 30, but this column is fixed and
  // spans -100 to 380. A card narrower than 760 would let the column run over its right edge.
  const double infoX = 140.0;
  GameObject& nameFrame = theme::Place(card, "RoomNameFrame", {infoX, 80.0}, {480.0, 70.0});
  platform::Text& name = theme::AddText(nameFrame, "", theme::TextStyle::Heading, platform::TextAnchor::MiddleLeft);
  room.txtRoomName = name;
  room.roomNameFrame = nameFrame;

  GameObject& unlock = theme::Place(card, "goUnlock", {infoX, -30.0}, {480.0, 110.0});
  room.goUnlock = unlock;
  // Centre -150 and width 180 put the left edge at -240, flush with the 480 wide bar below it.
  GameObject& countObject = theme::Place(unlock, "txtFuriture", {-150.0, 28.0}, {180.0, 44.0});
  room.txtFuriture = theme::AddText(countObject, "0/0", theme::TextStyle::Body, platform::TextAnchor::MiddleLeft);
  room.imgUnlockBar = Bar(unlock, "imgUnlockBar", {0.0, -24.0}, {480.0, 40.0}, colors::kPrimary);

  room.goFull =
      Emoji(card, "goFull", {width / 2.0 - 70.0, kCardHeight / 2.0 - 60.0}, 84.0, "\xE2\xAD\x90", colors::kSecondary);
  // The shade covers the whole card but takes no raycasts, so pressing a locked card still reaches
  // RoomButton::OnClick, which has to handle that case.
  GameObject& lock = theme::Place(card, "goLock", {0.0, 0.0}, {width, kCardHeight});
  theme::Fill(lock, colors::kShade.WithAlpha(0.25f), theme::radii::kMedium).SetRaycastTarget(false);
  Emoji(lock, "LockMark", {infoX, 40.0}, 110.0, "\xF0\x9F\x94\x92", colors::kPaper);
  GameObject& lockText = theme::Place(lock, "txtLocked", {infoX, -60.0}, {480.0, 50.0});
  theme::AddText(lockText, "Finish the tasks to open", theme::TextStyle::Caption);
  room.goLock = lock;

  // This bar overlaps the place of the unlock bar, so goDownload and goUnlock are not meant to be
  // visible together.
  GameObject& download = theme::Place(card, "goDownload", {infoX, -30.0}, {480.0, 70.0});
  room.imgprocessBar = Bar(download, "imgprocessBar", {0.0, 0.0}, {480.0, 44.0}, colors::kSecondary);
  room.goDownload = download;
  room.iconDownload = Emoji(card, "iconDownload", {width / 2.0 - 70.0, -kCardHeight / 2.0 + 60.0}, 88.0,
                            "\xE2\xAC\x87\xEF\xB8\x8F", colors::kPrimary);

  // No state is chosen here. Every state mark starts hidden, and the code that fills the card has
  // to switch on the ones that apply.
  unlock.SetActive(false);
  lock.SetActive(false);
  download.SetActive(false);
  room.goFull->SetActive(false);
  room.iconDownload->SetActive(false);
  return room;
}

}  // namespace

SelectHouseController& BuildSelectHouse(GameObject& canvas, int houses, int cards) {
  GameObject& holder = theme::Stretch(canvas, "SelectHouse");
  auto& screen = holder.AddComponent<SelectHouseController>();
  // The panel grows with the number of cards, as nothing here scrolls: three cards need 972, which
  // makes the panel 1572 high.
  const double cardListHeight = cards * (kCardHeight + 24.0);
  theme::PanelFrame frame = theme::BuildPanelFrame(
      holder, "goPanel", {.title = "My homes", .cardSize = {1000.0, 600.0 + cardListHeight}, .closeButton = true});
  GameObject& panel = *frame.root;
  screen.goPanel = panel;
  screen.AniPanel = panel.AddComponent<platform::Animator>(std::vector<platform::AnimatorState>{
      {"PanelSelectRestaurantOn",
       0.35,
       false,
       {},
       [](GameObject& go, double t) { theme::PanelLook(go, t * 2.0, 0.85 + 0.15 * t); }},
      {"PanelSelectRestaurantOff",
       0.3,
       false,
       {},
       [](GameObject& go, double t) { theme::PanelLook(go, 1.0 - t, 1.0 - 0.1 * t); }},
  });
  frame.close->onClick.Add(screen, [&screen] { screen.OnHide(); });
  GameObject& content = *frame.content;
  const double top = content.sizeDelta().y / 2.0;
  const double width = content.sizeDelta().x;

  // Tabs share the width left after the gaps, up to 400 each. At a width of 900, two tabs would
  // get 438 and are cut to 400, while three get 284. The divisor is at least 1, so zero houses do
  // not divide by zero.
  const double tabWidth = std::min(400.0, (width - 24.0 * (houses - 1)) / std::max(1, houses));
  for (int h = 0; h < houses; ++h) {
    // Centres the row whatever the number of tabs: two tabs of 400 land at -212 and 212, with the
    // gap of 24 between them.
    const double x = -(tabWidth + 24.0) * (houses - 1) / 2.0 + h * (tabWidth + 24.0);
    GameObject& tab = theme::Place(content, "HouseButton" + std::to_string(h), {x, top - 80.0}, {tabWidth, 140.0});
    // The negative inset lets the highlight stick out 8 units around the face, and its radius
    // grows by 8 to match.
    GameObject& select = theme::Stretch(tab, "Select", -8.0);
    theme::Fill(select, colors::kRibbon, theme::radii::kMedium + 8.0).SetRaycastTarget(false);
    GameObject& face = theme::Stretch(tab, "Face");
    auto& house = tab.AddComponent<HouseButton>();
    house.image = theme::Fill(face, colors::kPaperDeep, theme::radii::kMedium);
    house.ID = h;
    house.HouseID = "CH" + std::to_string(h);
    house.controller = screen;
    house.Select = select;
    Emoji(tab, "Home", {-tabWidth / 2.0 + 70.0, 0.0}, 96.0, "\xF0\x9F\x8F\xA0", colors::kPaper);
    GameObject& nameObject = theme::Place(tab, "txtName", {50.0, 0.0}, {tabWidth - 160.0, 60.0});
    house.txtName = theme::AddText(nameObject, house.HouseID, theme::TextStyle::Heading);
    house.Lock = Emoji(tab, "Lock", {tabWidth / 2.0 - 34.0, 44.0}, 64.0, "\xF0\x9F\x94\x92", colors::kPaper);
    auto& button = tab.AddComponent<platform::Button>();
    button.onClick.Add(house, [&house] { house.OnClick(); });
    screen.houseButtons.emplace_back(house);
    select.SetActive(false);
  }

  // The list begins 190 below the top, 40 under the tabs. The detail strip ends 210 above the
  // bottom, so the content needs 400 plus the list height or the two overlap.
  GameObject& unlock =
      theme::Place(content, "Unlock", {0.0, top - 190.0 - cardListHeight / 2.0}, {width, cardListHeight});
  screen.Unlock = unlock;
  GameObject& list = theme::Stretch(unlock, "Content");
  screen.Content = list;
  screen.canvasGroupContent = list.AddComponent<platform::CanvasGroup>();
  // The cards start hidden under Content. Unlike the tabs, they are not entered in the
  // controller's vector here.
  for (int i = 0; i < cards; ++i) MakeRoomCard(list, i, width, cardListHeight, screen).gameObject().SetActive(false);

  GameObject& detail = theme::Place(content, "Detail", {0.0, -top + 110.0}, {width, 200.0});
  screen.AniDetailPanel = theme::AddPanelAnimator(detail);
  GameObject& desFrame = theme::Stretch(detail, "RoomDesFrame");
  theme::Fill(desFrame, colors::kPaperDeep, theme::radii::kMedium).SetRaycastTarget(false);
  screen.roomDesFrame = desFrame;
  GameObject& detailName = theme::Place(desFrame, "txtRoomName", {0.0, 50.0}, {width - 60.0, 60.0});
  screen.txtRoomName = theme::AddText(detailName, "", theme::TextStyle::Heading);
  GameObject& detailDes = theme::Place(desFrame, "txtRoomDes", {0.0, -30.0}, {width - 60.0, 90.0});
  screen.txtRoomDes = theme::AddText(detailDes, "Pick a room to decorate.", theme::TextStyle::Body);

  // Only the panel is switched off. The holder with the controller stays active.
  panel.SetActive(false);
  return screen;
}

}  // namespace lumidell
