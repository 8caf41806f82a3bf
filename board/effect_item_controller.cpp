/*
 * Drives the visual overlays of one item: pooled effects, markers, the clock, scale animations and
 * an animated icon. Bind has to supply the catalogue and the pool before effects or icons can
 * spawn. An ITEM_EFFECT value is the index both into the catalogue's templates and into this
 * object's spawned effects. While an animated clock runs, ignoreChangeClock makes effect and clock
 * switches do nothing, until the sequence's closing callback or OnDisable clears it.
 */
#include "board/effect_item_controller.h"

#include <algorithm>

#include "core/app/resource_helper.h"
#include "core/time/tool_helper_transform.h"
#include "core/tools/smart_pool.h"
#include "platform/anim/animator.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace lumidell {

using platform::GameObject;
using platform::Vec3;

void EffectItemController::Bind(ResourceHelper& resources, hollern::tools::SmartPool& pool) {
  resources_ = resources;
  pool_ = pool;
}

platform::TweenManager* EffectItemController::Tweens() const { return platform::TweenManager::Of(world()); }

void EffectItemController::SetActiveItemEff(ITEM_EFFECT itemEffect, bool active) {
  if (ignoreChangeClock) return;
  const auto index = static_cast<std::size_t>(itemEffect);
  // A negative value becomes a huge index in the cast, so this one test refuses values on both
  // sides of the range.
  if (index >= ItemsEffect.size()) return;
  auto& entry = ItemsEffect[index];
  if (active) {
    // An effect is spawned under this item the first time it is switched on; switching it on again
    // reuses the same object.
    if (!entry) {
      ResourceHelper* resources = resources_.get();
      hollern::tools::SmartPool* pool = pool_.get();
      if (!resources || !pool || index >= resources->ItemsEffect.size() || !resources->ItemsEffect[index]) return;
      entry = pool->Spawn(resources->ItemsEffect[index], gameObject());
    }
    SetActive(entry, true);
    return;
  }
  if (GameObject* go = entry.get()) {
    if (hollern::tools::SmartPool* pool = pool_.get()) {
      pool->Despawn(*go);
    } else {
      go->SetActive(false);
    }
  }
  // The pool may hand the object to another item, so it is forgotten here and the next switch-on
  // spawns afresh.
  entry.reset();
}

platform::Routine EffectItemController::DelayedSwitch(ITEM_EFFECT itemEffect, bool active, float seconds) {
  co_await platform::WaitForSeconds{seconds};
  // The clock lock is tested now, after the wait, so a switch that comes due during a clock
  // animation is dropped.
  SetActiveItemEff(itemEffect, active);
}

void EffectItemController::SetDelayActiveItemEff(ITEM_EFFECT itemEffect, bool active, float Time) {
  // A disabled component starts no wait, and the request is not kept for later.
  if (!isActiveAndEnabled()) return;
  StartCoroutine(DelayedSwitch(itemEffect, active, Time));
}

void EffectItemController::SetActiveMax(bool active) { SetActive(goMax, active); }
void EffectItemController::SetActiveSelecting(bool active) { SetActive(Selecting, active); }
void EffectItemController::SetActiveCanOpenChest(bool active) { SetActive(CanOpenChest, active); }
// The marker's own active flag is the only record of this state, so it still answers true when a
// parent is hidden.
bool EffectItemController::TaskRequired() const { return goTaskComplete && goTaskComplete->activeSelf(); }
void EffectItemController::SetActiveTaskComplete(bool active) { SetActive(goTaskComplete, active); }

// During a clock animation only the three markers are hidden, because HideClock and
// SetActiveItemEff return early. The CanOpenChest marker and the animated icon are left alone in
// either case.
void EffectItemController::HideAllEffect() {
  HideClock();
  SetActive(goTaskComplete, false);
  SetActive(goMax, false);
  SetActive(Selecting, false);
  for (ITEM_EFFECT effect : {ITEM_EFFECT::effChestCanDrop, ITEM_EFFECT::effCanMerge, ITEM_EFFECT::effItemType4,
                             ITEM_EFFECT::effSpawn, ITEM_EFFECT::effCanDropSub, ITEM_EFFECT::effCanDrop,
                             ITEM_EFFECT::effUseTimeSkip, ITEM_EFFECT::goTapMe, ITEM_EFFECT::goOpenMe}) {
    SetActiveItemEff(effect, false);
  }
}

