#pragma once
// Two text effects for scene and template texts.
//
// VertexRevealAnimation lets a text appear character by character: every character starts
// transparent, the characters join one step after another and each one's alpha rises by a
// fixed step, so a soft front of about ten characters runs through the text. The story
// conversation of the tutorials shows its lines this way and waits for OnCompleteAnimationFadeIn.
//
// The reveal works on the text's per-character colours: four vertex colours (8-bit channels) per
// character, as a text mesh would have, uploaded to the text as the colour of each character
// (its first vertex). Blanks and other characters that leave no ink are never faded.
//
// TextAnimation shows a text followed by dots that grow and shrink ("Loading", "Loading.", ...).
//
// Both must sit on the object of the text they drive; they take it when they wake.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/signal.h"
#include "platform/render/color.h"

namespace lumidell::platform {
class Text;
}

namespace lumidell {

class VertexRevealAnimation final : public platform::Component {
 public:
  using Rgba8 = std::array<std::uint8_t, 4>;

  // Raised when the fade-in has completed or is stopped. Listeners may remove themselves.
  platform::Signal<> OnCompleteAnimationFadeIn;

  // Shortens the step time: a step waits 0.25 - 0.01 * FadeSpeed seconds (scaled time), never
  // less than one frame.
  float FadeSpeed = 1.0f;
  // 255 / RolloverCharacterSpread (at least 1) is the alpha step: a character is opaque after
  // about that many steps.
  int RolloverCharacterSpread = 10;
  // Multiplied into the vertex colours at every fade-out and fade-in step.
  platform::Color ColorTint = platform::Color::White();
  platform::Color ColorTintFadeIn = platform::Color::White();

  // Starts the fade-in from fully transparent characters. Starting it again while one runs
  // starts a second routine beside the first.
  void StartAnimateVertexFadeInColors();
  // Stops every routine, shows every character at full alpha and raises the event.
  void StopAnimateVertexFadeInColors();
  // The reverse, without completion: runs until the routines are stopped.
  void AnimateVertexFadeOutColors();

  // True while a fade-in runs.
  bool IsRevealing() const { return revealing_ > 0; }
  // The vertex colours as last uploaded: four per character.
  const std::vector<Rgba8>& vertexColors() const { return vertices_; }

 protected:
  void Awake() override;

 private:
  platform::Routine FadeIn();
  platform::Routine FadeOut();
  // Takes the text's characters and colours afresh, as a rebuilt mesh does.
  void Rebuild();
  void Upload();
  double StepSeconds() const;
  int AlphaStep() const;
  bool Visible(int character) const;
  void SetAlpha(int character, std::uint8_t alpha);
  void Tint(int character, platform::Color tint);

  platform::Text* m_TextComponent = nullptr;
  std::vector<Rgba8> vertices_;
  std::vector<bool> visible_;
  int revealing_ = 0;
};

class TextAnimation final : public platform::Component {
 public:
  // Seconds per dot frame (scaled time).
  float Time = 0.3f;
  bool OnShowAtStart = false;
  std::string ShowText = "Loading";
  // When set, ShowText is the translation of Label at every OnShow.
  bool isUseLanguage = false;
  std::string Label;

  // (Re)starts the dots from the blank frame.
  void OnShow();
  void SetText(std::string txt);
  // Clears the text and stops the dots.
  void OnHide();

  // The three characters after ShowText, frame by frame.
  static constexpr std::array<const char*, 7> kFrames{"   ", ".  ", ".. ", "...", ".. ", ".  ", "   "};

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  platform::Routine Dots();

  platform::Text* txt = nullptr;
};

}  // namespace lumidell
