#include "core/time/tool_helper_transform.h"

#include "platform/engine/game_object.h"
#include "platform/engine/weak_ref.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"

namespace lumidell::ToolHelper {

void SetDefaultTransform(platform::GameObject& transform) {
  transform.SetActive(true);
  transform.SetLocalPosition({0, 0, 0});
  transform.SetLocalScale({1, 1, 1});
}

}  // namespace lumidell::ToolHelper

namespace lumidell::ToolHelper {

void SetRectTransform(platform::GameObject& transform, const platform::GameObject& target) {
  // The rect's edges relative to its anchors are what is copied, so the anchored position and
  // size go last; the local position before them only carries the depth over.
  transform.SetLocalPosition(target.localPosition());
  transform.SetLocalScale(target.localScale());
  transform.SetAnchorMax(target.anchorMax());
  transform.SetAnchorMin(target.anchorMin());
  transform.SetPivot(target.pivot());
  transform.SetAnchoredPosition(target.anchoredPosition());
  transform.SetSizeDelta(target.sizeDelta());
}

void DelaySetActive(platform::GameObject& gameObject, bool active, float timer) {
  platform::WeakRef<platform::GameObject> object(gameObject);
  auto apply = [object, active] {
    if (platform::GameObject* go = object.get()) go->SetActive(active);
  };
  if (platform::TweenManager* tweens = platform::TweenManager::Of(gameObject.world())) {
    tweens->DelayedCall(timer, apply, true).SetTarget(gameObject);
  } else {
    // A world without tweens (a bare test world) still honours the call.
    gameObject.world().Invoke(gameObject, timer, apply, true);
  }
}

}  // namespace lumidell::ToolHelper
