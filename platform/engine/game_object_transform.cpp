/*
 * Works out where an object sits from its anchors, pivot and parent, afresh on each call with
 * nothing cached. Local position is the anchor reference plus the anchored position, so it shifts
 * when the parent's size or the anchors change. World values recurse up the parent chain to the
 * root, and the world setters convert to local values before storing.
 */
#include <algorithm>

#include "platform/engine/game_object.h"

namespace lumidell::platform {

namespace {

double DivideOrZero(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

}  // namespace

Vec2 GameObject::ParentRectSize() const { return parent_ ? parent_->rectSize() : Vec2{}; }

// Anchors 0 to 1 in a parent 200 wide with a sizeDelta of -20 give 200 * 1 - 20 = 180.
Vec2 GameObject::rectSize() const { return Scale(ParentRectSize(), anchorMax_ - anchorMin_) + sizeDelta_; }

// The point of the parent's rect, in the parent's space, that the anchored position counts from.
Vec2 GameObject::AnchorReference() const {
  if (!parent_) return {};
  const Vec2 parentSize = parent_->rectSize();
  const Vec2 parentMin = Scale(parent_->pivot_, parentSize) * -1.0;
  const Vec2 low = parentMin + Scale(anchorMin_, parentSize);
  const Vec2 high = parentMin + Scale(anchorMax_, parentSize);
  // For a parent 200 wide with pivot 0.5 and anchors 0 to 1, low is -100 and high is 100, so a
  // pivot of 0.25 gives -50. With equal anchors the pivot drops out.
  return low + Scale(pivot_, high - low);
}

Vec3 GameObject::localPosition() const {
  const Vec2 p = AnchorReference() + anchoredPosition_;
  return {p.x, p.y, z_};
}

void GameObject::SetLocalPosition(Vec3 position) {
  // Uses the parent, anchors and pivot as they are now; changing them later moves the object.
  anchoredPosition_ = position.xy() - AnchorReference();
  z_ = position.z;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
  const Vec3 inParent = localPosition() + RotateZ(Scale(localScale_, local), localRotation_);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  // Undoes TransformPoint in reverse order: translation, then rotation, then scale.
  const Vec3 turned = RotateZ(inParent - localPosition(), -localRotation_);
  return {DivideOrZero(turned.x, localScale_.x), DivideOrZero(turned.y, localScale_.y),
          DivideOrZero(turned.z, localScale_.z)};
}

Vec3 GameObject::position() const { return parent_ ? parent_->TransformPoint(localPosition()) : localPosition(); }

void GameObject::SetPosition(Vec3 position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Vec3 GameObject::lossyScale() const { return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_; }

double GameObject::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

void GameObject::SetRotation(double degrees) { localRotation_ = parent_ ? degrees - parent_->rotation() : degrees; }

Rect GameObject::rect() const {
  const Vec2 size = rectSize();
  const Vec2 min = Scale(pivot_, size) * -1.0;
  return {min.x, min.y, size.x, size.y};
}

Rect GameObject::WorldRect() const {
  const Rect local = rect();
  const Vec3 corners[] = {TransformPoint({local.x, local.y, 0.0}), TransformPoint({local.xMax(), local.y, 0.0}),
                          TransformPoint({local.x, local.yMax(), 0.0}),
                          TransformPoint({local.xMax(), local.yMax(), 0.0})};
  // Rotation or a negative scale can put any corner at an extreme, so all four are compared.
  double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec3& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace lumidell::platform
