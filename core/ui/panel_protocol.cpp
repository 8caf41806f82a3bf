/*
 * Plays a panel's opening and closing animator states and schedules the end of a close through the
 * panel's World, so ClosePanel returns while the object still exists. A missing animator skips
 * only the animation.
 */
#include "core/ui/panel_protocol.h"

#include "platform/anim/animator.h"
#include "platform/engine/weak_ref.h"
#include "platform/engine/world.h"

namespace lumidell::ui {

using platform::GameObject;
using platform::WeakRef;

void PlayAppear(GameObject& panel) {
  if (auto* animator = panel.GetComponent<platform::Animator>()) animator->Play(kAppearState);
}

void ClosePanel(GameObject& panel, const PanelCloseRule& rule, std::function<void()> followUp, GameObject* target) {
  if (auto* animator = panel.GetComponent<platform::Animator>()) animator->Play(kDisappearState);
  GameObject& closing = target ? *target : panel;
  platform::World& world = panel.world();
  if (rule.then == PanelCloseAction::Destroy) {
    world.Destroy(closing, rule.wait);
    if (followUp) world.Invoke(closing, rule.wait, std::move(followUp));
    return;
  }
  // The target may be destroyed during the wait, so the delayed call checks a weak handle before
  // SetActive.
  WeakRef<GameObject> handle(closing);
  world.Invoke(panel, rule.wait, [handle, followUp = std::move(followUp)] {
    if (GameObject* go = handle.get()) go->SetActive(false);
    if (followUp) followUp();
  });
}

void AppearOnStart::Start() { PlayAppear(gameObject()); }

}  // namespace lumidell::ui
