/*
 * Runs particle systems on game objects in a test world, sixty frames to the second, and checks
 * when a run counts as emitting, playing and alive. Adding the component starts a run unless its
 * settings say otherwise. A run emits for its duration, then stays alive until the last dots have
 * lived out their lifetime. Play, Stop, Clear and IsAlive can reach child systems too, so an
 * effect built from several objects can be handled through its parent.
 */
#include <gtest/gtest.h>

#include "platform/anim/particle_system.h"
#include "platform/engine/game_object.h"
#include "tests/platform/anim/anim_test_support.h"

namespace lumidell::platform::animtest {
namespace {

ParticleSettings Effect(double duration, double lifetime, bool loop = false) {
  ParticleSettings s;
  s.duration = duration;
  s.lifetime = lifetime;
  s.loop = loop;
  s.rate = 20.0;
  return s;
}

TEST_F(AnimTest, AParticleRunEndsOnceItsLastDotHasFaded) {
  GameObject& fx = world.CreateGameObject("fx");
  auto& ps = fx.AddComponent<ParticleSystem>(Effect(0.5, 0.2));
  EXPECT_TRUE(ps.isPlaying());  // plays on enable
  Frames(15);
  EXPECT_FALSE(ps.particles().empty());
  EXPECT_GT(ps.particles().front().position.x * ps.particles().front().position.x +
                ps.particles().front().position.y * ps.particles().front().position.y,
            0.0);  // the dots move
  Frames(15);      // 0.5 s: no more dots, the last ones still out
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
  // Twelve frames are 0.2 s, one whole lifetime after emission ended, so even a dot born at the
  // last moment has gone.
  Frames(12);
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_FALSE(ps.isPlaying());

  ps.Play();
  EXPECT_TRUE(ps.IsAlive());
  fx.SetActive(false);  // switched off: stopped and cleared
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_TRUE(ps.particles().empty());
}

TEST_F(AnimTest, ASubEmitterKeepsTheEffectAlive) {
  GameObject& fx = world.CreateGameObject("fx");
  auto& parent = fx.AddComponent<ParticleSystem>(Effect(0.5, 0.2));
  auto& child = fx.CreateChild("sparks").AddComponent<ParticleSystem>(Effect(1.0, 0.5));
  Frames(48);  // 0.8 s
  // The parent is done at 0.5 + 0.2 = 0.7 s and the child at 1.0 + 0.5 = 1.5 s. The checks at 0.8
  // s and 1.6 s fall on either side of the child's end.
  EXPECT_FALSE(parent.IsAlive(false));
  EXPECT_TRUE(parent.IsAlive(true));
  EXPECT_TRUE(child.IsAlive());
  Frames(48);  // 1.6 s
  EXPECT_FALSE(parent.IsAlive(true));

  parent.Play();  // with its children
  EXPECT_TRUE(child.isPlaying());
  Frames(6);
  parent.Stop();  // the dots out live on
  EXPECT_FALSE(child.isPlaying());
  EXPECT_TRUE(parent.IsAlive());
  // With false, Clear drops the parent's own dots and leaves the child's, so the two forms of
  // IsAlive now disagree.
  parent.Clear(false);
  EXPECT_FALSE(parent.IsAlive(false));
  EXPECT_TRUE(parent.IsAlive(true));
  parent.Clear();
  EXPECT_FALSE(parent.IsAlive(true));
}

TEST_F(AnimTest, ALoopingRunKeepsEmittingUntilStopped) {
  GameObject& fx = world.CreateGameObject("fx");
  ParticleSettings settings = Effect(0.25, 0.1, true);
  settings.maxParticles = 3;
  auto& ps = fx.AddComponent<ParticleSystem>(settings);
  Frames(600);
  EXPECT_TRUE(ps.isEmitting());
  EXPECT_LE(ps.particles().size(), 3u);
  ps.Stop();
  // Seven frames are about 0.117 s, just over the 0.1 s lifetime of the dots still out when Stop
  // was called.
  Frames(7);
  EXPECT_FALSE(ps.IsAlive());

  settings.playOnAwake = false;
  auto& idle = world.CreateGameObject("idle").AddComponent<ParticleSystem>(settings);
  Frames(5);
  EXPECT_FALSE(idle.IsAlive());
}

}  // namespace
}  // namespace lumidell::platform::animtest
