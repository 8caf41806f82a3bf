#pragma once
// A text in the object's rect, in the Latin face with emoji drawn from the colour-emoji face
// (chosen per code point). No best fit: the font size is what it is set to.
//
// Per-character colours: text effects colour characters one by one (a reveal that fades each
// character in). characterColors()[i] replaces the colour of character i (a code point of the
// text, spaces included); characters past the end of the list keep the text's colour. Setting
// another text clears the list, as a rebuilt mesh would.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/weak_ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace lumidell::platform {

struct TextCharacter {
  char32_t codePoint = 0;
  bool visible = false;  // leaves ink on a line that is shown
};

class Text final : public Graphic {
 public:
  const std::string& text() const { return text_; }
  // UTF-8; bytes that are not valid UTF-8 show as replacement marks.
  void SetText(std::string text);
  double fontSize() const { return settings_.fontSize; }
  void SetFontSize(double size) { settings_.fontSize = size < 0.0 ? 0.0 : size; }
  TextAnchor alignment() const { return settings_.alignment; }
  void SetAlignment(TextAnchor anchor) { settings_.alignment = anchor; }
  HorizontalWrapMode horizontalOverflow() const { return settings_.horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode mode) { settings_.horizontalOverflow = mode; }
  VerticalWrapMode verticalOverflow() const { return settings_.verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode mode) { settings_.verticalOverflow = mode; }
  double lineSpacing() const { return settings_.lineSpacing; }
  void SetLineSpacing(double spacing) { settings_.lineSpacing = spacing; }

  int characterCount() const { return static_cast<int>(codePoints_.size()); }
  // A character out of range gives an empty one.
  TextCharacter character(int index);
  const std::vector<Color>& characterColors() const { return characterColors_; }
  void SetCharacterColors(std::vector<Color> colors) { characterColors_ = std::move(colors); }
  void ClearCharacterColors() { characterColors_.clear(); }

  // The layout for the object's current rect (recomputed only when something it depends on changed).
  const TextLayout& layout();
  // The size the text needs on one line per paragraph, without wrapping.
  double preferredWidth();
  double preferredHeight();

  void Draw(const GraphicDrawContext& context) override;

 private:
  const TextLayout& LayoutFor(const IFontMetrics& fonts);

  std::string text_;
  std::u32string codePoints_;
  TextLayoutSettings settings_;
  std::vector<Color> characterColors_;
  // The last layout and what it was made from.
  TextLayout layout_;
  std::optional<TextLayoutSettings> layoutSettings_;
  const IFontMetrics* layoutFonts_ = nullptr;
  std::u32string runScratch_;
};

// Sets the text of a label held across frames; nothing when it is gone.
void SetText(const WeakRef<Text>& text, const std::string& value);

}  // namespace lumidell::platform
