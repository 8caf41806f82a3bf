#pragma once
// Effects that put their own object back in the pool (or hide it): after a delay of game time,
// after an animation state, or once a particle run has died out. Each acts anew on every
// activation, so a copy taken from the pool again goes back again by itself.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell::platform {
class Animator;
class ParticleSystem;
}  // namespace lumidell::platform

namespace lumidell::hollern::tools {

// Each activation: `delay` seconds of game time, then the despawn.
class AutoDeActiveAfterDelay final : public platform::Component {
 public:
  explicit AutoDeActiveAfterDelay(double seconds = 0.0) : delay(seconds) {}
  double delay;

 protected:
  void OnEnable() override;

 private:
  platform::Routine DespawnLater();
};

// Each activation, when PlayOnAwake: plays `animationName`, waits `delay` seconds of game time,
// then despawns. A `delay` of 0 is replaced, once, by the length of the state the animator
// reports as current right after the play.
class AutoDespawnAfterFinishAnimation final : public platform::Component {
 public:
  double delay = 0.0;
  std::string animationName;
  bool PlayOnAwake = true;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  platform::Routine PlayThenDespawn();

  // The first animator on the object or below it, inactive ones included.
  platform::WeakRef<platform::Animator> animator_;
};

// Every frame: once the particle system of its object (looked up when it starts) is no longer
// alive, sub-emitters included, despawns its object, or its parent's with isGotParrent.
class AutoDespawnParticle final : public platform::Component {
 public:
  bool isGotParrent = false;

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::WeakRef<platform::ParticleSystem> ps_;
};

// As AutoDespawnParticle, but deactivates instead of despawning.
class AutoDeactiveParticle final : public platform::Component {
 public:
  bool isGotParrent = false;

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::WeakRef<platform::ParticleSystem> ps_;
};

}  // namespace lumidell::hollern::tools
