/*
 * Edits one line of text from the frame's keyboard input. Changes to the text go through Assign,
 * which cleans it, compares it with the stored text and updates the linked components only on a
 * difference. Focus normally follows the event system's selection: a click selects the object, and
 * the select and deselect callbacks start and end the edit. While focused, Update applies the
 * frame's keys in order.
 */
#include "platform/ui/input_field.h"

#include "platform/engine/world.h"
#include "platform/render/utf8.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/text.h"

namespace lumidell::platform {

namespace {

// What a one-line field keeps of typed or assigned text, held to `limit` code points.
std::string Clean(std::string_view text, int limit) {
  // Counting and cutting work on code points, so a multi-byte character is not split. Control
  // characters take no room: "a\nbcd" with a limit of 3 gives "abc".
  std::u32string kept;
  for (char32_t cp : DecodeUtf8(text)) {
    if (cp < 0x20 || cp == 0x7F) continue;
    if (limit > 0 && static_cast<int>(kept.size()) >= limit) break;
    kept.push_back(cp);
  }
  return EncodeUtf8(kept);
}

}  // namespace

bool InputField::Assign(std::string text) {
  std::string cleaned = Clean(text, characterLimit_);
  if (cleaned == text_) return false;
  text_ = std::move(cleaned);
  Show();
  return true;
}

void InputField::SetText(std::string text) {
  if (Assign(std::move(text))) onValueChanged.Emit(text_);
}

void InputField::SetTextWithoutNotify(std::string text) { Assign(std::move(text)); }

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  // Cleaning the text again under the new limit cuts it: "hello" with a limit of 3 becomes "hel"
  // and onValueChanged runs. A text that already fits emits nothing.
  SetText(text_);
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  Show();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  Show();
}

void InputField::Show() {
  if (Text* t = textComponent_.get()) t->SetText(focused_ ? text_ + "|" : text_);
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  Show();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before Show so that the caret goes, and before the signal so that a repeated call,
  // such as OnDisable after a deselect, returns early without a second onEndEdit.
  focused_ = false;
  Show();
  onEndEdit.Emit(text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  // Without an event system to select it, a tap still starts the edit.
  EventSystem* events = world().services().Get<EventSystem>();
  if (!events) {
    ActivateInputField();
  } else if (events->currentSelectedGameObject() != &gameObject()) {
    events->SetSelectedGameObject(&gameObject());
  }
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const Input* input = world().services().Get<Input>();
  if (!input) return;
  for (const KeyboardInput& k : input->keyboardThisFrame()) {
    if (!k.text.empty()) {
      SetText(text_ + k.text);
    } else if (k.key == Key::Backspace && !text_.empty()) {
      std::u32string cps = DecodeUtf8(text_);
      cps.pop_back();
      SetText(EncodeUtf8(cps));
    } else if (k.key == Key::Return || k.key == Key::Escape) {
      EventSystem* events = world().services().Get<EventSystem>();
      if (events && events->currentSelectedGameObject() == &gameObject()) {
        events->SetSelectedGameObject(nullptr);
      } else {
        DeactivateInputField();
      }
      // Keys that follow Return or Escape in the same frame are not applied.
      return;
    }
  }
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

}  // namespace lumidell::platform
