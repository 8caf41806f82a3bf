// Scene loads are queued and performed at a later frame's scene step; Single loads keep only the
// kept objects; async loads report progress and can be held at 0.9.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "tests/platform/engine/engine_test_support.h"

namespace lumidell::platform::enginetest {
namespace {

std::string ModeName(LoadSceneMode mode) { return mode == LoadSceneMode::Single ? "single" : "additive"; }

class SceneTest : public EngineTest {
 protected:
  // The names given to RegisterScene are what the tests load later. Each builder makes one
  // Scripted object called after its scene, such as "Game-object", so journal entries show which
  // scene an object came from.
  void SetUp() override {
    for (const char* name : {"Game", "Hud"}) {
      // The builder runs only when the scene is loaded, long after this loop has ended. `name` is
      // therefore captured by value, and it points at a string literal, which stays valid.
      ASSERT_TRUE(world.scenes().RegisterScene(name, [this, name](Scene&) { Make(std::string(name) + "-object"); }));
    }
    // Scene events go into the same journal as the Scripted callbacks, so one comparison checks
    // the order of both together.
    world.scenes().sceneLoaded.Add(
        [this](Scene& s, LoadSceneMode mode) { journal.push_back("loaded " + s.name() + " " + ModeName(mode)); });
    world.scenes().sceneUnloaded.Add([this](Scene& s) { journal.push_back("unloaded " + s.name()); });
  }
  std::string Active() { return world.scenes().GetActiveScene().name(); }
};

TEST_F(SceneTest, LoadAskedForDuringUpdateChangesNothingUntilALaterFrame) {
  Scripted& boot = Make("boot");
  WeakRef<GameObject> bootRef = boot.gameObject();
  boot.onUpdate = [&](Scripted& self) {
    // The counter already reads 1 inside the first Update, so the load is asked for during frame 1
    // and can take effect in frame 2 at the earliest.
    if (self.updates == 1) {
      ASSERT_TRUE(world.scenes().LoadScene("Game"));
    }
  };
  Frames(1);
  EXPECT_TRUE(bootRef);
  EXPECT_FALSE(world.scenes().IsLoaded("Game"));
  EXPECT_EQ(Active(), "Boot");

  // Drops what frame 1 wrote, so the exact comparison below covers the loading frame alone.
  Take();
  Frames(1);
  // The old scene is torn down and reported unloaded before the new object wakes. The loaded event
  // falls between OnEnable and Start, so its listeners see objects that are awake but not started.
  // The new object still gets its first Update in the same frame.
  EXPECT_EQ(Take(), (Journal{"boot.OnDisable", "boot.OnDestroy", "unloaded Boot", "Game-object.Awake",
                             "Game-object.OnEnable", "loaded Game single", "Game-object.Start", "Game-object.Update"}));
  EXPECT_FALSE(bootRef);
  EXPECT_EQ(Active(), "Game");
  EXPECT_EQ(world.scenes().sceneCount(), 1);
}

TEST_F(SceneTest, SingleLoadKeepsOnlyTheObjectsMarkedToStay) {
  Scripted& manager = Make("manager");
  // This child is never marked itself. It must survive because its root is kept.
  Scripted& managerChild = Make("manager-child", &manager.gameObject());
  Scripted& plain = Make("plain");
  Scripted& plainChild = Make("plain-child", &plain.gameObject());
  world.DontDestroyOnLoad(manager.gameObject());
  {
    LogCapture log;
    // Asking to keep a child logs the rule and moves nothing: plainChild still goes down with
    // plain in the load below.
    world.DontDestroyOnLoad(plainChild.gameObject());
    EXPECT_TRUE(log.ContainsFragment("only keeps root objects"));
  }
  // Weak references are taken while all four objects are alive. After the load the plain
  // references dangle, and only these can be asked who survived.
  WeakRef<GameObject> kept = manager.gameObject(), keptChild = managerChild.gameObject();
  WeakRef<GameObject> gone = plain.gameObject(), goneChild = plainChild.gameObject();

  ASSERT_TRUE(world.scenes().LoadScene("Game"));
  Frames(1);
  EXPECT_TRUE(kept && keptChild);
  EXPECT_FALSE(gone || goneChild);
  EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
  EXPECT_FALSE(world.scenes().IsLoaded("DontDestroyOnLoad")) << "the kept objects' scene is not a loaded scene";

  // Loading the scene on screen again builds it afresh.
  const int firstHandle = world.scenes().GetActiveScene().handle();
  ASSERT_TRUE(world.scenes().LoadScene("Game"));
  Frames(1);
  // The name is the same before and after, so only a new handle proves that the scene was rebuilt
  // and not left as it was.
  EXPECT_NE(world.scenes().GetActiveScene().handle(), firstHandle);
  // One root is the builder's fresh object. Two would mean that the old one had stayed or that the
  // kept manager was counted here.
  EXPECT_EQ(world.scenes().GetActiveScene().rootCount(), 1);
  EXPECT_TRUE(kept);
  // Two frames have run and the manager was updated once in each, so the loads neither skipped nor
  // repeated a kept object's Update.
  EXPECT_EQ(manager.updates, 2);
}

TEST_F(SceneTest, AdditiveScenesComeAndGoBesideTheActiveOne) {
  ASSERT_TRUE(world.scenes().LoadScene("Hud", LoadSceneMode::Additive));
  Frames(1);
  EXPECT_TRUE(world.scenes().IsLoaded("Boot") && world.scenes().IsLoaded("Hud"));
  // An additive load leaves the active role where it was, unlike a Single load.
  EXPECT_EQ(Active(), "Boot");
  GameObject* hud = world.scenes().GetSceneByName("Hud")->GetRootGameObjects().at(0);
  // The raw pointer is no use once Hud is unloaded, so the later check goes through this weak
  // reference.
  WeakRef<GameObject> hudRef = *hud;

  Take();
  auto unload = world.scenes().UnloadSceneAsync("Hud");
  // Unloading is queued like loading: nothing is finished inside the call, and the next frame's
  // scene step does the work.
  EXPECT_FALSE(unload->isDone());
  Frames(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_FALSE(unload->failed());
  EXPECT_FALSE(hudRef);
  EXPECT_EQ(Take(), (Journal{"Hud-object.OnDisable", "Hud-object.OnDestroy", "unloaded Hud"}));

  LogCapture log;
  // Hud is gone by now, so Boot is the only loaded scene. The request is accepted as an operation,
  // which then ends as failed and leaves Boot loaded.
  auto last = world.scenes().UnloadSceneAsync("Boot");
  Frames(1);
  EXPECT_TRUE(last->failed());
  EXPECT_TRUE(world.scenes().IsLoaded("Boot"));
  EXPECT_TRUE(log.Contains("Scene 'Boot' couldn't be unloaded: it is the last loaded scene"));
}

TEST_F(SceneTest, AsyncLoadShowsProgressAndHoldsAtNinetyUntilAllowed) {
  auto load = world.scenes().LoadSceneAsync("Game", LoadSceneMode::Additive);
  // Set before a frame runs. An async load left free to activate finishes in its second frame, as
  // the last part of this test shows, so a later call could miss the hold.
  load->SetAllowSceneActivation(false);
  int completed = 0;
  load->OnCompleted([&](AsyncOperation& op) {
    ++completed;
    EXPECT_TRUE(op.isDone());
  });
  EXPECT_EQ(load->progress(), 0.0);
  EXPECT_FALSE(load->isDone());

  Frames(1);
  EXPECT_EQ(load->progress(), 0.9);
  // Queued behind the held load, so it has to wait although nothing about Boot itself blocks it.
  auto unload = world.scenes().UnloadSceneAsync("Boot");
  Frames(10);
  EXPECT_EQ(load->progress(), 0.9);
  EXPECT_FALSE(load->isDone() || unload->isDone()) << "a held load holds what is queued behind it";
  EXPECT_FALSE(world.scenes().IsLoaded("Game"));

  // Releasing the load lets one frame finish both operations in queue order. The order matters:
  // with Game loaded first, Boot is no longer the last loaded scene and may be unloaded.
  load->SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(load->isDone() && unload->isDone());
  EXPECT_EQ(load->progress(), 1.0);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Active(), "Game") << "unloading the active scene hands the role to the next loaded one";

  load->OnCompleted([&](AsyncOperation&) { ++completed; });
  EXPECT_EQ(completed, 2) << "a finished operation calls back at once";

  // Allowed from the start: still never in the call, and one frame seen at 0.9.
  auto quick = world.scenes().LoadSceneAsync("Hud");
  Frames(1);
  EXPECT_EQ(quick->progress(), 0.9);
  EXPECT_FALSE(quick->isDone());
  // The second frame activates the scene. No mode was given, and Hud takes over the active role as
  // in a Single load.
  Frames(1);
  EXPECT_TRUE(quick->isDone());
  EXPECT_EQ(Active(), "Hud");
}

TEST_F(SceneTest, BuilderMakesTheWholeSceneBeforeAnythingWakes) {
  ASSERT_TRUE(world.scenes().RegisterScene("Wake", [this](Scene& scene) {
    GameObject& go = world.CreateGameObject("go");
    Scripted& a = go.AddComponent<Scripted>(journal, "a");
    // Had Awake run inside AddComponent, `a` would count one component here, because `b` is added
    // afterwards.
    a.onAwake = [](Scripted& self) { EXPECT_EQ(self.gameObject().componentCount(), 2) << "b exists already"; };
    go.AddComponent<Scripted>(journal, "b");
    // An object created through the world during a build belongs to the scene being built, not to
    // the active one.
    EXPECT_EQ(&go.scene(), &scene);
    // The object counts as inactive while the builder runs, and its Awake comes only after the
    // builder has returned.
    EXPECT_FALSE(go.activeInHierarchy());
    ASSERT_TRUE(world.scenes().LoadScene("Hud", LoadSceneMode::Additive));  // queued, not nested
    journal.push_back("built");
  }));
  ASSERT_TRUE(world.scenes().LoadScene("Wake"));
  Frames(1);
  // Boot is already unloaded when the builder runs. Components then wake in the order they were
  // added, each with Awake and OnEnable together, and both have started before either is updated.
  EXPECT_EQ(Take(), (Journal{"unloaded Boot", "built", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                             "loaded Wake single", "a.Start", "b.Start", "a.Update", "b.Update"}));
  // The request was made during the scene step, and that same step does not pick it up. It is
  // served one frame later.
  EXPECT_FALSE(world.scenes().IsLoaded("Hud"));
  Frames(1);
  EXPECT_TRUE(world.scenes().IsLoaded("Hud"));
}

TEST_F(SceneTest, UnknownNamesFailClearlyAndChangeNothing) {
  LogCapture log;
  Status status = world.scenes().LoadScene("Nowhere");
  EXPECT_FALSE(status.ok());
  EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded: no scene of that name is registered"));

  // An unknown name still gives back an operation, already finished and failed, so a caller can
  // use the result without a null check or a frame in between.
  auto load = world.scenes().LoadSceneAsync("Nowhere");
  EXPECT_TRUE(load->isDone() && load->failed());
  bool called = false;
  load->OnCompleted([&](AsyncOperation& op) { called = op.failed(); });
  EXPECT_TRUE(called);

  auto unload = world.scenes().UnloadSceneAsync("Nowhere");
  EXPECT_FALSE(world.scenes().SetActiveScene("Nowhere").ok());
  // A scene needs both a name and a builder, and registration is refused without either.
  EXPECT_FALSE(world.scenes().RegisterScene("", [](Scene&) {}).ok());
  EXPECT_FALSE(world.scenes().RegisterScene("Empty", nullptr).ok());
  // Two frames give a wrongly queued request time to show itself before the scene list is checked.
  Frames(2);
  EXPECT_TRUE(unload->failed());
  EXPECT_EQ(unload->error(), "Scene 'Nowhere' couldn't be unloaded: it is not loaded");
  EXPECT_EQ(Active(), "Boot");
  EXPECT_EQ(world.scenes().sceneCount(), 1);
}

class Marker : public Component {};
// Never added to an object, so a search for it has to come back null.
class Unused : public Component {};

TEST_F(SceneTest, FindObjectOfTypeSeesOnlyObjectsActiveInTheHierarchy) {
  GameObject& sleeping = world.CreateGameObject("sleeping");
  sleeping.SetActive(false);
  sleeping.AddComponent<Marker>();
  Marker& awake = world.CreateGameObject("awake").AddComponent<Marker>();
  GameObject& keptObject = world.CreateGameObject("kept");
  // The marker sits on a child of a kept object, so the search must go below the roots and also
  // cover the kept objects' scene.
  Marker& kept = keptObject.CreateChild("inner").AddComponent<Marker>();
  world.DontDestroyOnLoad(keptObject);

  EXPECT_EQ(world.FindObjectOfType<Marker>(), &awake);
  // Objects of the active scene come before the kept ones, which is why `awake` is the single
  // result while both are active.
  EXPECT_EQ(world.FindObjectsOfType<Marker>(), (std::vector<Marker*>{&awake, &kept}));
  EXPECT_EQ(world.FindObjectOfType<Unused>(), nullptr);

  awake.SetEnabled(false);
  EXPECT_EQ(world.FindObjectOfType<Marker>(), &awake) << "a disabled component on an active object counts";
  awake.gameObject().SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Marker>(), &kept);
  // Only the parent is switched off. The child holding the marker drops out because activity is
  // judged through the whole hierarchy.
  keptObject.SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
}

}  // namespace
}  // namespace lumidell::platform::enginetest
