/*
 * Emits particles at a steady rate, moves them in straight lines and removes them when their
 * lifetime is over. Play starts the emission clock; Update ages the existing particles first and
 * then adds the ones due, so new ones start at age 0. Emission and particles end separately: after
 * Stop or the end of the duration, particles already out live on until they expire.
 */
#include "platform/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/frame_time.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell::platform {

namespace {

constexpr double kEps = FrameTime::kEpsilon;
constexpr double kGoldenAngle = 2.39996322972865332;  // radians: even spread, no pattern
constexpr int kMostParticles = 1000;

// Sets changed but never clears it, so one flag can collect the result of several calls.
double Sound(double value, double fallback, bool& changed) {
  if (std::isfinite(value) && value >= 0.0) return value;
  changed = true;
  return fallback;
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings) { SetSettings(settings); }

void ParticleSystem::SetSettings(ParticleSettings settings) {
  bool changed = false;
  const ParticleSettings defaults;
  settings.duration = Sound(settings.duration, defaults.duration, changed);
  settings.lifetime = Sound(settings.lifetime, defaults.lifetime, changed);
  settings.rate = Sound(settings.rate, defaults.rate, changed);
  // Only a non-finite speed is replaced; a negative one is kept and reverses the direction.
  if (!std::isfinite(settings.speed)) {
    settings.speed = defaults.speed;
    changed = true;
  }
  if (settings.maxParticles < 0 || settings.maxParticles > kMostParticles) {
    settings.maxParticles = std::clamp(settings.maxParticles, 0, kMostParticles);
    changed = true;
  }
  if (changed) Log::Warning("ParticleSystem: settings out of range were replaced by sound values");
  settings_ = settings;
}

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) {
  std::vector<ParticleSystem*> systems{this};
  if (!withChildren) return systems;
  for (ParticleSystem* found : gameObject().GetComponentsInChildren<ParticleSystem>()) {
    // This system is already first in the list; a second entry would handle it twice.
    if (found != this) systems.push_back(found);
  }
  return systems;
}

// Restarts the clock and drops the fraction owed, but keeps the particles already out.
void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Systems(withChildren)) {
    // As in an engine, a system that is not running in the scene does not start.
    if (!system->isActiveAndEnabled()) continue;
    system->playing_ = true;
    system->emitting_ = true;
    system->time_ = 0.0;
    system->owed_ = 0.0;
  }
}

void ParticleSystem::Stop(bool withChildren) {
  for (ParticleSystem* system : Systems(withChildren)) {
    system->playing_ = false;
    system->emitting_ = false;
  }
}

// Emission goes on if it was running; only Stop ends it.
void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* system : Systems(withChildren)) {
    system->particles_.clear();
    system->owed_ = 0.0;
  }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (emitting_ || !particles_.empty()) return true;
  if (!withChildren) return false;
  for (const ParticleSystem* found : gameObject().GetComponentsInChildren<ParticleSystem>()) {
    if (found != this && (found->emitting_ || !found->particles_.empty())) return true;
  }
  return false;
}

void ParticleSystem::OnEnable() {
  if (settings_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  playing_ = false;
  emitting_ = false;
  particles_.clear();
  owed_ = 0.0;
}

void ParticleSystem::Emit(int count) {
  // Particles beyond the maximum are dropped, not postponed, since Update has already taken them
  // off owed_.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings_.maxParticles; ++i) {
    const double angle = kGoldenAngle * emitted_++;
    const Vec3 direction{std::cos(angle), std::sin(angle), 0.0};
    particles_.push_back(Particle{{}, direction * settings_.speed, 0.0, settings_.lifetime});
  }
}

void ParticleSystem::Update() {
  const double dt = world().time().deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime - kEps; });

  if (emitting_) {
    double emitFor = dt;
    time_ += dt;
    if (time_ >= settings_.duration - kEps) {
      // A duration of 0 would break fmod, so it ends at once even when looping, and emits nothing.
      if (settings_.loop && settings_.duration > 0.0) {
        time_ = std::fmod(time_, settings_.duration);
      } else {
        // Only the part of the step inside the duration counts: with duration 1.0, time 0.9 and a
        // step of 0.25, emission runs for 0.1.
        emitFor = std::max(0.0, dt - (time_ - settings_.duration));
        time_ = settings_.duration;
        emitting_ = false;
      }
    }
    // At rate 10 a step of 0.25 owes 2.5: two particles now, 0.5 carried over.
    owed_ += settings_.rate * emitFor;
    // Whole dots only; the rest is carried to the next frame.
    const double due = std::floor(owed_ + kEps);
    // The tolerance can round 2.9999999 up to 3, which would leave a tiny negative debt.
    owed_ = std::max(0.0, owed_ - due);
    // Limited while still a double, because converting a value too large for int is undefined.
    Emit(static_cast<int>(std::min(due, static_cast<double>(kMostParticles))));
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace lumidell::platform
