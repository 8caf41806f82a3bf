/*
 * Turns pointer events, the interactable switch and the canvas groups above into one look for a
 * control. The pointer handlers record pressed_ and inside_, then RefreshLook derives the state
 * and applies it as a tint or a scale. Update repeats that, which picks up changes in groups above
 * that send no notice here.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace lumidell::platform {

void Selectable::Awake() {
  if (!targetChosen_) targetGraphic_ = gameObject().GetComponent<Graphic>();
  RefreshLook();
}

void Selectable::SetInteractable(bool value) {
  interactable_ = value;
  // Dropping the press means that switching the control on again does not bring back a pressed
  // look. inside_ stays, as the pointer may still be over it.
  if (!value) {
    pressed_ = false;
    ApplyScale(false);
  }
  RefreshLook();
}

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (const GameObject* go = &gameObject(); go; go = go->parent()) {
    bool stop = false;
    for (const CanvasGroup* group : go->GetComponents<CanvasGroup>()) {
      if (!group->isActiveAndEnabled()) continue;
      if (!group->interactable()) return false;
      // The walk stops only after the groups on this object have all been asked, so another group
      // beside the ignoring one can still refuse.
      stop = stop || group->ignoreParentGroups();
    }
    if (stop) break;
  }
  return true;
}

void Selectable::SetTransition(SelectableTransition transition) {
  // The old look is undone before transition_ changes, because RefreshLook writes only the look of
  // the current transition and would leave a shrink or tint behind.
  if (transition != SelectableTransition::Scale) ApplyScale(false);
  if (Graphic* g = targetGraphic_.get(); g && transition != SelectableTransition::ColorTint) g->SetTint(Color::White());
  transition_ = transition;
  RefreshLook();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  if (Graphic* old = targetGraphic_.get(); old && old != graphic) old->SetTint(Color::White());
  targetGraphic_ = graphic;
  targetChosen_ = true;
  RefreshLook();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  if (EventSystem* events = world().services().Get<EventSystem>()) events->SetSelectedGameObject(&gameObject());
  pressed_ = true;
  RefreshLook();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  // No IsInteractable check here: a control disabled during a press must still see the release, or
  // pressed_ would stick.
  if (eventData.button != PointerButton::Left) return;
  pressed_ = false;
  RefreshLook();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  inside_ = true;
  RefreshLook();
}

void Selectable::OnPointerExit(PointerEventData&) {
  inside_ = false;
  RefreshLook();
}

void Selectable::OnDisable() {
  pressed_ = false;
  inside_ = false;
  // Restored directly, since RefreshLook returns early on an inactive object.
  ApplyScale(false);
  if (Graphic* g = targetGraphic_.get(); g && transition_ == SelectableTransition::ColorTint)
    g->SetTint(Color::White());
}

void Selectable::Update() { RefreshLook(); }

void Selectable::ApplyScale(bool shrink) {
  // Shrinking twice would save the shrunk scale as the original: at 0.95, a scale of 1 would go to
  // 0.9025 and come back as 0.95.
  if (shrink == shrunk_) return;
  GameObject& go = gameObject();
  if (shrink) {
    scaleBeforePress_ = go.localScale();
    go.SetLocalScale(scaleBeforePress_ * pressedScale_);
  } else {
    go.SetLocalScale(scaleBeforePress_);
  }
  shrunk_ = shrink;
}

void Selectable::RefreshLook() {
  if (!gameObject().activeInHierarchy()) return;
  const bool usable = IsInteractable();
  // A press that is dragged off the control shows it unpressed until the pointer comes back.
  const bool showPressed = usable && pressed_ && inside_;
  if (transition_ == SelectableTransition::Scale) ApplyScale(showPressed);
  if (transition_ != SelectableTransition::ColorTint) return;
  Graphic* g = targetGraphic_.get();
  if (!g) return;
  // Also the colour of a press dragged outside, which matches none of the branches below.
  Color tint = colors_.normalColor;
  if (!usable) {
    tint = colors_.disabledColor;
  } else if (showPressed) {
    tint = colors_.pressedColor;
  } else if (inside_ && !pressed_) {
    tint = colors_.highlightedColor;
  }
  g->SetTint(tint);
}

}  // namespace lumidell::platform
