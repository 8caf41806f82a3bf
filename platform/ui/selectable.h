#pragma once
// The base of the controls (buttons, toggles, text fields): the interactable switch, which
// canvas groups above can override, and the look of the control's states: a colour tint of its
// target graphic, or a slight shrink while pressed.

#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/weak_ref.h"
#include "platform/render/color.h"
#include "platform/ui/event_handlers.h"

namespace lumidell::platform {

class Graphic;

enum class SelectableTransition { None, ColorTint, Scale };

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Interactable itself, and no canvas group above turns interaction off.
  bool IsInteractable() const;

  SelectableTransition transition() const { return transition_; }
  void SetTransition(SelectableTransition transition);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors) { colors_ = colors; }
  double pressedScale() const { return pressedScale_; }
  void SetPressedScale(double scale) { pressedScale_ = scale; }
  // The graphic the tint goes to; by default the first graphic on the control's object.
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* graphic);

  bool isPressed() const { return pressed_; }
  bool isPointerInside() const { return inside_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 protected:
  Selectable() = default;
  void Awake() override;
  void OnDisable() override;
  void Update() override;
  // Applies the look of the current state.
  void RefreshLook();

 private:
  void ApplyScale(bool shrunk);

  bool interactable_ = true;
  SelectableTransition transition_ = SelectableTransition::ColorTint;
  ColorBlock colors_;
  double pressedScale_ = 0.95;
  WeakRef<Graphic> targetGraphic_;
  bool targetChosen_ = false;
  bool pressed_ = false;
  bool inside_ = false;
  bool shrunk_ = false;
  Vec3 scaleBeforePress_{1.0, 1.0, 1.0};
};

}  // namespace lumidell::platform
