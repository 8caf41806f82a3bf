// Scene parts plugged in by port, stand-ins, and the kept managers of a world.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/engine/kept_instance.h"
#include "platform/engine/part_registry.h"
#include "tests/platform/engine/engine_test_support.h"

namespace lumidell::platform::enginetest {
namespace {

// The port the tests look parts up by. Each implementation answers with its own name, which shows
// who was handed out.
class IPing {
 public:
  virtual ~IPing() = default;
  virtual std::string Ping() const = 0;
};

// A second port that nothing plugs into, to show that lookups are kept apart by type.
class IOther {
 public:
  virtual ~IOther() = default;
};

// A scene part: plugs itself in when it starts.
class PingPart final : public Component, public IPing {
 public:
  explicit PingPart(std::string name) : name_(std::move(name)) {}
  std::string Ping() const override { return name_; }

 protected:
  // The handle has to be stored: a plug lasts only as long as its PartPlug, so a dropped return
  // value would unplug the part at the end of this statement.
  void Start() override { plug_ = world().parts().Plug<IPing>(*this); }

 private:
  std::string name_;
  PartPlug plug_;
};

// Not a component: plugged while its handle lives.
class PlainPing final : public IPing {
 public:
  explicit PlainPing(std::string name) : name_(std::move(name)) {}
  std::string Ping() const override { return name_; }

 private:
  std::string name_;
};

std::string Answer(const PartRegistry& parts) {
  const IPing* ping = parts.Get<IPing>();
  return ping ? ping->Ping() : "none";
}

using PartRegistryTest = EngineTest;

TEST_F(PartRegistryTest, APartAnswersFromItsStartUntilItsDestroyBegins) {
  EXPECT_EQ(Answer(world.parts()), "none");
  GameObject& board = world.CreateGameObject("Board");
  board.AddComponent<PingPart>("board");
  // Sits beside the part on the same object, so its hooks can look into the registry while the
  // part is being torn down.
  Scripted& sibling = board.AddComponent<Scripted>(journal, "sibling");
  EXPECT_EQ(Answer(world.parts()), "none") << "not before it starts";
  Frames(1);
  EXPECT_EQ(Answer(world.parts()), "board");

  std::string seenInDisable, seenInDestroy;
  sibling.onDisable = [&](Scripted&) { seenInDisable = Answer(world.parts()); };
  sibling.onDestroy = [&](Scripted&) { seenInDestroy = Answer(world.parts()); };
  world.Destroy(board);
  EXPECT_EQ(Answer(world.parts()), "board") << "an object marked for destroy keeps working until the frame ends";
  Frames(1);
  // PingPart has no OnDisable or OnDestroy of its own to reset its plug, yet the lookup already
  // passes over it in the sibling's hooks.
  EXPECT_EQ(seenInDisable, "none") << "a part being destroyed is never handed out";
  EXPECT_EQ(seenInDestroy, "none");
  EXPECT_EQ(Answer(world.parts()), "none");
  EXPECT_EQ(world.parts().Get<IOther>(), nullptr) << "other ports are untouched";
}

TEST_F(PartRegistryTest, TheNewestPlugWinsAndTheStandInAnswersWhenNoPartIsPlugged) {
  // Declared before the plugs, so they are destroyed after them and no plug outlives the object it
  // points to.
  PlainPing standIn("stand-in"), first("first"), second("second");
  PartPlug standInPlug = world.parts().PlugStandIn<IPing>(standIn);
  EXPECT_EQ(Answer(world.parts()), "stand-in");
  EXPECT_EQ(world.parts().GetPlugged<IPing>(), nullptr);

  PartPlug firstPlug = world.parts().Plug<IPing>(first);
  EXPECT_EQ(Answer(world.parts()), "first");
  {
    // The inner block bounds this plug's life: leaving it unplugs second without a Reset.
    PartPlug secondPlug = world.parts().Plug<IPing>(second);
    EXPECT_EQ(Answer(world.parts()), "second");
    firstPlug.Reset();
    EXPECT_EQ(Answer(world.parts()), "second") << "an older plug leaving changes nothing";
  }
  EXPECT_EQ(Answer(world.parts()), "stand-in") << "the part went: the stand-in answers again";
  EXPECT_EQ(world.parts().GetPlugged<IPing>(), nullptr);

  standInPlug.Reset();
  EXPECT_EQ(Answer(world.parts()), "none");
}

// Every live plug is kept: whichever leaves, the newest of those still plugged answers, and a
// part plugged before answers again once the newer ones are gone.
TEST_F(PartRegistryTest, WhenTheNewestPartLeavesTheOneBeforeItAnswersAgain) {
  PlainPing standIn("stand-in"), first("first"), second("second");
  PartPlug standInPlug = world.parts().PlugStandIn<IPing>(standIn);
  PartPlug firstPlug = world.parts().Plug<IPing>(first);
  PartPlug secondPlug = world.parts().Plug<IPing>(second);
  GameObject& board = world.CreateGameObject("Board");
  board.AddComponent<PingPart>("board");
  // The component plugs itself in at its Start, in this frame, so it lands on top of first and
  // second although its object was made earlier.
  Frames(1);
  EXPECT_EQ(Answer(world.parts()), "board");

  world.Destroy(board);
  Frames(1);
  EXPECT_EQ(Answer(world.parts()), "second") << "a destroyed component part leaves";
  secondPlug.Reset();
  EXPECT_EQ(Answer(world.parts()), "first") << "the older part still holds its plug";
  EXPECT_EQ(world.parts().GetPlugged<IPing>(), &first);
  // Plugging the same object again makes a new entry above first; the handle that was reset plays
  // no part in it.
  PartPlug again = world.parts().Plug<IPing>(second);
  EXPECT_EQ(Answer(world.parts()), "second") << "a plug after a drop goes on top";
  again.Reset();
  firstPlug.Reset();
  EXPECT_EQ(Answer(world.parts()), "stand-in");
}

TEST_F(PartRegistryTest, ASceneBoundPartLeavesWithItsScene) {
  PlainPing standIn("stand-in");
  PartPlug standInPlug = world.parts().PlugStandIn<IPing>(standIn);
  // Registering only stores the builder under a name; Room is made when the scene is loaded.
  ASSERT_TRUE(
      world.scenes()
          .RegisterScene("Home",
                         [](Scene& scene) { scene.world().CreateGameObject("Room").AddComponent<PingPart>("room"); })
          .ok());
  ASSERT_TRUE(
      world.scenes().RegisterScene("Event", [](Scene& scene) { scene.world().CreateGameObject("Nothing"); }).ok());
  ASSERT_TRUE(world.scenes().LoadScene("Home").ok());
  // The part answers only after its Start, so the load must be followed by frames.
  Frames(2);
  EXPECT_EQ(Answer(world.parts()), "room");
  // Nothing here resets the plug: Room goes with the Home scene, and its component takes the plug
  // along.
  ASSERT_TRUE(world.scenes().LoadScene("Event").ok());
  Frames(2);
  EXPECT_EQ(Answer(world.parts()), "stand-in");
}

// Managers with each rule; Claim in Awake as the game's do.
template <KeepRule Rule>
class Manager final : public Component {
 public:
  explicit Manager(int number) : id(number) {}
  // Test numbers start at 1, because KeptId uses 0 for "no instance".
  int id;
  // Holds the result of the claim made in Awake and is not updated later: it stays true on a copy
  // that a newer one has replaced.
  bool kept = false;
  // Holds this component's claim; the claim ends when the component is destroyed.
  KeptInstance<Manager, Rule> instance;

