#pragma once
// A touch area that tells swipes from presses. A release farther than MinimalSwipeLength
// (screen pixels) from the press is a swipe, reported on the World's event bus and through
// ZoneSwiped; one nearer than MaximumPressLength is a press (ZonePressed). Without MouseMode
// the pointer coming in and leaving count as press and release too.
//
// Positions are screen pixels with y upwards, so a swipe up has the angle 90 and a swipe down
// 270 (measured against (1, 0)).

#include "core/tools/hl_event_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/signal.h"
#include "platform/ui/event_handlers.h"

namespace lumidell::hollern::tools {

class MMSwipeZone : public platform::Component,
                    public platform::IPointerDownHandler,
                    public platform::IPointerUpHandler,
                    public platform::IPointerEnterHandler,
                    public platform::IPointerExitHandler {
 public:
  float MinimalSwipeLength = 50.0f;
  float MaximumPressLength = 10.0f;
  platform::Signal<const HLSwipeEvent&> ZoneSwiped;
  platform::Signal<> ZonePressed;
  bool MouseMode = false;

  void OnPointerExit(platform::PointerEventData& eventData) override;
  void OnPointerEnter(platform::PointerEventData& eventData) override;
  virtual void Swipe();
  virtual void Press();
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  virtual HLPossibleSwipeDirections AngleToSwipeDirection(float angle) const;

  float angle() const { return _angle; }
  float length() const { return _length; }
  HLPossibleSwipeDirections swipeDirection() const { return _swipeDirection; }

 protected:
  void Begin(platform::Vec2 screenPosition);
  void End(platform::Vec2 screenPosition);
  // Pointer positions come with y downwards; the zone works with y upwards.
  platform::Vec2 YUp(platform::Vec2 screenPosition) const;

  platform::Vec2 _firstTouchPosition;
  float _angle = 0.0f;
  float _length = 0.0f;
  platform::Vec2 _destination;
  platform::Vec2 _deltaSwipe;
  HLPossibleSwipeDirections _swipeDirection = HLPossibleSwipeDirections::Up;
};

}  // namespace lumidell::hollern::tools
