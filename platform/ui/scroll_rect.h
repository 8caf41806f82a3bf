#pragma once
// A scroll view: dragging inside the viewport moves the content along the allowed axes. With
// Clamped movement the content never leaves the viewport uncovered where it is large enough to
// cover it (and stays pinned by its pivot where it is smaller); there is no elastic overshoot
// and no inertia. The normalized position runs from 0 (left, bottom) to 1 (right, top).
// The viewport is the scroll view's own object unless another is set; the content should be
// a child of it.

#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/signal.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/event_handlers.h"

namespace lumidell::platform {

enum class MovementType { Unrestricted, Clamped };

class ScrollRect final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  GameObject* content() const { return content_.get(); }
  void SetContent(GameObject* content) { content_ = content; }
  GameObject* viewport() const;
  void SetViewport(GameObject* viewport) { viewport_ = viewport; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType type) { movementType_ = type; }
  bool isDragging() const { return dragging_; }

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  double horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(double value);
  double verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(double value);

  // With the new normalized position, whenever the content moved.
  Signal<Vec2> onValueChanged;

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void Update() override;

 private:
  // The content's and the viewport's rects in the viewport's space.
  bool Bounds(Rect& view, Rect& contentRect) const;
  // Where a screen point falls in the content's parent space.
  bool ScreenToParentLocal(Vec2 screen, Vec2& local) const;
  // How far the content must move (in its parent's space) to be back within bounds.
  Vec2 ClampOffset() const;
  Vec2 ViewToParentOffset(Vec2 offset) const;
  void MoveContentBy(Vec2 offset);

  WeakRef<GameObject> content_;
  WeakRef<GameObject> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Clamped;
  bool dragging_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;
};

}  // namespace lumidell::platform
