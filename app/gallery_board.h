#pragma once
// The gallery's draggable board, made the way the game's merge board works: a tile being
// dragged hangs under the board (above every slot), stops blocking the pointer so the slots
// under it hear enter, exit and drop, and on release lands on the last slot that took it.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/weak_ref.h"
#include "platform/render/color.h"
#include "platform/ui/event_handlers.h"

namespace lumidell::app {

class GallerySlot;
class GalleryTile;

class GalleryBoard final : public platform::Component {
 public:
  GalleryTile* dragging() const { return dragging_.get(); }
  GallerySlot* target() const { return target_.get(); }

  // Called with a line for the status text after each drop ("Swapped 🍎 and 🍋").
  std::function<void(const std::string&)> onStatus;

 private:
  friend class GallerySlot;
  friend class GalleryTile;
  platform::WeakRef<GalleryTile> dragging_;
  platform::WeakRef<GallerySlot> target_;
};

class GallerySlot final : public platform::Component,
                          public platform::IPointerEnterHandler,
                          public platform::IPointerExitHandler,
                          public platform::IDropHandler {
 public:
  GallerySlot(GalleryBoard& board, int x, int y) : board_(board), x_(x), y_(y) {}

  int x() const { return x_; }
  int y() const { return y_; }
  // The tile standing in this slot, or null.
  GalleryTile* tile() const;

  void OnPointerEnter(platform::PointerEventData& eventData) override;
  void OnPointerExit(platform::PointerEventData& eventData) override;
  void OnDrop(platform::PointerEventData& eventData) override;

 private:
  void Highlight(bool on);

  platform::WeakRef<GalleryBoard> board_;
  int x_;
  int y_;
};

class GalleryTile final : public platform::Component,
                          public platform::IBeginDragHandler,
                          public platform::IDragHandler,
                          public platform::IEndDragHandler {
 public:
  GalleryTile(GalleryBoard& board, std::string emoji) : board_(board), emoji_(std::move(emoji)) {}

  const std::string& emoji() const { return emoji_; }
  // Puts the tile at the centre of `slot`, as its child.
  void PlaceIn(GallerySlot& slot);

  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;

 private:
  void FollowPointer(const platform::PointerEventData& eventData);

  platform::WeakRef<GalleryBoard> board_;
  std::string emoji_;
  platform::WeakRef<GallerySlot> origin_;
};

// Slot colours: resting, and while a dragged tile is over it.
inline constexpr platform::Color kSlotColor = platform::Color::FromRgb(0xF6E7C8);
inline constexpr platform::Color kSlotHighlight = platform::Color::FromRgb(0xFFD36E);

}  // namespace lumidell::app
