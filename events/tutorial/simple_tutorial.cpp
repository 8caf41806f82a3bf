#include "events/tutorial/simple_tutorial.h"

#include <cmath>
#include <utility>

#include "platform/anim/skeleton_animation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/canvas_viewport.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/text.h"

namespace lumidell::events {

using platform::GameObject;
using platform::Routine;
using platform::Vec3;
using platform::WaitForSeconds;

void SimpleTutorial::Awake() {
  CoverScreen();
  ShowMasks(false);
}

void SimpleTutorial::CoverScreen() {
  // A copy made without a parent covers the reference canvas itself; under a parent it
  // stretches over the parent (the template's anchors).
  GameObject& root = gameObject();
  if (root.parent()) return;
  root.SetAnchorMin({0.5, 0.5});
  root.SetAnchorMax({0.5, 0.5});
  root.SetPivot({0.0, 0.0});
  root.SetSizeDelta(platform::kReferenceCanvasSize);
  root.SetLocalPosition({0.0, 0.0, 0.0});
}

void SimpleTutorial::Bind(const std::string& text) {
  CoverScreen();
  if (!text.empty() && textMesh) textMesh->SetText(text);
  if (speechBox && textMesh) speechBox->SetActive(!textMesh->text().empty());
  PlaceSpeech();
}

void SimpleTutorial::PlaceSpeech() {
  if (!speechBox) return;
  bool high = speechHighWithoutTarget;
  if (target_) high = target_->y < platform::kReferenceCanvasSize.y / 2.0;
  const Vec3 at = speechBox->position();
  speechBox->SetPosition({at.x, high ? speechHighY : speechLowY, at.z});
}

void SimpleTutorial::SetUpData(const std::string& text) {
  Bind(text);
  callback = nullptr;
}

void SimpleTutorial::SetUpData(const std::string& text, std::function<void()> action) {
  Bind(text);
  callback = std::move(action);
}

void SimpleTutorial::SetUpData(const std::string& text, Vec3 maskPos, std::function<void()> action) {
  Bind(text);
  callback = std::move(action);
  SetUpMaskPos(maskPos, kMaskDelay);
}

void SimpleTutorial::DelayDisplay(const std::string& text) {
  Bind(text);
  if (maskRoutine_) StopCoroutine(maskRoutine_);
  ShowMasks(false);
  if (!handSet_) target_.reset();
  PlaceSpeech();
}

void SimpleTutorial::SetUpMaskPos(Vec3 maskPos, double delay) {
  if (maskRoutine_) StopCoroutine(maskRoutine_);
  ShowMasks(false);
  target_ = maskPos;
  PlaceSpeech();
  if (!gameObject().activeInHierarchy()) {
    // Nothing runs on an inactive copy: the masks wait at the target, hidden.
    maskPos_ = maskPos;
    if (mask1) mask1->SetPosition(maskPos);
    if (mask2) mask2->SetPosition(maskPos);
    return;
  }
  maskRoutine_ = StartCoroutine(PlaceMasksAfter(maskPos, delay));
}

Routine SimpleTutorial::PlaceMasksAfter(Vec3 maskPos, double delay) {
  co_await WaitForSeconds{delay};
  maskPos_ = maskPos;
  if (mask1) mask1->SetPosition(maskPos);
  if (mask2) {
    mask2->SetPosition(maskPos);
    // The tapping hand stands below the highlight on the side towards the middle of the screen,
    // or above it (pointing down) near the bottom.
    if (GameObject* hand = mask2->Find("TapHand")) {
      const bool low = maskPos.y < 360.0;
      const bool right = maskPos.x > platform::kReferenceCanvasSize.x / 2.0;
      const platform::Vec2 at = hand->anchoredPosition();
      hand->SetAnchoredPosition({right ? -std::abs(at.x) : std::abs(at.x), low ? std::abs(at.y) : -std::abs(at.y)});
      hand->SetLocalRotation(low ? 180.0 : 0.0);
    }
  }
  ShowMasks(true);
}

bool SimpleTutorial::masksShown() const { return mask1 && mask1->activeSelf(); }

void SimpleTutorial::ShowMasks(bool shown) {
  if (mask1) mask1->SetActive(shown);
  if (mask2) mask2->SetActive(shown);
  // The plain dim stands in for the hole's dim while there is no hole.
  if (dim) dim->SetActive(!shown);
  PlaceTapArea();
}

void SimpleTutorial::PlaceTapArea() {
  if (!tapArea) return;
  GameObject& root = gameObject();
  if (drill && speechBox) {
    // A drill ends by its merge; its text box is the way out, and nothing covers the slots.
    (void)tapArea->SetParent(speechBox, false);
    tapArea->SetAnchorMin({0.0, 0.0});
    tapArea->SetAnchorMax({1.0, 1.0});
    tapArea->SetSizeDelta({0.0, 0.0});
    tapArea->SetAnchoredPosition({0.0, 0.0});
    return;
  }
  if (masksShown() && mask1) {
    // The whole window, so no tap reaches the target under it past the step's action; a tap
    // beside the highlight does nothing.
    (void)tapArea->SetParent(mask1, false);
    tapArea->SetAnchorMin({0.5, 0.5});
    tapArea->SetAnchorMax({0.5, 0.5});
    const GameObject* hole = mask1->Find("Hole");
    tapArea->SetSizeDelta(hole ? hole->sizeDelta() : platform::Vec2{200.0, 200.0});
    tapArea->SetAnchoredPosition({0.0, 0.0});
    tapArea->SetLocalPosition({0.0, 0.0, 0.0});
    return;
  }
  // No highlight: the whole screen, beneath the hand and the text.
  (void)tapArea->SetParent(&root, false);
  tapArea->SetSiblingIndex(dim ? dim->GetSiblingIndex() + 1 : 0);
  tapArea->SetAnchorMin({0.0, 0.0});
  tapArea->SetAnchorMax({1.0, 1.0});
  tapArea->SetSizeDelta({0.0, 0.0});
  tapArea->SetAnchoredPosition({0.0, 0.0});
}

void SimpleTutorial::SetUpHandDrag(Vec3 start, Vec3 end) {
  StartPos = start;
  endPos = end;
  handSet_ = true;
  target_ = (start + end) * 0.5;
  PlaceSpeech();
  if (handRoutine_) StopCoroutine(handRoutine_);
  if (gameObject().activeInHierarchy()) handRoutine_ = StartCoroutine(HandLoop());
}

Routine SimpleTutorial::HandLoop() {
  co_await platform::NextFrame{};
  while (true) {
    if (!ui_hand) co_return;
    GameObject& hand = ui_hand->gameObject();
    platform::TweenManager* tweens = platform::TweenManager::Of(world());
    if (tweens) tweens->Kill(hand);
    hand.SetPosition(StartPos);
    ui_hand->SetAnimation(0, "press", false);
    co_await WaitForSeconds{0.5};
    if (!ui_hand) co_return;
    ui_hand->SetAnimation(0, "idle", true);
    if (tweens) {
      tweens->DOMove(hand, endPos, 0.5);
    } else {
      hand.SetPosition(endPos);
    }
    co_await WaitForSeconds{0.6};
    if (!ui_hand) co_return;
    ui_hand->SetAnimation(0, "throw", false);
    co_await WaitForSeconds{1.0};
  }
}

std::optional<std::pair<Vec3, Vec3>> SimpleTutorial::handPath() const {
  if (!handSet_) return std::nullopt;
  return std::make_pair(StartPos, endPos);
}

std::optional<Vec3> SimpleTutorial::tapPoint() const {
  if (!tapArea || !tapArea->activeInHierarchy() || closed_) return std::nullopt;
  const platform::Rect r = tapArea->WorldRect();
  const platform::Vec2 c = r.centre();
  return Vec3{c.x, c.y, 0.0};
}

void SimpleTutorial::OnClick() {
  if (closed_) return;
  closed_ = true;
  // The action may end the scene or make the next overlay; this one goes either way.
  if (auto action = callback) action();
  onClosing.Emit();
  world().Destroy(gameObject());
}

}  // namespace lumidell::events
