#include "platform/ui/text_layout.h"

#include <algorithm>
#include <vector>

#include "platform/render/utf8.h"

namespace lumidell::platform {

namespace {

bool IsBreakingSpace(char32_t cp) { return cp == U' ' || cp == U'\t'; }
bool LeavesInk(char32_t cp) { return cp > U' ' && cp != 0x7F && !IsZeroWidth(cp) && cp != 0x00A0; }

struct Line {
  std::size_t begin = 0;  // first character
  std::size_t end = 0;    // one past the last
  double width = 0.0;     // without trailing spaces
};

}  // namespace

FontFace ChooseFace(const IFontMetrics& fonts, char32_t cp, char32_t next) {
  if (next == 0xFE0F && fonts.HasGlyph(FontFace::Emoji, cp)) return FontFace::Emoji;
  if (fonts.HasGlyph(FontFace::Text, cp)) return FontFace::Text;
  if (fonts.HasGlyph(FontFace::Emoji, cp)) return FontFace::Emoji;
  return FontFace::Text;
}

TextLayout LayOutText(std::u32string_view text, const IFontMetrics& fonts, const TextLayoutSettings& settings) {
  TextLayout layout;
  const double size = std::max(0.0, settings.fontSize);
  layout.characters.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    LaidOutCharacter& c = layout.characters[i];
    c.codePoint = text[i];
    // Joiners and selectors take the face of what they modify, so they never split a run.
    if (IsZeroWidth(c.codePoint) && i > 0) {
      c.face = layout.characters[i - 1].face;
    } else {
      c.face = ChooseFace(fonts, c.codePoint, i + 1 < text.size() ? text[i + 1] : 0);
    }
    c.advance = (c.codePoint == U'\n' || c.codePoint == U'\r') ? 0.0 : fonts.Advance(c.face, c.codePoint, size);
  }

  // Devanagari is drawn shaped a run at a time, usually narrower than its glyphs one by one: each
  // run takes its shaped width (spread over its characters) and is never broken inside. `fit` is
  // what must fit on the line at a character where a break may come before it.
  std::vector<double> fit(text.size(), 0.0);
  std::vector<bool> insideRun(text.size(), false);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = layout.characters[i].face == FontFace::Text ? DevanagariRunEnd(text, i) : i;
    if (end == i) {
      fit[i] = layout.characters[i].advance;
      ++i;
      continue;
    }
    double sum = 0.0;
    for (std::size_t k = i; k < end; ++k) sum += layout.characters[k].advance;
    const double shaped = fonts.ShapedAdvance(FontFace::Text, text.substr(i, end - i), size);
    for (std::size_t k = i; k < end; ++k) {
      double& advance = layout.characters[k].advance;
      advance = sum > 0.0 ? advance * shaped / sum : (k == i ? shaped : 0.0);
      insideRun[k] = k > i;
    }
    fit[i] = shaped;
    i = end;
  }

  // Break into lines.
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  const double maxWidth = settings.rect.width;
  std::vector<Line> lines;
  Line line;
  double x = 0.0;
  std::size_t lastBreak = 0;  // index after the last space of the line, 0 when none yet
  auto finish = [&](std::size_t end, std::size_t nextBegin) {
    line.end = end;
    double w = 0.0, widthToInk = 0.0;
    for (std::size_t k = line.begin; k < end; ++k) {
      w += layout.characters[k].advance;
      if (!IsBreakingSpace(layout.characters[k].codePoint)) widthToInk = w;
    }
    line.width = widthToInk;
    lines.push_back(line);
    line = Line{nextBegin, nextBegin, 0.0};
    lastBreak = 0;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t cp = layout.characters[i].codePoint;
    if (cp == U'\n') {
      finish(i + 1, i + 1);
      x = 0.0;
      continue;
    }
    const double advance = layout.characters[i].advance;
    if (wrap && !IsBreakingSpace(cp) && !insideRun[i] && i > line.begin && x + fit[i] > maxWidth + 1e-9) {
      if (lastBreak > line.begin) {
        const std::size_t breakAt = lastBreak;
        finish(breakAt, breakAt);
        x = 0.0;
        for (std::size_t k = breakAt; k < i; ++k) x += layout.characters[k].advance;
      } else {
        finish(i, i);
        x = 0.0;
      }
    }
    x += advance;
    if (IsBreakingSpace(cp)) lastBreak = i + 1;
  }
  if (line.begin < text.size() || lines.empty() || text.back() == U'\n') finish(text.size(), text.size());

  // Which lines fit, and where the block sits.
  const FontLineMetrics metrics = fonts.LineMetrics(FontFace::Text, size);
  const double lineHeight = metrics.lineHeight * settings.lineSpacing;
  int shownLines = static_cast<int>(lines.size());
  if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
    shownLines = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (static_cast<double>(i) * lineHeight + metrics.ascent > settings.rect.height + 1e-9) break;
      ++shownLines;
    }
  }
  layout.lineCount = shownLines;
  layout.height = shownLines > 0 ? (shownLines - 1) * lineHeight + metrics.ascent + metrics.descent : 0.0;

  const int anchor = static_cast<int>(settings.alignment);
  const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
  const int column = anchor % 3;  // 0 left, 1 centre, 2 right
  const Rect& r = settings.rect;
  double top = r.yMax();
  if (row == 1) top = r.y + r.height / 2.0 + layout.height / 2.0;
  if (row == 2) top = r.y + layout.height;

  for (int li = 0; li < static_cast<int>(lines.size()); ++li) {
    const Line& l = lines[static_cast<std::size_t>(li)];
    const bool shown = li < shownLines;
    if (shown) layout.width = std::max(layout.width, l.width);
    double penX = r.x;
    if (column == 1) penX = r.x + (r.width - l.width) / 2.0;
    if (column == 2) penX = r.xMax() - l.width;
    const double baseline = top - metrics.ascent - li * lineHeight;
    for (std::size_t k = l.begin; k < l.end; ++k) {
      LaidOutCharacter& c = layout.characters[k];
      c.pen = {penX, baseline};
      c.line = li;
      c.shown = shown;
      c.visible = shown && LeavesInk(c.codePoint);
      penX += c.advance;
    }
  }
  return layout;
}

}  // namespace lumidell::platform
