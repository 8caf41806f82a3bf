#pragma once
// The overlay of a board item's view: the nine overlay effects, the badges and marks, the
// recharge clock, the view's animation states, the animated icon and the pop animations. It
// decides nothing about the game; the item, the slots and the information bars tell it what to
// show.
//
// The effect objects and the animated icon are copies from the object pool, kept as children of
// the overlay while they show and given back when switched off.

#include <array>
#include <string>

#include "board/item_effect.h"
#include "core/tools/template.h"
#include "platform/engine/component.h"
#include "platform/engine/geometry.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class Animator;
class GameObject;
class Image;
class TweenManager;
}  // namespace platform

namespace hollern::tools {
class SmartPool;
}

class ResourceHelper;

class EffectItemController final : public platform::Component {
 public:
  static constexpr platform::Vec3 kClockRest{50.0, 50.0, 0.0};

  // By ITEM_EFFECT value: the effect's object while it is on.
  std::array<platform::WeakRef<platform::GameObject>, kItemEffectCount> ItemsEffect;
  platform::WeakRef<platform::GameObject> goMax;
  platform::WeakRef<platform::GameObject> Selecting;
  platform::WeakRef<platform::GameObject> Clock;
  platform::WeakRef<platform::GameObject> CanOpenChest;
  platform::WeakRef<platform::Image> ClockMask;
  platform::WeakRef<platform::GameObject> goTaskComplete;
  platform::WeakRef<platform::Animator> animator;
  platform::WeakRef<platform::GameObject> AnimatedIcon;
  int AnimatedIconStatus = 0;
  bool ignoreChangeClock = false;

  // Where the effect templates come from and go back to; set by the item it belongs to.
  void Bind(ResourceHelper& resources, hollern::tools::SmartPool& pool);

  void SetActiveItemEff(ITEM_EFFECT itemEffect, bool active);
  void SetDelayActiveItemEff(ITEM_EFFECT itemEffect, bool active, float Time);
  void SetActiveMax(bool active);
  void SetActiveSelecting(bool active);
  void SetActiveCanOpenChest(bool active);
  void HideAllEffect();
  void ShowClock(float percent, bool showEffect);
  void HideClock();
  bool TaskRequired() const;
  void SetActiveTaskComplete(bool active);
  void DOSelectAnimation(bool keepRunningTweens);
  void DOSpawnAnimation();
  // `isDoneTask0_1_12`: the catalogue's flag of that main task.
  void SetEnableCanOpenChest(bool active, int UnlockStart, bool isDoneTask0_1_12);
  void PlayAnimationDefault();
  void PlayAnimationItemBubble();
  void PlayAnimationItemMergeOn();
  void PlayAnimationItemTouchIdle();
  void SpawnAnimatedIcon(const std::string& ID);
  void RemoveAnimatedIcon();
  void AnimatedIconPlayAnimation(int Status);

  bool IsEffectOn(ITEM_EFFECT effect) const;

 protected:
  void OnDisable() override;

 private:
  platform::Routine DelayedSwitch(ITEM_EFFECT itemEffect, bool active, float seconds);
  platform::TweenManager* Tweens() const;
  void Play(const char* state);

  platform::WeakRef<ResourceHelper> resources_;
  platform::WeakRef<hollern::tools::SmartPool> pool_;
};

}  // namespace lumidell
