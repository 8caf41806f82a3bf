#pragma once
// A small particle effect: while it emits, a few dots fly out from the object and fade over
// their lifetime. The renderer may draw `particles()`; the game itself only starts and stops
// effects and asks whether they are still alive (to put a finished effect back in the pool).
//
// - With playOnAwake it plays each time it is enabled; disabling stops and clears it.
// - One run lasts `duration` seconds of scaled time; a looping run starts again at its end, a
//   non-looping one stops emitting and stays alive until its last dot has faded.
// - Sub-emitters are the systems on the object's active descendants: Play, Stop, Clear and
//   IsAlive reach them with `withChildren`.
// - Directions follow a fixed spiral, so runs are the same every time (no randomness).

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/geometry.h"

namespace lumidell::platform {

struct ParticleSettings {
  double duration = 1.0;
  bool loop = false;
  bool playOnAwake = true;
  double lifetime = 0.5;  // seconds each dot lives
  double rate = 10.0;     // dots a second while emitting
  double speed = 60.0;    // units a second
  int maxParticles = 16;
};

struct Particle {
  Vec3 position;  // in the object's local space
  Vec3 velocity;
  double age = 0.0;
  double lifetime = 0.0;
  // 1 when born, 0 when gone.
  double alpha() const { return lifetime > 0.0 ? 1.0 - age / lifetime : 0.0; }
};

class ParticleSystem final : public Component {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSettings settings);

  const ParticleSettings& settings() const { return settings_; }
  // Bad values are replaced by the nearest sound ones (logged).
  void SetSettings(ParticleSettings settings);

  // Starts a run from its beginning (a playing system starts over); the dots already out stay.
  void Play(bool withChildren = true);
  // Stops emitting; the dots already out live on.
  void Stop(bool withChildren = true);
  // Removes every dot; a playing system goes on emitting.
  void Clear(bool withChildren = true);

  // From Play until Stop, or until a non-looping run has ended and its dots are gone.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Emitting or with dots out, here or (withChildren) in a sub-emitter.
  bool IsAlive(bool withChildren = true) const;
  // Seconds into the current run.
  double time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::vector<ParticleSystem*> Systems(bool withChildren);
  void Emit(int count);

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  double time_ = 0.0;
  double owed_ = 0.0;  // dots due but not yet emitted
  int emitted_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace lumidell::platform