void EffectItemController::HideClock() {
  if (ignoreChangeClock) return;
  SetActive(Clock, false);
}

void EffectItemController::ShowClock(float percent, bool showEffect) {
  if (ignoreChangeClock) return;
  GameObject* clock = Clock.get();
  if (!clock) return;
  SetActive(Clock, true);
  // The mask shows what remains: 0.25 gives a fill of 0.75, and anything above 1 counts as 1 and
  // empties it.
  const double p = std::min(static_cast<double>(percent), 1.0);
  platform::Image* mask = ClockMask.get();
  platform::TweenManager* tweens = Tweens();
  if (!showEffect || !tweens) {
    if (mask) mask->SetFillAmount(1.0 - p);
    return;
  }
  // The lock covers the whole sequence, about 1.1 seconds with a mask, so that other switches
  // cannot disturb the clock on its way.
  ignoreChangeClock = true;
  platform::WeakRef<EffectItemController> self(*this);
  auto sequence = tweens->CreateSequence();
  sequence.Append(tweens->DOLocalMove(*clock, {0.0, 0.0, 0.0}, 0.2));
  sequence.Append(tweens->DOScale(*clock, Vec3{2.8, 2.8, 1.0}, 0.3));
  sequence.Append(tweens->DOScale(*clock, Vec3{1.8, 1.8, 1.0}, 0.1));
  if (mask) sequence.Append(tweens->DOFillAmount(*mask, 1.0 - p, 0.3));
  if (p >= 1.0) {
    sequence.Append(tweens->DOScale(*clock, Vec3{0.0, 0.0, 1.0}, 0.2));
    // A full clock has shrunk to nothing, so it is hidden and put back to its rest place and scale
    // for the next ShowClock.
    sequence.AppendCallback([self] {
      EffectItemController* effects = self.get();
      if (!effects) return;
      if (GameObject* c = effects->Clock.get()) {
        c->SetActive(false);
        c->SetLocalPosition(kClockRest);
        c->SetLocalScale({1.0, 1.0, 1.0});
      }
      // The lock has to go first, or the switch on the next line would be ignored.
      effects->ignoreChangeClock = false;
      effects->SetActiveItemEff(ITEM_EFFECT::effCanDrop, true);
    });
  } else {
    sequence.Append(tweens->DOLocalMove(*clock, kClockRest, 0.2));
    sequence.Join(tweens->DOScale(*clock, 1.0, 0.2));
    sequence.AppendCallback([self] {
      if (EffectItemController* effects = self.get()) effects->ignoreChangeClock = false;
    });
  }
  // The sequence is tied to the item's object, not to the clock, so stopping the item's tweens
  // reaches it as well.
  sequence.SetTarget(gameObject());
}

void EffectItemController::DOSelectAnimation(bool keepRunningTweens) {
  platform::TweenManager* tweens = Tweens();
  if (!tweens) return;
  GameObject& view = gameObject();
  // Passing keepRunningTweens spares a running clock sequence, whose closing callback clears the
  // lock.
  if (!keepRunningTweens) tweens->Kill(view);
  // The punches work from the current scale, so one left over from an interrupted tween must be
  // reset first.
  view.SetLocalScale({1.0, 1.0, 1.0});
  auto sequence = tweens->CreateSequence();
  sequence.Append(tweens->DOPunchScale(view, {-0.1, -0.1, 1.0}, 0.2, 1, 1.0));
  sequence.Append(tweens->DOPunchScale(view, {0.1, 0.1, 1.0}, 0.3, 1, 1.0));
  platform::WeakRef<GameObject> target(view);
  sequence.AppendCallback([target] {
    if (GameObject* go = target.get()) go->SetLocalScale({1.0, 1.0, 1.0});
  });
  sequence.SetTarget(view);
}

void EffectItemController::DOSpawnAnimation() {
  platform::TweenManager* tweens = Tweens();
  GameObject& view = gameObject();
  // Without a tween manager nothing would grow the item from zero, so it is shown at full size at
  // once.
  if (!tweens) {
    view.SetLocalScale({1.0, 1.0, 1.0});
    return;
  }
  view.SetLocalScale({0.0, 0.0, 1.0});
  auto sequence = tweens->CreateSequence();
  sequence.Append(tweens->DOScale(view, Vec3{1.2, 1.2, 1.0}, 0.3));
  sequence.Append(tweens->DOScale(view, Vec3{1.0, 1.0, 1.0}, 0.15));
  sequence.SetTarget(view);
}

