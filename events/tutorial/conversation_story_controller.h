#pragma once
// The story conversation of the tutorials, on the root of a story template: lines shown one by
// one, each revealed character by character, with the speaker's portrait beside it.
//
// A tap (on the tap area, the whole screen) while a line is being revealed shows the whole line
// at once; a tap on a fully shown line moves to the next; a tap on the last line ends the
// conversation. The skip button ends it from any line. Ending runs callBack once, however many
// taps or skips arrive in the same frame, then the overlay destroys itself.

#include <functional>
#include <string>
#include <vector>

#include "core/app/icon_sprite.h"
#include "platform/engine/component.h"
#include "platform/engine/signal.h"

namespace lumidell {
class VertexRevealAnimation;
}

namespace lumidell::platform {
class Image;
class Text;
}  // namespace lumidell::platform

namespace lumidell::events {

class ConversationStoryController final : public platform::Component {
 public:
  static constexpr const char* kTapAreaName = "TutTapArea";
  static constexpr const char* kSkipName = "TutSkip";

  // The translation keys of the lines, in order.
  std::vector<std::string> CurrentText;
  int CurrentIndex = 0;
  bool isShowingText = false;

  // --- set by the template -----------------------------------------------------------------
  platform::Text* txtDisplayText = nullptr;  // carries a VertexRevealAnimation
  platform::Image* imgChar = nullptr;
  // One portrait per line, by line number.
  std::vector<IconSprite> imgChars;

  // Run once when the conversation ends; may be empty.
  std::function<void()> callBack;

  void SetUpData(std::vector<std::string> texts, std::function<void()> callBack);
  void StartDisplayText();
  void OnFinishTextAnimation();
  // Bound to the tap area.
  void OnSkipText();
  void StopDisplayText();
  // Bound to the skip button.
  void OnBtnSkipClick();

  bool ended() const { return ended_; }

 private:
  VertexRevealAnimation* Reveal() const;
  std::string LineText() const;
  void End();

  platform::Signal<>::Id revealListener_ = 0;
  bool listening_ = false;
  bool ended_ = false;
};

}  // namespace lumidell::events
