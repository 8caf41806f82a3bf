/*
 * Animates UI text from coroutines: one effect fades characters through per-character colours, the
 * other cycles a suffix of dots after a string. The fades work on a local copy of the colours:
 * Rebuild takes it from the text, the routine changes it, and a change shows only once Upload
 * hands it back. FadeIn, FadeOut and the stop call share that copy. The dots are restarted through
 * OnShow, which cancels the running routine first.
 */
#include "core/ui/text_animations.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ports/translations.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::Color;
using platform::NextFrame;
using platform::Routine;
using platform::WaitForSeconds;

namespace {

constexpr int kVerticesPerCharacter = 4;

// Clamps the tint to 0..1 and rounds, so the result fits a byte: 200 under 0.5 gives 100, and a
// tint above 1 leaves the channel as it was.
std::uint8_t Times(std::uint8_t channel, float tint) {
  const float v = static_cast<float>(channel) * std::clamp(tint, 0.0f, 1.0f);
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// --- VertexRevealAnimation ------------------------------------------------------------------

void VertexRevealAnimation::Awake() {
  m_TextComponent = gameObject().GetComponent<platform::Text>();
  if (!m_TextComponent) platform::Log::Warning("VertexRevealAnimation: no text on " + gameObject().name());
}

// Without a text both arrays stay empty, and FadeIn then completes on its first pass.
void VertexRevealAnimation::Rebuild() {
  vertices_.clear();
  visible_.clear();
  if (!m_TextComponent) return;
  const Color base = m_TextComponent->color();
  const Rgba8 colour{platform::ToByte(base.r), platform::ToByte(base.g), platform::ToByte(base.b),
                     platform::ToByte(base.a)};
  const int count = m_TextComponent->characterCount();
  const platform::TextLayout& layout = m_TextComponent->layout();
  vertices_.assign(static_cast<std::size_t>(count) * kVerticesPerCharacter, colour);
  visible_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // A character of a line that does not fit leaves no ink either.
    const bool laidOut = static_cast<std::size_t>(i) < layout.characters.size();
    // The layout can hold fewer characters than the text; an index past its end relies on the
    // character's own visibility alone.
    visible_[static_cast<std::size_t>(i)] =
        m_TextComponent->character(i).visible && (!laidOut || layout.characters[static_cast<std::size_t>(i)].shown);
  }
}

void VertexRevealAnimation::Upload() {
  if (!m_TextComponent) return;
  std::vector<Color> colours;
  colours.reserve(vertices_.size() / kVerticesPerCharacter);
  // Reading one vertex in four is enough, because SetAlpha and Tint write all four of a character
  // alike.
  for (std::size_t v = 0; v < vertices_.size(); v += kVerticesPerCharacter) {
    const Rgba8& c = vertices_[v];
    colours.push_back(Color{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f});
  }
  m_TextComponent->SetCharacterColors(std::move(colours));
}

// A FadeSpeed of 1 gives 0.24 and 10 gives 0.15; from 25 up the result is 0, which the routines
// turn into a wait for the next frame.
double VertexRevealAnimation::StepSeconds() const {
  return std::max(0.0, 0.25 - 0.01 * static_cast<double>(FadeSpeed));
}

// A spread of 0 counts as 1 to avoid a division by zero. The division truncates: a spread of 10
// gives 25, so alpha stands at 250 after ten steps and the eleventh, capped at 255, makes the
// character opaque. A negative spread, or one above 255, gives 1.
int VertexRevealAnimation::AlphaStep() const {
  const int spread = RolloverCharacterSpread == 0 ? 1 : RolloverCharacterSpread;
  return std::max(1, 255 / spread);
}

bool VertexRevealAnimation::Visible(int character) const {
  return character >= 0 && static_cast<std::size_t>(character) < visible_.size() &&
         visible_[static_cast<std::size_t>(character)];
}

void VertexRevealAnimation::SetAlpha(int character, std::uint8_t alpha) {
  const std::size_t first = static_cast<std::size_t>(character) * kVerticesPerCharacter;
  for (std::size_t v = first; v < first + kVerticesPerCharacter && v < vertices_.size(); ++v) vertices_[v][3] = alpha;
}

// Changes the stored colour, so repeated tints accumulate: a channel of 200 under 0.5 becomes 100
// and then 50 on the next step. Alpha is multiplied as well.
void VertexRevealAnimation::Tint(int character, Color tint) {
  const std::size_t first = static_cast<std::size_t>(character) * kVerticesPerCharacter;
  for (std::size_t v = first; v < first + kVerticesPerCharacter && v < vertices_.size(); ++v) {
    Rgba8& c = vertices_[v];
    c = {Times(c[0], tint.r), Times(c[1], tint.g), Times(c[2], tint.b), Times(c[3], tint.a)};
  }
}

void VertexRevealAnimation::StartAnimateVertexFadeInColors() { StartCoroutine(FadeIn()); }

void VertexRevealAnimation::AnimateVertexFadeOutColors() { StartCoroutine(FadeOut()); }

// The routines are stopped first, so no suspended fade can later write over the full alpha. The
// counter is reset here because a cancelled FadeIn never reaches its own decrement.
void VertexRevealAnimation::StopAnimateVertexFadeInColors() {
  StopAllCoroutines();
  revealing_ = 0;
  // The copy is taken afresh only if its size no longer fits the text, for instance when no fade
  // has run yet; otherwise the colours tinted so far are kept.
  if (vertices_.size() !=
      static_cast<std::size_t>(m_TextComponent ? m_TextComponent->characterCount() : 0) * kVerticesPerCharacter) {
    Rebuild();
  }
  for (auto& v : vertices_) v[3] = 255;
  Upload();
  OnCompleteAnimationFadeIn.Emit();
}

Routine VertexRevealAnimation::FadeIn() {
  Rebuild();
  const int count = static_cast<int>(visible_.size());
  int currentCharacter = 0;
  // The first character whose fade is not over: everything before it is opaque or leaves no ink.
  int startingCharacterRange = 0;
  bool isRangeMax = false;
  for (int i = 0; i < count; ++i) {
    if (Visible(i)) SetAlpha(i, 0);
  }
  Upload();
  ++revealing_;
  // Each pass raises every character from the start of the range up to the front, then moves the
  // front on by one. With a step of 25 and a white tint, the first character has 25 after one
  // pass; after two it has 50 and the second has 25, which makes the soft edge.
  while (!isRangeMax) {
    const int step = AlphaStep();
    for (int i = startingCharacterRange; i <= currentCharacter && i < count; ++i) {
      if (!Visible(i)) continue;
      const std::size_t first = static_cast<std::size_t>(i) * kVerticesPerCharacter;
      const int a = std::min(255, vertices_[first][3] + step);
      SetAlpha(i, static_cast<std::uint8_t>(a));
      Tint(i, ColorTintFadeIn);
    }
    // The range moves past opaque characters and blanks, but never ahead of the front, so a
    // text that ends in blanks (or has nothing to show) completes once the front reaches its end.
    while (startingCharacterRange <= currentCharacter && startingCharacterRange < count &&
           (!Visible(startingCharacterRange) ||
            vertices_[static_cast<std::size_t>(startingCharacterRange) * kVerticesPerCharacter][3] == 255)) {
      ++startingCharacterRange;
    }
    Upload();
    if (startingCharacterRange >= count) {
      isRangeMax = true;
      // Counted down before the event, so a listener that asks IsRevealing no longer finds this
      // routine counted.
      revealing_ = std::max(0, revealing_ - 1);
      OnCompleteAnimationFadeIn.Emit();
      co_return;
    }
    // The front stops at the last character; the passes after that only finish the fades behind
    // it.
    if (currentCharacter + 1 < count) ++currentCharacter;
    const double wait = StepSeconds();
    if (wait > 0.0) {
      co_await WaitForSeconds{wait};
    } else {
      co_await NextFrame{};
    }
  }
}

// Mirrors FadeIn, with alpha falling from the text's own value to 0. Once the range has passed the
// last character, the passes change no colour but still upload at every step.
Routine VertexRevealAnimation::FadeOut() {
  Rebuild();
  const int count = static_cast<int>(visible_.size());
  int currentCharacter = 0;
  int startingCharacterRange = 0;
  while (true) {
    const int step = AlphaStep();
    for (int i = startingCharacterRange; i <= currentCharacter && i < count; ++i) {
      if (!Visible(i)) continue;
      const std::size_t first = static_cast<std::size_t>(i) * kVerticesPerCharacter;
      const int a = std::max(0, vertices_[first][3] - step);
      SetAlpha(i, static_cast<std::uint8_t>(a));
      Tint(i, ColorTint);
    }
    while (startingCharacterRange <= currentCharacter && startingCharacterRange < count &&
           (!Visible(startingCharacterRange) ||
            vertices_[static_cast<std::size_t>(startingCharacterRange) * kVerticesPerCharacter][3] == 0)) {
      ++startingCharacterRange;
    }
    Upload();
    if (currentCharacter + 1 < count) ++currentCharacter;
    const double wait = StepSeconds();
    if (wait > 0.0) {
      co_await WaitForSeconds{wait};
    } else {
      co_await NextFrame{};
    }
  }
}

// --- TextAnimation ------------------------------------------------------------------------

void TextAnimation::Awake() { txt = gameObject().GetComponent<platform::Text>(); }

void TextAnimation::Start() {
  if (OnShowAtStart) OnShow();
}

void TextAnimation::OnEnable() { OnShow(); }

// The translation is fetched before the activity check, so ShowText is refreshed even on an
// inactive object, whose dots start later through OnEnable.
void TextAnimation::OnShow() {
  if (isUseLanguage) ShowText = GameText(world(), Label);
  StopAllCoroutines();
  if (gameObject().activeInHierarchy()) StartCoroutine(Dots());
}

// With isUseLanguage set, OnShow replaces this string with the translation of Label.
void TextAnimation::SetText(std::string text) {
  ShowText = std::move(text);
  OnShow();
}

void TextAnimation::OnHide() {
  if (txt) txt->SetText("");
  StopAllCoroutines();
}

Routine TextAnimation::Dots() {
  txt = gameObject().GetComponent<platform::Text>();
  while (true) {
    // Every frame is three characters long, so the string keeps its length through the cycle.
    // ShowText is read again for each frame. At 0.3 seconds a cycle lasts 2.1, and the blank last
    // and first frames follow each other for 0.6.
    for (const char* frame : kFrames) {
      if (txt) txt->SetText(ShowText + frame);
      co_await WaitForSeconds{std::max(0.0, static_cast<double>(Time))};
    }
  }
}

}  // namespace lumidell