 protected:
  // Runs inside AddComponent on an active object, so kept can be read as soon as the component is
  // returned.
  void Awake() override { kept = instance.Claim(*this); }
};

// Reads the world's current holder for one rule and gives its id, or 0 when the slot is empty.
template <KeepRule Rule>
int KeptId(const World& world) {
  const Manager<Rule>* kept = KeptInstance<Manager<Rule>, Rule>::Of(world);
  return kept ? kept->id : 0;
}

TEST_F(PartRegistryTest, FirstWinsKeepsTheFirstCopyLastWinsTheNewestEachUntilItGoes) {
  using First = Manager<KeepRule::FirstWins>;
  using Last = Manager<KeepRule::LastWins>;
  // Each rule makes its own Manager type with its own slot, so the F and L objects do not compete.
  // The refused first2 stays alive as an ordinary component.
  First& first1 = world.CreateGameObject("F1").AddComponent<First>(1);
  First& first2 = world.CreateGameObject("F2").AddComponent<First>(2);
  Last& last1 = world.CreateGameObject("L1").AddComponent<Last>(1);
  Last& last2 = world.CreateGameObject("L2").AddComponent<Last>(2);
  EXPECT_TRUE(first1.kept);
  EXPECT_FALSE(first2.kept);
  // Under LastWins both claims succeed: last2 takes the slot, and last1 keeps its claim
  // underneath.
  EXPECT_TRUE(last1.kept && last2.kept);
  EXPECT_EQ(KeptId<KeepRule::FirstWins>(world), 1);
  EXPECT_EQ(KeptId<KeepRule::LastWins>(world), 2);
  EXPECT_TRUE(first1.instance.Claim(first1)) << "claiming again keeps it";

  // The immediate form releases both claims before the next line, with no frame needed.
  world.DestroyImmediate(first1.gameObject());
  world.DestroyImmediate(last2.gameObject());
  EXPECT_EQ(KeptId<KeepRule::FirstWins>(world), 0) << "the copy that lost does not come back by itself";
  EXPECT_EQ(KeptId<KeepRule::LastWins>(world), 1) << "the one it replaced still holds its claim";
  // A refused claim is not queued, so first2 has to ask again once first1 is gone.
  EXPECT_TRUE(first2.instance.Claim(first2)) << "the slot is free again";
  EXPECT_EQ(KeptId<KeepRule::FirstWins>(world), 2);
}

TEST_F(PartRegistryTest, EachWorldKeepsItsOwnInstanceAndParts) {
  using First = Manager<KeepRule::FirstWins>;
  // A second world on the same clock. The slot and the registry belong to a world, not to the
  // type, so FirstWins refuses neither copy.
  World other(clock);
  First& here = world.CreateGameObject("Here").AddComponent<First>(1);
  First& there = other.CreateGameObject("There").AddComponent<First>(2);
  EXPECT_TRUE(here.kept && there.kept);
  EXPECT_EQ(KeptId<KeepRule::FirstWins>(world), 1);
  EXPECT_EQ(KeptId<KeepRule::FirstWins>(other), 2);

  PlainPing ping("here");
  PartPlug plug = world.parts().Plug<IPing>(ping);
  EXPECT_EQ(Answer(other.parts()), "none");
}

}  // namespace
}  // namespace lumidell::platform::enginetest
