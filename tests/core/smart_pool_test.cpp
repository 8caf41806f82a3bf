// The object pool: naming, reuse, what a despawn ends, dead entries, preloading; the singleton
// registration it is found by; and the effects that return themselves to it.

#include "core/tools/smart_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/tools/auto_despawn.h"
#include "core/tools/instantite_spaw_prefabs.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/base/log.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"

namespace lumidell::hollern::tools {
namespace {

using platform::GameObject;
using platform::Vec3;

// What one life of a pooled object left behind, to see whether it outlives the despawn.
struct Echoes {
  int routineSteps = 0;
  int delayedCalls = 0;
  int tweenEnds = 0;
};

// Starts one of each kind of timed work whenever it is enabled. As a spawn activates the object,
// each life begins its own set, and the counters show whether an earlier set is still running.
class Busy final : public platform::Component {
 public:
  explicit Busy(Echoes& echoes) : echoes_(echoes) {}

 protected:
  void OnEnable() override {
    StartCoroutine(Count());
    world().Invoke(*this, 1.0, [this] { ++echoes_.delayedCalls; });
    platform::TweenManager::Of(world())->DOScale(gameObject(), 2.0, 1.0).OnComplete([this] { ++echoes_.tweenEnds; });
  }

 private:
  // The loop has no exit of its own, so it stops only when something outside ends the routine.
  platform::Routine Count() {
    for (;;) {
      co_await platform::WaitForSeconds{0.1};
      ++echoes_.routineSteps;
    }
  }
  Echoes& echoes_;
};

class PoolTest : public ::testing::Test {
 protected:
  PoolTest() {
    pool = &world.CreateGameObject("Pool").AddComponent<SmartPool>();
    parent = &world.CreateGameObject("Board");
    // Away from the origin, so that a local position of zero and a world position of zero are
    // different places.
    parent->SetPosition({100.0, 50.0, 0.0});
  }

  // A template whose copies start away from their parent's origin, so a spawn must reset them.
  TemplateRef Item(const std::string& name = "Item") {
    return MakeTemplate(name, [](GameObject& go) {
      go.SetLocalPosition({7.0, 8.0, 0.0});
      go.SetLocalScale({3.0, 3.0, 1.0});
    });
  }

