/*
 * Runs one drag at a time, with the board holding the shared state: the tile in hand and the slot
 * it would land on. The tile's begin handler claims the board, the slots' enter and drop handlers
 * update the target, and the end handler clears both and then moves, swaps or returns the tile.
 * Handlers do nothing when no drag is on.
 */
#include "app/gallery_board.h"

#include "platform/engine/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"

namespace lumidell::app {

using namespace lumidell::platform;

// Looks at the slot's children on each call, so a tile that has been lifted out no longer counts.
GalleryTile* GallerySlot::tile() const {
  for (int i = 0; i < gameObject().childCount(); ++i) {
    if (auto* t = gameObject().GetChild(i)->GetComponent<GalleryTile>()) return t;
  }
  return nullptr;
}

void GallerySlot::Highlight(bool on) {
  if (auto* image = gameObject().GetComponent<Image>()) image->SetColor(on ? kSlotHighlight : kSlotColor);
}

void GallerySlot::OnPointerEnter(PointerEventData&) {
  GalleryBoard* board = board_.get();
  if (!board || !board->dragging()) return;
  // The latest slot entered replaces the earlier target.
  board->target_ = *this;
  Highlight(true);
}

void GallerySlot::OnPointerExit(PointerEventData&) {
  GalleryBoard* board = board_.get();
  if (!board || !board->dragging()) return;
  // The target stays: a tile released between slots lands on the last one it crossed.
  Highlight(false);
}

void GallerySlot::OnDrop(PointerEventData&) {
  // Has an effect only while the drag is still on, so it must arrive before OnEndDrag clears the
  // board.
  if (GalleryBoard* board = board_.get(); board && board->dragging()) board->target_ = *this;
}

void GalleryTile::PlaceIn(GallerySlot& slot) {
  GameObject& go = gameObject();
  if (go.parent() != &slot.gameObject()) (void)go.SetParent(&slot.gameObject(), false);
  go.SetAnchoredPosition({0.0, 0.0});
  // Reset because a change of parent may leave another scale behind.
  go.SetLocalScale({1.0, 1.0, 1.0});
}

void GalleryTile::FollowPointer(const PointerEventData& eventData) {
  const Input* input = world().services().Get<Input>();
  const Vec3 point = input ? input->ScreenToWorldPoint(eventData.position) : Vec3{};
  gameObject().SetPosition({point.x, point.y, 0.0});
}

void GalleryTile::OnBeginDrag(PointerEventData& eventData) {
  GalleryBoard* board = board_.get();
  GameObject* slotObject = gameObject().parent();
  GallerySlot* slot = slotObject ? slotObject->GetComponent<GallerySlot>() : nullptr;
  // A tile outside a slot has nowhere to return to, and a second drag would overwrite the first
  // one's state.
  if (!board || !slot || board->dragging()) return;
  origin_ = *slot;
  board->dragging_ = *this;
  board->target_.reset();
  // Above every slot while it moves, and transparent to the pointer so the slots hear it.
  (void)gameObject().SetParent(&board->gameObject(), true);
  gameObject().SetAsLastSibling();
  if (auto* group = gameObject().GetComponent<CanvasGroup>()) group->SetBlocksRaycasts(false);
  FollowPointer(eventData);
}

void GalleryTile::OnDrag(PointerEventData& eventData) {
  GalleryBoard* board = board_.get();
  if (board && board->dragging() == this) FollowPointer(eventData);
}

void GalleryTile::OnEndDrag(PointerEventData&) {
  GalleryBoard* board = board_.get();
  if (!board || board->dragging() != this) return;
  GallerySlot* origin = origin_.get();
  GallerySlot* target = board->target();
  // Cleared before any tile moves, and after both slots were read into locals.
  board->dragging_.reset();
  board->target_.reset();
  if (auto* group = gameObject().GetComponent<CanvasGroup>()) group->SetBlocksRaycasts(true);
  if (target) {
    // With the drag over, OnPointerExit ignores this slot, so its highlight has to be removed
    // here.
    if (auto* image = target->gameObject().GetComponent<Image>()) image->SetColor(kSlotColor);
  }

  std::string status;
  if (!target || target == origin) {
    if (origin) PlaceIn(*origin);
    status = emoji_ + " went back";
  } else {
    // Asked before the dragged tile moves in, so it can only be the tile that was there already.
    GalleryTile* other = target->tile();
    if (other && origin) {
      other->PlaceIn(*origin);
      status = "Swapped " + emoji_ + " and " + other->emoji();
    } else {
      status = "Moved " + emoji_;
    }
    PlaceIn(*target);
  }
  if (board->onStatus) board->onStatus(status);
}

}  // namespace lumidell::app
