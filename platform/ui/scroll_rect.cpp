/*
 * Moves a content object inside a viewport by drag or by normalized position, and keeps it within
 * bounds. Measuring happens in the viewport's space: Bounds gives both rects there, and the
 * offsets worked out from them are converted to the content's parent space before they reach the
 * anchored position. A drag records its start once and computes each move from that start. Update
 * clamps as well, whether or not a drag is running. Without a content object these operations do
 * nothing.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"
#include "platform/ui/input.h"

namespace lumidell::platform {

namespace {

Rect RectIn(const GameObject& of, const GameObject& space) {
  const Rect r = of.rect();
  // All four corners are needed because a rotation between the two spaces can make any of them the
  // extreme one; the result is the axis-aligned box around them.
  const Vec3 corners[] = {{r.x, r.y, 0.0}, {r.xMax(), r.y, 0.0}, {r.x, r.yMax(), 0.0}, {r.xMax(), r.yMax(), 0.0}};
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const Vec3& c : corners) {
    const Vec3 p = space.InverseTransformPoint(of.TransformPoint(c));
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// Gives the move that brings one axis back within bounds. With a view from 0 to 100, content from
// 20 to 320 moves by -20, content from -250 to 50 moves by 50, and content 40 long with pivot 1
// ends up from 60 to 100.
double ClampAxis(double viewMin, double viewSize, double contentMin, double contentSize, double pivot) {
  if (contentSize <= viewSize) {
    // Too small to cover the view: held where its pivot says (top for a list pinned at the top).
    return viewMin + (viewSize - contentSize) * pivot - contentMin;
  }
  if (contentMin > viewMin) return viewMin - contentMin;
  if (contentMin + contentSize < viewMin + viewSize) return viewMin + viewSize - (contentMin + contentSize);
  return 0.0;
}

}  // namespace

GameObject* ScrollRect::viewport() const {
  if (GameObject* v = viewport_.get()) return v;
  return &gameObject();
}

bool ScrollRect::Bounds(Rect& view, Rect& contentRect) const {
  GameObject* c = content_.get();
  GameObject* v = viewport();
  if (!c) return false;
  view = v->rect();
  contentRect = RectIn(*c, *v);
  return true;
}

Vec2 ScrollRect::normalizedPosition() const {
  Rect view, content;
  if (!Bounds(view, content)) return {};
  auto axis = [](double viewMin, double viewSize, double contentMin, double contentSize) {
    if (contentSize <= viewSize) return 0.0;
    // With a view from 0 to 100 and content from -50 to 250, this is 50 / 200 = 0.25.
    return std::clamp((viewMin - contentMin) / (contentSize - viewSize), 0.0, 1.0);
  };
  return {axis(view.x, view.width, content.x, content.width), axis(view.y, view.height, content.y, content.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  Rect view, content;
  if (!Bounds(view, content)) return;
  auto target = [](double value, double viewMin, double viewSize, double contentMin, double contentSize) {
    // NaN passes through std::clamp unchanged and would end up in the anchored position, so it
    // counts as no move.
    if (contentSize <= viewSize || std::isnan(value)) return 0.0;
    const double wanted = viewMin - std::clamp(value, 0.0, 1.0) * (contentSize - viewSize);
    return wanted - contentMin;
  };
  MoveContentBy({target(position.x, view.x, view.width, content.x, content.width),
                 target(position.y, view.y, view.height, content.y, content.height)});
}

void ScrollRect::SetHorizontalNormalizedPosition(double value) {
  SetNormalizedPosition({value, normalizedPosition().y});
}
void ScrollRect::SetVerticalNormalizedPosition(double value) { SetNormalizedPosition({normalizedPosition().x, value}); }

Vec2 ScrollRect::ViewToParentOffset(Vec2 offset) const {
  // Offsets are worked out in the viewport's space; the anchored position is in the content's
  // parent's, which is usually the viewport itself.
  GameObject* v = viewport();
  GameObject* parent = content_ ? content_->parent() : nullptr;
  if (!parent || parent == v) return offset;
  // The difference of two converted points drops the shift between the spaces and keeps rotation
  // and scale, which is what an offset needs.
  const Vec3 a = parent->InverseTransformPoint(v->TransformPoint({0.0, 0.0, 0.0}));
  const Vec3 b = parent->InverseTransformPoint(v->TransformPoint({offset.x, offset.y, 0.0}));
  return {b.x - a.x, b.y - a.y};
}

void ScrollRect::MoveContentBy(Vec2 offset) {
  GameObject* c = content_.get();
  if (!c || (offset.x == 0.0 && offset.y == 0.0)) return;
  c->SetAnchoredPosition(c->anchoredPosition() + ViewToParentOffset(offset));
  onValueChanged.Emit(normalizedPosition());
}

Vec2 ScrollRect::ClampOffset() const {
  Rect view, content;
  if (movementType_ != MovementType::Clamped || !Bounds(view, content)) return {};
  const Vec2 pivot = content_->pivot();
  return {horizontal_ ? ClampAxis(view.x, view.width, content.x, content.width, pivot.x) : 0.0,
          vertical_ ? ClampAxis(view.y, view.height, content.y, content.height, pivot.y) : 0.0};
}

bool ScrollRect::ScreenToParentLocal(Vec2 screen, Vec2& local) const {
  GameObject* c = content_.get();
  if (!c) return false;
  const Input* input = world().services().Get<Input>();
  const Vec2 canvas = input ? input->ScreenToCanvas(screen) : CanvasViewport().ScreenToCanvas(screen);
  const Vec3 world = {canvas.x, canvas.y, 0.0};
  local = c->parent() ? c->parent()->InverseTransformPoint(world).xy() : world.xy();
  return true;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !content_) return;
  // From the press, not from where the drag threshold was passed, so the content stays under
  // the finger.
  if (!ScreenToParentLocal(eventData.pressPosition, pointerStart_)) return;
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || !content_) return;
  Vec2 now;
  if (!ScreenToParentLocal(eventData.position, now)) return;
  const Vec2 moved = now - pointerStart_;
  // Working from contentStart_ rather than the last position ties the content to the finger: one
  // that overshoots an edge by 30 must come back 30 before the content moves again.
  Vec2 wanted = contentStart_;
  if (horizontal_) wanted.x += moved.x;
  if (vertical_) wanted.y += moved.y;
  GameObject* c = content_.get();
  const Vec2 before = c->anchoredPosition();
  // The wanted position is applied first because ClampOffset measures the content where it stands.
  // Comparing with before afterwards gives at most one signal per drag event, sent after clamping.
  c->SetAnchoredPosition(wanted);
  const Vec2 back = ClampOffset();
  if (back.x != 0.0 || back.y != 0.0) c->SetAnchoredPosition(c->anchoredPosition() + ViewToParentOffset(back));
  if (!(c->anchoredPosition() == before)) onValueChanged.Emit(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  dragging_ = false;
}

void ScrollRect::Update() {
  // Content that changed size or was moved by code is brought back within bounds.
  const Vec2 back = ClampOffset();
  // The tolerance keeps rounding residue from moving the content and emitting onValueChanged frame
  // after frame.
  if (std::abs(back.x) > 1e-9 || std::abs(back.y) > 1e-9) MoveContentBy(back);
}

}  // namespace lumidell::platform
