// The object tree: sibling order, paths, re-parenting, transforms and the rect layout.

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "tests/platform/engine/engine_test_support.h"

namespace lumidell::platform::enginetest {
namespace {

using HierarchyTest = EngineTest;

// Compares axis by axis with a tiny tolerance, because turned and scaled positions carry
// floating-point rounding.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// Lists direct children only, in sibling order; deeper descendants do not appear.
std::vector<std::string> ChildNames(const GameObject& go) {
  std::vector<std::string> names;
  for (int i = 0; i < go.childCount(); ++i) names.push_back(go.GetChild(i)->name());
  return names;
}

TEST_F(HierarchyTest, SiblingOrderAndPathsFollowTheTree) {
  GameObject& root = world.CreateGameObject("root");
  for (const char* name : {"a", "b", "c", "d"}) root.CreateChild(name);
  // The index counts places after the move: taking a out leaves b, c, d, and putting it at 2 gives
  // b, c, a, d.
  root.GetChild(0)->SetSiblingIndex(2);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "c", "a", "d"}));
  // Step by step: d goes first (d, b, c, a); b, now at index 1, goes last (d, c, a, b); then d is
  // sent to 99, which is clamped to the end (c, a, b, d).
  root.GetChild(3)->SetAsFirstSibling();
  root.GetChild(1)->SetAsLastSibling();
  root.GetChild(0)->SetSiblingIndex(99);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"c", "a", "b", "d"}));
  EXPECT_EQ(root.Find("a")->GetSiblingIndex(), 1);
  // An index outside the list gives null on either side instead of failing.
  EXPECT_EQ(root.GetChild(4), nullptr);
  EXPECT_EQ(root.GetChild(-1), nullptr);

  GameObject& deep = root.Find("b")->CreateChild("x").CreateChild("y");
  // Switches off x, so y is inactive through its parent while its own flag stays on.
  deep.parent()->SetActive(false);
  EXPECT_EQ(root.Find("b/x/y"), &deep) << "inactive objects are found too";
  // A path must match in full, name by name. Empty segments match nothing, whether leading,
  // trailing or doubled, and "b/x/y/z" fails at its last step although the rest exists.
  for (const char* missing : {"", "b/", "/b", "b//x", "b/z", "nope", "b/x/y/z"}) {
    EXPECT_EQ(root.Find(missing), nullptr) << missing;
  }
}

TEST_F(HierarchyTest, SetParentKeepsWorldPlacementOrLocalPlacementOnRequest) {
  GameObject& parent = world.CreateGameObject("parent");
  parent.SetLocalPosition({10.0, 0.0, 0.0});
  parent.SetLocalRotation(90.0);
  parent.SetLocalScale({2.0, 2.0, 1.0});
  GameObject& child = world.CreateGameObject("child");
  child.SetPosition({10.0, 4.0, 1.0});
  child.SetLocalRotation(30.0);

  // By default the move keeps the world placement and recomputes the local values to fit the new
  // parent.
  ASSERT_TRUE(child.SetParent(&parent));
  ExpectNear(child.position(), {10.0, 4.0, 1.0});
  ExpectNear(child.localPosition(), {2.0, 0.0, 1.0});  // 4 up is 2 along the turned, doubled x
  // Under a parent turned by 90 degrees, a world rotation of 30 means the local one became -60. In
  // the same way, the world scale of 1 under a doubled parent needs a local scale of 0.5 in x and
  // y.
  EXPECT_NEAR(child.rotation(), 30.0, 1e-9);
  ExpectNear(child.lossyScale(), {1.0, 1.0, 1.0});
  ExpectNear(child.InverseTransformPoint(child.TransformPoint({3.0, -2.0, 0.5})), {3.0, -2.0, 0.5});

  GameObject& other = world.CreateGameObject("other");
  // With false the local values stay and the world placement follows: other sits unturned at the
  // origin, so the child jumps from (10, 4, 1) to (2, 0, 1).
  ASSERT_TRUE(child.SetParent(&other, false));
  ExpectNear(child.localPosition(), {2.0, 0.0, 1.0});
  ExpectNear(child.position(), {2.0, 0.0, 1.0});

  LogCapture log;
  // At this point child sits under other, so the move would close a loop in the tree. Refusal
  // comes back as a failed result and leaves the tree as it was.
  EXPECT_FALSE(other.SetParent(&child).ok()) << "an object cannot move under its own subtree";
  EXPECT_FALSE(other.SetParent(&other).ok());
  EXPECT_EQ(other.parent(), nullptr);
  ASSERT_TRUE(child.SetParent(nullptr));
  // The roots are parent, other and the child that has just left other.
  EXPECT_EQ(world.scenes().GetActiveScene().rootCount(), 3);
}

