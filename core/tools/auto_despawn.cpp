#include "core/tools/auto_despawn.h"

#include "core/tools/smart_pool.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"

namespace lumidell::hollern::tools {
namespace {

using platform::GameObject;

// The object a particle watcher acts on: its own, or its parent's when asked and there is one.
GameObject& ParticleTarget(GameObject& own, bool parent) { return parent && own.parent() ? *own.parent() : own; }

// Over once the system (when there is one) neither emits nor has dots out, sub-emitters included.
bool RunEnded(const platform::WeakRef<platform::ParticleSystem>& ps) {
  const platform::ParticleSystem* system = ps.get();
  return system && !system->IsAlive(true);
}

}  // namespace

void AutoDeActiveAfterDelay::OnEnable() { StartCoroutine(DespawnLater()); }

platform::Routine AutoDeActiveAfterDelay::DespawnLater() {
  co_await platform::WaitForSeconds{delay};
  DespawnThroughPool(gameObject());
}

void AutoDespawnAfterFinishAnimation::Awake() {
  animator_ = gameObject().GetComponentInChildren<platform::Animator>(true);
}

void AutoDespawnAfterFinishAnimation::OnEnable() {
  if (PlayOnAwake) StartCoroutine(PlayThenDespawn());
}

platform::Routine AutoDespawnAfterFinishAnimation::PlayThenDespawn() {
  // An animator below this object wakes after this component within one activation, and ignores
  // a play before it is awake: it gets the play at the end of the frame instead.
  if (platform::Animator* early = animator_.get(); early && !early->isActiveAndEnabled()) {
    co_await platform::EndOfFrame{};
  }
  if (platform::Animator* animator = animator_.get()) {
    animator->Play(animationName);
    if (delay == 0.0) delay = animator->currentStateLength();
  } else {
    platform::Log::Warning("AutoDespawnAfterFinishAnimation: " + gameObject().name() + " has no animator to play " +
                           animationName);
  }
  co_await platform::WaitForSeconds{delay};
  DespawnThroughPool(gameObject());
}

void AutoDespawnParticle::Start() { ps_ = gameObject().GetComponent<platform::ParticleSystem>(); }

void AutoDespawnParticle::Update() {
  if (RunEnded(ps_)) DespawnThroughPool(ParticleTarget(gameObject(), isGotParrent));
}

void AutoDeactiveParticle::Start() { ps_ = gameObject().GetComponent<platform::ParticleSystem>(); }

void AutoDeactiveParticle::Update() {
  if (RunEnded(ps_)) ParticleTarget(gameObject(), isGotParrent).SetActive(false);
}

}  // namespace lumidell::hollern::tools
