/*
 * Turns pointer callbacks into swipes and presses: Begin stores the start point, End measures the
 * way to the release point and calls Swipe, Press or neither. Both points pass through YUp first,
 * so angle and event data share one space with y upwards. The start point is a single field, so a
 * later enter or down replaces it.
 */
#include "core/tools/mm_swipe_zone.h"

#include <cmath>

#include "core/tools/hl_maths.h"
#include "platform/engine/world.h"
#include "platform/ui/input.h"

namespace lumidell::hollern::tools {

using platform::PointerEventData;
using platform::Vec2;

Vec2 MMSwipeZone::YUp(Vec2 screenPosition) const {
  const platform::Input* input = world().services().Get<platform::Input>();
  // Without an Input service the reference height stands in; the swipe itself is unaffected, since
  // a height equal at both ends cancels out of the difference.
  const double height = input ? input->viewport().screenSize().y : platform::kReferenceCanvasSize.y;
  return {screenPosition.x, height - screenPosition.y};
}

void MMSwipeZone::Begin(Vec2 screenPosition) { _firstTouchPosition = YUp(screenPosition); }

void MMSwipeZone::End(Vec2 screenPosition) {
  _destination = YUp(screenPosition);
  _deltaSwipe = _destination - _firstTouchPosition;
  _length = static_cast<float>(std::hypot(_deltaSwipe.x, _deltaSwipe.y));
  // Both limits are strict: with the defaults, lengths from 10 to 50 inclusive report nothing.
  if (_length > MinimalSwipeLength) {
    _angle = HLMaths::AngleBetween(_deltaSwipe, Vec2{1.0, 0.0});
    _swipeDirection = AngleToSwipeDirection(_angle);
    Swipe();
  }
  if (_length < MaximumPressLength) Press();
}

void MMSwipeZone::OnPointerExit(PointerEventData& eventData) {
  if (!MouseMode) End(eventData.position);
}

void MMSwipeZone::OnPointerEnter(PointerEventData& eventData) {
  if (!MouseMode) Begin(eventData.position);
}

void MMSwipeZone::OnPointerDown(PointerEventData& eventData) { Begin(eventData.position); }

void MMSwipeZone::OnPointerUp(PointerEventData& eventData) { End(eventData.position); }

HLPossibleSwipeDirections MMSwipeZone::AngleToSwipeDirection(float angle) const {
  // Right covers both ends of the circle: 30 and 330 give Right, while exactly 45 is Up.
  if (angle < 45.0f) return HLPossibleSwipeDirections::Right;
  if (angle < 135.0f) return HLPossibleSwipeDirections::Up;
  if (angle < 225.0f) return HLPossibleSwipeDirections::Left;
  if (angle < 315.0f) return HLPossibleSwipeDirections::Down;
  return HLPossibleSwipeDirections::Right;
}

void MMSwipeZone::Swipe() {
  const HLSwipeEvent swipe{_swipeDirection, _angle, _length, _firstTouchPosition, _destination};
  HLEventManager::Of(world()).TriggerEvent(swipe);
  ZoneSwiped.Emit(swipe);
}

void MMSwipeZone::Press() { ZonePressed.Emit(); }

}  // namespace lumidell::hollern::tools