  platform::ManualClock clock;
  platform::World world{clock};
  platform::TweenManager tweens{world};
  // Frames of 0.05 s, so 1 s takes 20 of them and a wait of 0.1 s takes two.
  platform::MainLoop loop{world, clock, 0.05};
  SmartPool* pool = nullptr;
  GameObject* parent = nullptr;
};

TEST_F(PoolTest, SpawnsNamedCopiesAndTakesDespawnedOnesBack) {
  TemplateRef item = Item();
  std::vector<GameObject*> made;
  // Eleven copies take the ids 0 to 10, enough to see the padding to two digits end: "Item_09" is
  // followed by "Item_10".
  for (int i = 0; i < 11; ++i) made.push_back(pool->Spawn(item, *parent));
  EXPECT_EQ(made[0]->name(), "Item_00");
  EXPECT_EQ(made[9]->name(), "Item_09");
  EXPECT_EQ(made[10]->name(), "Item_10");

  GameObject& first = *made[0];
  EXPECT_TRUE(first.activeInHierarchy());
  EXPECT_EQ(first.parent(), parent);
  EXPECT_EQ(first.localPosition(), (Vec3{0.0, 0.0, 0.0}));
  EXPECT_EQ(first.localScale(), (Vec3{1.0, 1.0, 1.0}));

  pool->Despawn(first);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_EQ(first.parent(), &pool->Container());

  // Changed while the copy is kept, so the scale of 1 found after the next spawn must come from a
  // reset on reuse and not only on creation.
  first.SetLocalScale({5.0, 5.0, 1.0});
  GameObject* again = pool->Spawn(item, *parent);
  EXPECT_EQ(again, &first) << "the kept copy is reused";
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_EQ(again->parent(), parent);
  EXPECT_EQ(again->localScale(), (Vec3{1.0, 1.0, 1.0}));
  // Eleven ids were given out and the reuse took none, so the next new copy would be number 11.
  EXPECT_EQ(pool->FindPool(item)->nextId, 11);
}

TEST_F(PoolTest, ADoubleDespawnKeepsOneEntry) {
  TemplateRef item = Item();
  GameObject* copy = pool->Spawn(item, *parent);
  pool->Despawn(*copy);
  // A second entry for the same object would let the next two spawns both hand it out, to two
  // owners at once. The two spawns below would then return the same pointer.
  pool->Despawn(*copy);
  EXPECT_EQ(pool->FindPool(item)->inactive.size(), 1u);
  EXPECT_EQ(pool->Spawn(item, *parent), copy);
  GameObject* second = pool->Spawn(item, *parent);
  EXPECT_NE(second, copy);
  EXPECT_EQ(second->name(), "Item_01");
}

TEST_F(PoolTest, AKeptCopyDestroyedMeanwhileIsDroppedAndReplaced) {
  TemplateRef item = Item();
  GameObject* copy = pool->Spawn(item, *parent);
  pool->Despawn(*copy);
  world.Destroy(*copy);
  // Lets the destruction take effect. From here on copy points to a dead object and must not be
  // read.
  loop.RunFrame();

  GameObject* fresh = pool->Spawn(item, *parent);
  ASSERT_NE(fresh, nullptr);
  // The id of the destroyed copy is not given out again, so its replacement is number 1 and not 0.
  EXPECT_EQ(fresh->name(), "Item_01");
  EXPECT_TRUE(pool->FindPool(item)->inactive.empty());
}

TEST_F(PoolTest, ADespawnEndsTheCopysLifeRoutinesDelayedCallsAndTweens) {
  Echoes echoes;
  TemplateRef busy = MakeTemplate("Busy", [&echoes](GameObject& go) { go.AddComponent<Busy>(echoes); });
  GameObject* copy = pool->Spawn(busy, *parent);
  // Stops halfway to the 1 s at which the delayed call and the tween end, so both are still
  // pending at the despawn, while the routine has already counted some steps.
  loop.RunFor(0.5);
  const int stepsBefore = echoes.routineSteps;
  EXPECT_GT(stepsBefore, 0);

  pool->Despawn(*copy);
  // Reaches 2.5 s after the first spawn, well past the 1 s at which anything left over would have
  // fired.
  loop.RunFor(2.0);
  EXPECT_EQ(echoes.routineSteps, stepsBefore);
  EXPECT_EQ(echoes.delayedCalls, 0) << "the call due at 1 s belonged to the despawned life";
  EXPECT_EQ(echoes.tweenEnds, 0);

  // The next life starts its own.
  EXPECT_EQ(pool->Spawn(busy, *parent), copy);
  // Long enough for the second life's call and tween to end once. Exact counts of 1 also rule out
  // a late arrival from the first life.
  loop.RunFor(1.5);
  EXPECT_GT(echoes.routineSteps, stepsBefore);
  EXPECT_EQ(echoes.delayedCalls, 1);
  EXPECT_EQ(echoes.tweenEnds, 1);
}

TEST_F(PoolTest, PreloadMakesOnlyWhatIsMissing) {
  TemplateRef item = Item();
  pool->Preload(item, 10);
  // The number is a total to reach, not an amount to add: with 10 copies already kept, this makes
  // 53 more and ends at 63, not 73.
  pool->Preload(item, 63);
  const Pool* kept = pool->FindPool(item);
  EXPECT_EQ(kept->nextId, 63);
  EXPECT_EQ(kept->inactive.size(), 63u);
  for (const auto& entry : kept->inactive) {
    // An entry can refer to a copy that has been destroyed, so it is tested before it is followed.
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->activeSelf());
    EXPECT_EQ(entry->parent(), &pool->Container());
  }
}

TEST_F(PoolTest, SpawnAtAPositionLeavesAKeptCopyUnderThePool) {
  TemplateRef item = Item();
  GameObject* made = pool->Spawn(item, Vec3{10.0, 20.0, 0.0}, 0.0);
  EXPECT_EQ(made->parent(), nullptr) << "a new copy at the top level";
  EXPECT_EQ(made->position(), (Vec3{10.0, 20.0, 0.0}));
  pool->Despawn(*made);
  GameObject* reused = pool->Spawn(item, Vec3{-4.0, 2.0, 0.0}, 0.0);
  EXPECT_EQ(reused, made);
  // Unlike a spawn with a parent, this one does not move a reused copy, so where it hangs depends
  // on whether it was new or kept.
  EXPECT_EQ(reused->parent(), &pool->Container());
  EXPECT_EQ(reused->position(), (Vec3{-4.0, 2.0, 0.0}));
  // An object is active in the hierarchy only if its ancestors are, so the container itself stays
  // active and kept copies are hidden by their own flag alone.
  EXPECT_TRUE(reused->activeInHierarchy());
}

TEST_F(PoolTest, ObjectsNoPoolMadeAndMissingTemplatesAreHandled) {
  GameObject& loose = parent->CreateChild("Loose");
  pool->Despawn(loose);
  EXPECT_FALSE(loose.activeSelf());
  EXPECT_EQ(loose.parent(), parent) << "only deactivated, where it is";

  platform::LogCapture log;
  EXPECT_EQ(pool->Spawn(nullptr, *parent), nullptr);
  EXPECT_TRUE(log.Contains("SmartPool: no template given"));
}

TEST_F(PoolTest, TheScenePreloaderFillsThePoolWhenItStarts) {
  TemplateRef item = Item();
  TemplateRef spark = Item("Spark");
  auto& preloader = world.CreateGameObject("Preloader").AddComponent<InstantiteSpawPrefabs>();
  // Set after the component is added but before the first frame, because the preloader reads its
  // templates when it starts.
  preloader.fpItem = item;
  preloader.fpItemEffect = {spark};
  loop.RunFrame();
  // The main item gets 63 copies and the effect in the list 5.
  EXPECT_EQ(pool->FindPool(item)->inactive.size(), 63u);
  EXPECT_EQ(pool->FindPool(spark)->inactive.size(), 5u);
}

// --- the singleton registration -------------------------------------------------------------

TEST(SingletonTest, TheLastRegisteredWinsAndOnlyAnEmptyRegistrationSearches) {
  platform::ManualClock clock;
  // Held by pointer so that the test can destroy this world partway and look at what remains.
  auto world = std::make_unique<platform::World>(clock);
  EXPECT_EQ(Singleton<SmartPool>::Instance(*world), nullptr) << "nothing is created";

  SmartPool& first = world->CreateGameObject("First").AddComponent<SmartPool>();
  SmartPool& second = world->CreateGameObject("Second").AddComponent<SmartPool>();
  EXPECT_EQ(Singleton<SmartPool>::Instance(*world), &second);
  EXPECT_EQ(world->FindObjectsOfType<SmartPool>().size(), 2u) << "neither is removed";

  // Takes effect at once, so no frame is needed before the next lookup. That lookup finds the
  // registration empty and falls back to the search by type.
  world->DestroyImmediate(second.gameObject());
  EXPECT_EQ(Singleton<SmartPool>::Instance(*world), &first) << "found by type once the registered one is gone";

  // Another world never sees this one's, and a world that goes takes its registration along.
  platform::World other(clock);
  EXPECT_EQ(Singleton<SmartPool>::Instance(other), nullptr);
  // Destroys both pools along with the world, so first and second are dangling from here on.
  world.reset();
  platform::World next(clock);
  EXPECT_EQ(Singleton<SmartPool>::Instance(next), nullptr);
}

// --- effects that return themselves ----------------------------------------------------------

class SelfDespawnTest : public PoolTest {
 protected:
  // True only for a copy that went back to the pool: one merely deactivated where it stood has
  // another parent and does not count.
  bool Kept(const GameObject* copy) const {
    return copy && !copy->activeSelf() && copy->parent() == &pool->Container();
  }
};

TEST_F(SelfDespawnTest, ADelayedDespawnStartsAgainOnEverySpawn) {
  TemplateRef effect = MakeTemplate("Puff", [](GameObject& go) { go.AddComponent<AutoDeActiveAfterDelay>(0.5); });
  GameObject* copy = pool->Spawn(effect, *parent);
  // Nine frames of 0.05 s, one short of the delay of 0.5 s; the 0.1 s that follows carries it
  // past, to 0.55 s.
  loop.RunFor(0.45);
  EXPECT_FALSE(Kept(copy));
  loop.RunFor(0.1);
  EXPECT_TRUE(Kept(copy));

  // Idle time longer than the delay, so a wait still counted from the first spawn would have run
  // out before the second one.
  loop.RunFor(1.0);
  EXPECT_EQ(pool->Spawn(effect, *parent), copy);
  loop.RunFor(0.45);
  EXPECT_FALSE(Kept(copy)) << "a new wait from the second spawn";
  loop.RunFor(0.1);
  EXPECT_TRUE(Kept(copy));
}

TEST_F(SelfDespawnTest, AnAnimationDespawnMeasuresItsStateOnce) {
  // Filled in when the copy is built, which gives the test access to the watcher inside it; it
  // stays valid because the same copy is reused.
  AutoDespawnAfterFinishAnimation* watcher = nullptr;
  TemplateRef effect = MakeTemplate("Pop", [&watcher](GameObject& go) {
    // The animator sits below the watcher's object, as in an effect with its art in a child.
    go.CreateChild("Art").AddComponent<platform::Animator>(
        std::vector<platform::AnimatorState>{{"Idle", 5.0, true}, {"Pop", 0.5}});
    watcher = &go.AddComponent<AutoDespawnAfterFinishAnimation>();
    watcher->animationName = "Pop";
  });
  GameObject* copy = pool->Spawn(effect, *parent);
  loop.RunFor(0.3);
  // Idle is the first state in the list, so Pop does not run merely by being the default.
  EXPECT_EQ(copy->Find("Art")->GetComponent<platform::Animator>()->currentStateName(), "Pop");
  // The length of Pop, not the 5 s of Idle.
  EXPECT_DOUBLE_EQ(watcher->delay, 0.5);
  loop.RunFor(0.3);
  EXPECT_TRUE(Kept(copy));

  // A longer state later changes nothing: the length was measured once.
  copy->Find("Art")->GetComponent<platform::Animator>()->AddState({"Pop", 3.0});
  pool->Spawn(effect, *parent);
  // Passes the measured 0.5 s but not 3 s, so a second measurement that picked up the longer state
  // would leave the copy active here.
  loop.RunFor(0.6);
  EXPECT_TRUE(Kept(copy));
}

TEST_F(SelfDespawnTest, ParticleWatchersActOnceTheRunHasDiedOut) {
  const platform::ParticleSettings shortRun{0.2, false, true, 0.3, 20.0, 60.0, 8};
  struct Case {
    const char* name;
    bool despawn;
    bool parentToo;
  };
  for (const Case& c :
       {Case{"despawn", true, false}, Case{"despawn parent", true, true}, Case{"deactivate", false, false}}) {
    SCOPED_TRACE(c.name);
    // Captures the loop's case by reference, so the template may build copies only within this
    // round.
    TemplateRef effect = MakeTemplate("Sparks", [&](GameObject& go) {
      GameObject& burst = go.CreateChild("Burst");
      burst.AddComponent<platform::ParticleSystem>(shortRun);
      if (c.despawn) {
        burst.AddComponent<AutoDespawnParticle>().isGotParrent = c.parentToo;
      } else {
        burst.AddComponent<AutoDeactiveParticle>();
      }
    });
    GameObject* copy = pool->Spawn(effect, *parent);
    GameObject* burst = copy->Find("Burst");
    loop.RunFor(0.3);
    EXPECT_TRUE(burst->activeInHierarchy()) << "dots still out";
    // The second look comes 0.7 s after the spawn; the first, at 0.3 s, found the burst still
    // active.
    loop.RunFor(0.4);
    if (!c.despawn) {
      EXPECT_FALSE(burst->activeSelf());
      EXPECT_EQ(burst->parent(), copy) << "deactivated where it is";
    } else if (c.parentToo) {
      // With the flag set the watcher hands back the burst's parent, which is the copy the pool
      // made, so the whole effect returns.
      EXPECT_TRUE(Kept(copy));
    } else {
      // The pool made the copy and not the burst inside it, so despawning the burst only
      // deactivates it, and the copy stays in use.
      EXPECT_FALSE(burst->activeSelf());
      EXPECT_TRUE(copy->activeSelf());
    }
  }
}

}  // namespace
}  // namespace lumidell::hollern::tools
