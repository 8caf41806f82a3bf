/*
 * Steps through a list of translation keys, showing each as text with a reveal and a portrait,
 * then runs a callback and destroys its own object. SetUpData starts the first line, and
 * OnSkipText completes a running reveal or moves on. isShowingText decides which of the two a tap
 * does, listening_ tells whether the completion listener is attached, and ended_ shuts out late
 * taps.
 */
#include "events/tutorial/conversation_story_controller.h"

#include <utility>

#include "core/ports/translations.h"
#include "core/ui/text_animations.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/canvas_viewport.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell::events {

using platform::GameObject;

VertexRevealAnimation* ConversationStoryController::Reveal() const {
  return txtDisplayText ? txtDisplayText->gameObject().GetComponent<VertexRevealAnimation>() : nullptr;
}

std::string ConversationStoryController::LineText() const {
  // An index outside the list gives an empty text, which also covers an empty list.
  if (CurrentIndex < 0 || static_cast<std::size_t>(CurrentIndex) >= CurrentText.size()) return {};
  return GameText(world(), CurrentText[static_cast<std::size_t>(CurrentIndex)]);
}

void ConversationStoryController::SetUpData(std::vector<std::string> texts, std::function<void()> onEnd) {
  GameObject& root = gameObject();
  // Without a parent to lay it out, the root takes the reference canvas size itself.
  if (!root.parent()) {
    root.SetPivot({0.0, 0.0});
    root.SetSizeDelta(platform::kReferenceCanvasSize);
    root.SetLocalPosition({0.0, 0.0, 0.0});
  }
  callBack = std::move(onEnd);
  CurrentText = std::move(texts);
  CurrentIndex = 0;
  if (CurrentText.size() > imgChars.size()) {
    platform::Log::Warning("ConversationStory: " + std::to_string(CurrentText.size()) + " lines but " +
                           std::to_string(imgChars.size()) + " portraits; the lines past them show none");
  }
  StartDisplayText();
}

void ConversationStoryController::StartDisplayText() {
  if (ended_) return;
  isShowingText = true;
  if (txtDisplayText) txtDisplayText->SetText(LineText());
  VertexRevealAnimation* reveal = Reveal();
  if (reveal) {
    // A skipped reveal can leave the listener attached, so it is added only when none is there. It
    // goes in before the start, so an immediate completion is not missed.
    if (!listening_) {
      revealListener_ = reveal->OnCompleteAnimationFadeIn.Add(*this, [this] { OnFinishTextAnimation(); });
      listening_ = true;
    }
    reveal->StartAnimateVertexFadeInColors();
  } else {
    // Nothing to wait for: the line is there at once.
    OnFinishTextAnimation();
  }
  if (imgChar) {
    // A line without a portrait of its own shows none rather than another line's.
    if (CurrentIndex >= 0 && static_cast<std::size_t>(CurrentIndex) < imgChars.size()) {
      imgChars[static_cast<std::size_t>(CurrentIndex)].ShowIn(*imgChar);
      imgChar->SetNativeSize();
      imgChar->gameObject().SetActive(true);
    } else {
      imgChar->SetSprite(std::nullopt);
      imgChar->gameObject().SetActive(false);
    }
  }
}

void ConversationStoryController::OnFinishTextAnimation() {
  isShowingText = false;
  // Also called directly when there is no reveal, with no listener to remove.
  if (listening_) {
    if (VertexRevealAnimation* reveal = Reveal()) reveal->OnCompleteAnimationFadeIn.Remove(revealListener_);
    listening_ = false;
  }
}

void ConversationStoryController::StopDisplayText() {
  if (txtDisplayText) txtDisplayText->SetText(LineText());
  if (VertexRevealAnimation* reveal = Reveal()) reveal->StopAnimateVertexFadeInColors();
}

void ConversationStoryController::OnSkipText() {
  if (ended_) return;
  if (isShowingText) {
    StopDisplayText();
    // Cleared here so the next tap moves on, whether or not stopping the reveal signals
    // completion.
    isShowingText = false;
    if (txtDisplayText) txtDisplayText->SetText(LineText());
    return;
  }
  // The cast to int matters for an empty list: 0 < -1 is false and the conversation ends, where an
  // unsigned size would wrap round. With two lines, index 0 moves on and index 1 ends.
  if (CurrentIndex < static_cast<int>(CurrentText.size()) - 1) {
    ++CurrentIndex;
    if (txtDisplayText) txtDisplayText->SetText("");
    StartDisplayText();
    return;
  }
  End();
}

void ConversationStoryController::OnBtnSkipClick() { End(); }

void ConversationStoryController::End() {
  // The last line's tap and the skip button may both arrive before the object goes.
  if (ended_) return;
  ended_ = true;
  if (VertexRevealAnimation* reveal = Reveal()) {
    if (listening_) reveal->OnCompleteAnimationFadeIn.Remove(revealListener_);
    listening_ = false;
    reveal->StopAllCoroutines();
  }
  // Runs a copy, so the callback may replace or clear callBack while it runs.
  if (auto action = callBack) action();
  world().Destroy(gameObject());
}

}  // namespace lumidell::events