void EffectItemController::SetEnableCanOpenChest(bool active, int UnlockStart, bool isDoneTask0_1_12) {
  // These two values hide both the marker and the hint, whatever active says.
  if (UnlockStart == 1 || UnlockStart == 2) {
    SetActiveItemEff(ITEM_EFFECT::goOpenMe, false);
    SetActiveCanOpenChest(false);
    return;
  }
  SetActiveCanOpenChest(active);
  // The hint needs more than the marker: with active and isDoneTask0_1_12 both true, the marker
  // shows and the hint stays off.
  SetActiveItemEff(ITEM_EFFECT::goOpenMe, active && !isDoneTask0_1_12);
}

void EffectItemController::Play(const char* state) {
  if (platform::Animator* a = animator.get()) a->Play(state);
}

void EffectItemController::PlayAnimationDefault() { Play("Default"); }
void EffectItemController::PlayAnimationItemBubble() { Play("ItemBubble"); }
void EffectItemController::PlayAnimationItemMergeOn() { Play("ItemMergeOn"); }
void EffectItemController::PlayAnimationItemTouchIdle() { Play("ItemTouchIdle"); }

void EffectItemController::SpawnAnimatedIcon(const std::string& ID) {
  // Any value but 0 works here: AnimatedIconPlayAnimation ignores a repeated status, so a leftover
  // 0 would keep the new icon from starting its idle loop.
  AnimatedIconStatus = 1;
  RemoveAnimatedIcon();
  ResourceHelper* resources = resources_.get();
  hollern::tools::SmartPool* pool = pool_.get();
  platform::Animator* anim = animator.get();
  if (!resources || !pool || !anim) return;
  TemplateRef prefab = resources->GetPfAnimatedItem(ID);
  if (!prefab) return;
  GameObject* icon = pool->Spawn(prefab, anim->gameObject());
  if (!icon) return;
  ToolHelper::SetDefaultTransform(*icon);
  // The icon is only for show, so its graphics, inactive ones included, must not catch touches
  // meant for the item.
  for (auto* graphic : icon->GetComponentsInChildren<platform::Graphic>(true)) graphic->SetRaycastTarget(false);
  AnimatedIcon = *icon;
  AnimatedIconPlayAnimation(0);
}

void EffectItemController::RemoveAnimatedIcon() {
  if (GameObject* icon = AnimatedIcon.get()) {
    if (hollern::tools::SmartPool* pool = pool_.get()) {
      pool->Despawn(*icon);
    } else {
      icon->SetActive(false);
    }
  }
  AnimatedIcon.reset();
}

void EffectItemController::AnimatedIconPlayAnimation(int Status) {
  // Asking for the current status again returns here, so a running loop does not jump back to its
  // start.
  if (Status == AnimatedIconStatus) return;
  // The status is recorded even when there is no icon or the number has no animation.
  AnimatedIconStatus = Status;
  GameObject* icon = AnimatedIcon.get();
  if (!icon) return;
  auto* skeleton = icon->GetComponentInChildren<platform::SkeletonAnimation>(true);
  if (!skeleton) return;
  switch (Status) {
    case 0: skeleton->SetAnimation(0, "idle", true); break;
    case 1: skeleton->SetAnimation(0, "lvl1", true); break;
    case 2: skeleton->SetAnimation(0, "lvl2", true); break;
    default: break;
  }
}

bool EffectItemController::IsEffectOn(ITEM_EFFECT effect) const {
  const auto index = static_cast<std::size_t>(effect);
  return index < ItemsEffect.size() && ItemsEffect[index] && ItemsEffect[index]->activeSelf();
}

void EffectItemController::OnDisable() {
  // An animated clock cut short (the item went back to the pool) must not leave the overlay
  // deaf to every later switch.
  if (!ignoreChangeClock) return;
  ignoreChangeClock = false;
  // The clock gets the same rest state as after a finished full run, but effCanDrop is not
  // switched on.
  if (GameObject* c = Clock.get()) {
    c->SetActive(false);
    c->SetLocalPosition(kClockRest);
    c->SetLocalScale({1.0, 1.0, 1.0});
  }
}

}  // namespace lumidell