TEST_F(HierarchyTest, MovingUnderAnInactiveParentDeactivatesAndBackReactivates) {
  GameObject& hidden = world.CreateGameObject("hidden");
  hidden.SetActive(false);
  Scripted& s = Make("s");
  Take();
  ASSERT_TRUE(s.gameObject().SetParent(&hidden));
  EXPECT_FALSE(s.gameObject().activeInHierarchy());
  ASSERT_TRUE(s.gameObject().SetParent(nullptr));
  // Activity follows the new parent at once, without a frame. The way back brings OnEnable but no
  // second Awake.
  EXPECT_EQ(Take(), (Journal{"s.OnDisable", "s.OnEnable"}));
}

TEST_F(HierarchyTest, ComponentLookupsHonourActivityUnlessAskedNotTo) {
  Scripted& top = Make("top");
  Scripted& middle = Make("middle", &top.gameObject());
  Scripted& bottom = Make("bottom", &middle.gameObject());
  middle.gameObject().SetActive(false);

  // The search starts at the object itself, before its children.
  EXPECT_EQ(top.gameObject().GetComponentInChildren<Scripted>(), &top);
  // bottom's own flag is on, but an inactive ancestor rules it out as well, so nothing in this
  // subtree counts.
  EXPECT_EQ(middle.gameObject().GetComponentInChildren<Scripted>(), nullptr);
  EXPECT_EQ(middle.gameObject().GetComponentInChildren<Scripted>(true), &middle);
  EXPECT_EQ(top.gameObject().GetComponentsInChildren<Scripted>(), (std::vector<Scripted*>{&top}));
  EXPECT_EQ(top.gameObject().GetComponentsInChildren<Scripted>(true), (std::vector<Scripted*>{&top, &middle, &bottom}));
  // The upward search also starts at the object itself; it passes over bottom and middle, both
  // inactive in the hierarchy, and ends at top.
  EXPECT_EQ(bottom.gameObject().GetComponentInParent<Scripted>(), &top);
  EXPECT_EQ(bottom.gameObject().GetComponentInParent<Scripted>(true), &bottom);
}

// Rect x and y name the lower-left corner, so the parent covers x 900 to 1100 and y 450 to 550.
struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect expected;  // in world space, under a 200 x 100 parent centred on (1000, 500)
};

TEST_F(HierarchyTest, RectsFollowTheirAnchorsInTheParentRect) {
  // Size is the anchor span times the parent size, plus sizeDelta; the pivot sits at
  // anchoredPosition from the anchors. For the top-right case the anchor is (1100, 550), the pivot
  // lands on (1095, 545), and 40 x 30 down-left of it starts at (1055, 515). With the margin, 200
  // - 20 gives a width of 180.
  const RectCase cases[] = {
      {"centred", {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {50, 20}, {10, 5}, {985, 495, 50, 20}},
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {40, 30}, {0, 0}, {900, 450, 40, 30}},
      {"top-right, pivot at its own corner", {1, 1}, {1, 1}, {1, 1}, {40, 30}, {-5, -5}, {1055, 515, 40, 30}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5, 0.5}, {-20, -20}, {0, 0}, {910, 460, 180, 80}},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5, 1}, {0, 20}, {0, 0}, {900, 530, 200, 20}},
  };
  GameObject& parent = world.CreateGameObject("canvas");
  parent.SetLocalPosition({1000, 500, 0});
  parent.SetSizeDelta({200, 100});
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& child = parent.CreateChild(c.name);
    child.SetAnchorMin(c.anchorMin);
    child.SetAnchorMax(c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetSizeDelta(c.sizeDelta);
    child.SetAnchoredPosition(c.anchoredPosition);
    const Rect r = child.WorldRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-9);
    EXPECT_NEAR(r.y, c.expected.y, 1e-9);
    EXPECT_NEAR(r.width, c.expected.width, 1e-9);
    EXPECT_NEAR(r.height, c.expected.height, 1e-9);
  }

  // A resized parent carries stretched children with it and leaves fixed-size ones their size.
  parent.SetSizeDelta({400, 100});
  // The parent is now 400 wide and still centred on 1000, so it spans 800 to 1200: the stretched
  // child gets 400 - 20, and the corner child moves to 800 with the edge it is anchored to.
  EXPECT_NEAR(parent.Find("stretched with a margin")->WorldRect().width, 380, 1e-9);
  EXPECT_NEAR(parent.Find("centred")->WorldRect().width, 50, 1e-9);
  EXPECT_NEAR(parent.Find("lower-left corner")->WorldRect().x, 800, 1e-9);

  // Scale and rotation reach the world rect: a 90-degree turn swaps its width and height.
  GameObject& turned = parent.CreateChild("turned");
  turned.SetSizeDelta({40, 10});
  turned.SetLocalRotation(90);
  turned.SetLocalScale({2, 2, 1});
  const Rect r = turned.WorldRect();
  EXPECT_NEAR(r.width, 20, 1e-9);
  EXPECT_NEAR(r.height, 80, 1e-9);
  // The scaled 80 x 20 box, once turned, reaches from y 460 to 540 and holds this point; unturned
  // it would end at 510.
  EXPECT_TRUE(r.Contains({1000, 535}));
}

}  // namespace
}  // namespace lumidell::platform::enginetest
