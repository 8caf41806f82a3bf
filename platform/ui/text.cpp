/*
 * Keeps a text as code points, lays it out on demand and draws it in runs. SetText drops the
 * cached layout, and LayoutFor makes a new one when the settings, the rect or the font metrics
 * differ from those last used. The preferred sizes run layouts of their own and leave the cache
 * alone.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/utf8.h"

namespace lumidell::platform {

void Text::SetText(std::string text) {
  // Setting the same text again keeps the character colours and the cached layout.
  if (text == text_) return;
  text_ = std::move(text);
  codePoints_ = DecodeUtf8(text_);
  characterColors_.clear();
  // The cache key holds settings and fonts but not the text, so a new text has to clear it by
  // hand.
  layoutSettings_.reset();
}

const TextLayout& Text::LayoutFor(const IFontMetrics& fonts) {
  // The setters change settings_ without touching the cache; comparing this copy, with the current
  // rect filled in, is what notices them.
  TextLayoutSettings wanted = settings_;
  wanted.rect = gameObject().rect();
  if (!layoutSettings_ || *layoutSettings_ != wanted || layoutFonts_ != &fonts) {
    layout_ = LayOutText(codePoints_, fonts, wanted);
    layoutSettings_ = wanted;
    layoutFonts_ = &fonts;
  }
  return layout_;
}

const TextLayout& Text::layout() { return LayoutFor(FontMetrics()); }

TextCharacter Text::character(int index) {
  if (index < 0 || index >= characterCount()) return {};
  const TextLayout& l = layout();
  return {codePoints_[static_cast<std::size_t>(index)], l.characters[static_cast<std::size_t>(index)].visible};
}

double Text::preferredWidth() {
  // The rect is left unset: with both overflows on, no line is wrapped or dropped, so the widest
  // line does not depend on it.
  TextLayoutSettings unbounded = settings_;
  unbounded.horizontalOverflow = HorizontalWrapMode::Overflow;
  unbounded.verticalOverflow = VerticalWrapMode::Overflow;
  return LayOutText(codePoints_, FontMetrics(), unbounded).width;
}

double Text::preferredHeight() {
  TextLayoutSettings tall = settings_;
  // The rect is needed here because its width decides the wrapping, while vertical overflow keeps
  // the lines below its bottom edge in the height.
  tall.rect = gameObject().rect();
  tall.verticalOverflow = VerticalWrapMode::Overflow;
  return LayOutText(codePoints_, FontMetrics(), tall).height;
}

void Text::Draw(const GraphicDrawContext& context) {
  if (codePoints_.empty()) return;
  const Color base = DrawColor(context);
  const TextLayout& l = LayoutFor(context.renderer.fonts());
  const GameObject& go = gameObject();
  // The layout is in the object's own units, so the font size is scaled here and the pen goes
  // through TransformPoint below.
  const double drawSize = settings_.fontSize * std::abs(go.lossyScale().y);
  if (drawSize <= 0.0) return;
  const DrawStyle style = Style();

  auto colorOf = [&](std::size_t i) {
    if (i >= characterColors_.size()) return base;
    // A listed colour replaces the text's colour, so the tint and the group's alpha are multiplied
    // in again to keep fades working.
    Color c = characterColors_[i] * tint();
    c.a *= context.groupAlpha;
    return c;
  };

  // Runs: consecutive shown characters of one line, face and colour.
  std::size_t i = 0;
  const std::size_t count = l.characters.size();
  while (i < count) {
    const LaidOutCharacter& first = l.characters[i];
    if (!first.shown || first.codePoint == U'\n' || first.codePoint == U'\r') {
      ++i;
      continue;
    }
    const Color runColor = colorOf(i);
    runScratch_.clear();
    bool anyInk = false;
    std::size_t j = i;
    // With "abc" on one line and in one face, a and b red and c blue, the runs are "ab" and "c".
    while (j < count) {
      const LaidOutCharacter& c = l.characters[j];
      if (!c.shown || c.line != first.line || c.face != first.face || c.codePoint == U'\n' || c.codePoint == U'\r' ||
          !(colorOf(j) == runColor)) {
        break;
      }
      runScratch_.push_back(c.codePoint);
      anyInk = anyInk || c.visible;
      ++j;
    }
    // Spaces inside a run are sent along to keep its spacing, but a run of nothing but spaces is
    // skipped.
    if (anyInk && runColor.a > 0.0f) {
      const Vec3 origin = go.TransformPoint({first.pen.x, first.pen.y, 0.0});
      context.renderer.DrawTextRun({first.face, drawSize, origin.xy(), runScratch_, runColor, style});
    }
    i = j;
  }
}

void SetText(const WeakRef<Text>& text, const std::string& value) {
  if (Text* shown = text.get()) shown->SetText(value);
}

}  // namespace lumidell::platform
