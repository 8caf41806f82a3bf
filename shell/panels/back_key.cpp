/*
 * Turns Escape into a press of whatever button would dismiss the current view. Press runs down a
 * fixed order: a full-screen ad blocks the key, then the topmost covering element decides, then
 * the button back to the rooms, then the quit question. Buttons are fired through their onClick
 * signal, so the handlers of a tap run. The quit question is built hidden, and Press shows it when
 * nothing earlier applied.
 */
#include "shell/panels/back_key.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/run_control.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"
#include "shell/panels/panel_protocol.h"
#include "shell/uikit/theme.h"

namespace lumidell::shell {

using platform::GameObject;

namespace {

// True when the rectangle reaches all four canvas edges. On 1080 x 1920, a shade of that size at
// (0, 0) passes and an 820 x 560 card does not.
bool Covers(const platform::Rect& r, platform::Vec2 canvas) {
  return r.x <= 0.0 && r.y <= 0.0 && r.x + r.width >= canvas.x && r.y + r.height >= canvas.y;
}

// Accepts null, so the result of a failed lookup can be passed straight in. A hidden or disabled
// button counts as absent.
platform::Button* ActiveButton(GameObject* go) {
  if (!go || !go->activeInHierarchy()) return nullptr;
  auto* button = go->GetComponent<platform::Button>();
  return button && button->IsInteractable() ? button : nullptr;
}

}  // namespace

void BackKey::Update() {
  const platform::Input* input = world().services().Get<platform::Input>();
  if (input && input->GetKeyDown(platform::Key::Escape)) (void)Press();
}

bool BackKey::Press() {
  for (const std::string& ad : fullScreenAds) {
    if (world().FindActiveObject(ad)) return false;
  }
  const platform::Input* input = world().services().Get<platform::Input>();
  const platform::Vec2 canvas = input ? input->viewport().referenceSize() : platform::Vec2{1080.0, 1920.0};
  // The topmost thing that takes every tap says what is open: a panel (its shade, with the card
  // under it), the input blocker, or nothing but the scene.
  const std::vector<platform::UiElement> elements = platform::CollectUiElements(world());
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->blocksRaycasts || !it->graphic->raycastTarget()) continue;
    GameObject& go = it->graphic->gameObject();
    if (!Covers(go.WorldRect(), canvas)) continue;
    if (go.name() == "BlockUI") return false;
    GameObject* card = go.Find("Card");
    // A covering element with no card is the scene itself, so the search ends here and the steps
    // after the loop decide.
    if (!card) break;
    if (platform::Button* close = ActiveButton(card->Find("Close"))) {
      close->onClick.Emit();
      return true;
    }
    return false;  // a panel that is closed only by its own buttons
  }
  if (platform::Button* back = ActiveButton(world().FindActiveObject(backToRooms))) {
    back->onClick.Emit();
    return true;
  }
  // A question that is already showing is not shown again, so its appear animation does not
  // restart.
  if (GameObject* question = quitQuestion.get(); question && !question->activeSelf()) {
    question->SetActive(true);
    PlayAppear(*question);
    return true;
  }
  return false;
}

GameObject& BuildQuitQuestion(GameObject& canvas) {
  theme::PanelFrame frame = theme::BuildPanelFrame(canvas, "QuitQuestion",
                                                   {.title = "Quit?", .cardSize = {820.0, 560.0}, .sortingOrder = 70});
  GameObject& text = theme::Place(*frame.content, "Text", {0.0, 70.0}, {700.0, 160.0});
  theme::AddText(text, "Your home is saved.\nQuit the game now?", theme::TextStyle::Body);
  platform::Button& quit =
      theme::MakeButton(*frame.content, "btnQuitGame", {0.0, -130.0}, {420.0, theme::metrics::kButtonHeight}, "Quit");
  GameObject* root = frame.root;
  quit.onClick.Add([root] {
    if (auto* run = root->world().services().Get<platform::IRunControl>()) {
      platform::Log::Info("The player quits from the home screen");
      run->StopRun(0);
    }
  });
  frame.close->onClick.Add([root] { ClosePanel(*root, panel_close::kInformation); });
  theme::AddPanelAnimator(*frame.root);
  frame.root->SetActive(false);
  return *frame.root;
}

}  // namespace lumidell::shell
