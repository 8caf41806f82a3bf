#pragma once
// A one-line text field. A tap selects it for editing; typed text (from the input source's text
// events) is appended, Backspace removes the last character, Return or Escape or a tap elsewhere
// ends the edit. Control characters are dropped and the text never grows past characterLimit
// characters (code points; 0 for no limit). The text component shows the text with a caret
// while editing, and the placeholder shows while the text is empty.

#include <string>

#include "platform/engine/signal.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/selectable.h"

namespace lumidell::platform {

class Graphic;
class Text;

class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public ISelectHandler,
                         public IDeselectHandler {
 public:
  const std::string& text() const { return text_; }
  // Cut to the limit; runs onValueChanged when the text changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  int characterLimit() const { return characterLimit_; }
  // Cuts the current text when it is longer.
  void SetCharacterLimit(int limit);

  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* placeholder);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  Signal<const std::string&> onValueChanged;
  // When an edit ends, with the text as it stands.
  Signal<const std::string&> onEndEdit;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool Assign(std::string text);
  void Show();

  std::string text_;
  int characterLimit_ = 0;
  WeakRef<Text> textComponent_;
  WeakRef<Graphic> placeholder_;
  bool focused_ = false;
};

}  // namespace lumidell::platform
