/*
 * Moves scroll content in two separate ways. The snap controller needs ReDstance first, to fill
 * the page list and stops; MoveToObject then picks an index and raises ForceToMove, and Update
 * eases the panel until it is near the stop or a drag clears the flag. The button controller keeps
 * no state of its own and hands each slide to the tween manager.
 */
#include "shell/uikit/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/scroll_rect.h"

namespace lumidell::shell {

using platform::GameObject;

void ScrollSnapController::ReDstance() {
  gOs.clear();
  if (GameObject* pages = content.get()) {
    for (int i = 0; i < pages->childCount(); ++i) gOs.emplace_back(pages->GetChild(i));
  }
  distance.assign(gOs.size(), 0.0f);
  // The first page's stop stays 0. With it at x 0, a page at 1000 gets 750, and Update moves the
  // panel to -750.
  goDistance.assign(gOs.size(), 0);
  if (gOs.empty() || !gOs[0]) return;
  const double first = gOs[0]->anchoredPosition().x;
  for (std::size_t i = 1; i < gOs.size(); ++i) {
    if (GameObject* page = gOs[i].get())
      goDistance[i] = static_cast<int>(std::abs(page->anchoredPosition().x - first - kPageOffset));
  }
}

void ScrollSnapController::MoveToObject(const std::string& objName) {
  for (std::size_t i = 0; i < gOs.size(); ++i) {
    if (gOs[i] && gOs[i]->name() == objName) {
      minGoNum = static_cast<int>(i);
      break;
    }
  }
  ForceToMove = true;
}

void ScrollSnapController::StarDrag() {
  // Without this, Update would pull the panel against the finger. EndDrag does not resume the
  // move; that takes another MoveToObject.
  ForceToMove = false;
  dragging = true;
}

void ScrollSnapController::EndDrag() { dragging = false; }

void ScrollSnapController::Update() {
  GameObject* reference = center.get();
  for (std::size_t i = 0; i < gOs.size() && i < distance.size(); ++i) {
    if (reference && gOs[i]) distance[i] = static_cast<float>(std::abs(reference->position().x - gOs[i]->position().x));
  }
  GameObject* moving = panel.get();
  // Before the pages were read there is nowhere to go.
  if (!ForceToMove || !moving || minGoNum < 0 || minGoNum >= static_cast<int>(goDistance.size())) return;
  const double target = -goDistance[static_cast<std::size_t>(minGoNum)];
  const platform::Vec2 now = moving->anchoredPosition();
  // The share is of the way still left: 0.02 s covers 5% of it. The cap makes a frame longer than
  // 0.4 s land on the target instead of passing it.
  const double step = std::min(world().time().deltaTime() * kSnapSpeed, 1.0);
  const double x = now.x + (target - now.x) * step;
  moving->SetAnchoredPosition({x, now.y});
  // Easing only closes in on the target, so the move ends within 20 units and leaves the panel
  // there.
  if (std::abs(x - target) < kArrivedWithin) ForceToMove = false;
}

void ScrollBtnController::OnLeftScroll() { ScrollBy(-1.0); }

void ScrollBtnController::OnRightScroll() { ScrollBy(1.0); }

void ScrollBtnController::ScrollBy(double pages) {
  platform::ScrollRect* view = scrollRect.get();
  platform::TweenManager* tweens = platform::TweenManager::Of(world());
  if (!view || !tweens) return;
  const double from = view->horizontalNormalizedPosition();
  // Keyed by the moment, so presses in different frames slide side by side.
  const std::string key = "ScrollBtn" + std::to_string(world().time().unscaledTime());
  // The slide outlives this call, so it holds a weak reference and skips its steps once the view
  // is gone.
  platform::WeakRef<platform::ScrollRect> target(view);
  tweens
      ->To(key, from, from + pages, kSlideSeconds,
           [target](double p) {
             if (platform::ScrollRect* live = target.get()) live->SetHorizontalNormalizedPosition(p);
           })
      .SetEase(platform::Ease::OutQuint)
      .SetTarget(*this);
}

}  // namespace lumidell::shell
