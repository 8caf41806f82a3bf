// What is drawn in which order, and what the pointer hits.

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/canvas_group.h"
#include "platform/ui/mask.h"
#include "tests/platform/ui/ui_test_support.h"

namespace lumidell::platform::uitest {
namespace {

using UiTreeTest = UiTest;

// Builds the same small tree for each case, applies one change and asks for the name of the top
// object at a point. No frame runs between the change and the query, so hit tests must read the
// current state of the objects and not a cached one.
TEST_F(UiTreeTest, HitTestsFindTheTopMostGraphicThatCatchesThePointer) {
  struct Case {
    const char* what;
    std::function<void(GameObject& back, GameObject& front, GameObject& mask)> change;
    Vec2 point;
    const char* hit;
  };
  const Vec2 centre{300.0, 300.0};
  // Back and Front cover the same square, so a case that answers "Back" shows that Front was
  // passed over. Masked reaches from x 650 to 950 but its mask only from 750 to 850, so x 880 lies
  // on the child and still hits nothing.
  const Case cases[] = {
      {"the later sibling is on top", {}, centre, "Front"},
      {"raycastTarget off lets the pointer through",
       [](GameObject&, GameObject& front, GameObject&) { front.GetComponent<Image>()->SetRaycastTarget(false); },
       centre, "Back"},
      {"a canvas group that does not block lets it through",
       [](GameObject&, GameObject& front, GameObject&) { front.AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
       centre, "Back"},
      {"a group on a parent covers the children too",
       [](GameObject& back, GameObject&, GameObject&) {
         back.parent()->AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
       },
       centre, ""},
      {"an invisible graphic still catches the pointer",
       [](GameObject&, GameObject& front, GameObject&) { front.GetComponent<Image>()->SetAlpha(0.0f); }, centre,
       "Front"},
      {"inactive objects are not there", [](GameObject&, GameObject& front, GameObject&) { front.SetActive(false); },
       centre, "Back"},
      {"a disabled graphic is not there",
       [](GameObject&, GameObject& front, GameObject&) { front.GetComponent<Image>()->SetEnabled(false); }, centre,
       "Back"},
      {"outside every rect", {}, {600.0, 600.0}, ""},
      {"inside a mask", {}, {800.0, 300.0}, "Masked"},
      {"the masked-out part of a child", {}, {880.0, 300.0}, ""},
      {"a layer sorted above wins over later siblings",
       [](GameObject& back, GameObject&, GameObject&) {
         auto& layer = back.AddComponent<platform::Canvas>();
         layer.SetOverrideSorting(true);
         layer.SetSortingOrder(1);
       },
       centre, "Back"},
      {"a zero-scaled object covers nothing",
       [](GameObject&, GameObject& front, GameObject&) {
         front.SetLocalScale({0.0, 0.0, 1.0});
       },
       centre, "Back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& root = MakeCanvas();
    GameObject& group = root.CreateChild("Group");
    // Group is stretched over the whole canvas, so the positions given to its boxes are canvas
    // points as well.
    group.SetAnchorMin({0.0, 0.0});
    group.SetAnchorMax({1.0, 1.0});
    GameObject& back = Box(group, "Back", centre, {200.0, 200.0});
    GameObject& front = Box(group, "Front", centre, {200.0, 200.0});
    GameObject& mask = Box(root, "Viewport", {800.0, 300.0}, {100.0, 100.0});
    mask.AddComponent<Mask>().SetShowMaskGraphic(false);
    // The mask's own image must not answer, so a hit inside the mask can come only from its child.
    mask.GetComponent<Image>()->SetRaycastTarget(false);
    GameObject& masked = mask.CreateChild("Masked");
    masked.SetSizeDelta({300.0, 300.0});
    masked.AddComponent<Image>();
    // Cases without a change hold an empty function, and calling that would throw.
    if (c.change) c.change(back, front, mask);
    EXPECT_EQ(HitAt(c.point), c.hit);
    // Removed at once, before the next root is made; otherwise the old boxes would still be there
    // to catch the next case's pointer.
    world.DestroyImmediate(root);
  }
}

TEST_F(UiTreeTest, DrawsCanvasesBySortingOrderAndEachTreeDepthFirst) {
  // Colours name the boxes: red channel = id / 10.
  auto box = [&](GameObject& parent, int id) -> GameObject& {
    GameObject& go = Box(parent, std::string("B").append(std::to_string(id)), {100.0 * id, 100.0}, {50.0, 50.0});
    go.GetComponent<Image>()->SetColor({static_cast<float>(id) / 10.0f, 0.0f, 0.0f, 1.0f});
    return go;
  };
  GameObject& main = MakeCanvas("Main", 0);
  GameObject& p = box(main, 1);
  box(p, 2);
  GameObject& nested = box(p, 6);
  auto& layer = nested.AddComponent<platform::Canvas>();
  layer.SetOverrideSorting(true);
  // Order 5 lifts this box and everything below it out of Main's drawing, to be drawn after
  // canvases of lower order.
  layer.SetSortingOrder(5);
  box(nested, 7);
  box(main, 3);
  GameObject& below = MakeCanvas("Below", -1);
  box(below, 4);
  GameObject& plainNested = box(main, 5);
  plainNested.AddComponent<platform::Canvas>();  // no override: part of Main's drawing

  canvasRenderer.Render();
  std::vector<int> order;
  // The added half rounds to the nearest id, because a float such as 0.3 times ten may fall just
  // short of 3 and be cut to 2.
  for (const RecordedDraw& call : renderer.calls()) order.push_back(static_cast<int>(call.color.r * 10.0f + 0.5f));
  // Below has order -1 and comes first although it was created after Main. Main then goes depth
  // first, 1, 2, 3, 5, skipping 6, which is drawn last together with its child 7.
  EXPECT_EQ(order, (std::vector<int>{4, 1, 2, 3, 5, 6, 7}));
}

// Checks that the mask's clip encloses its children only and is closed before the next sibling,
// and that alphas multiply from the outer group to the graphic.
TEST_F(UiTreeTest, MasksClipTheirChildrenAndGroupAlphaMultipliesDown) {
  GameObject& root = MakeCanvas();
  GameObject& viewport = Box(root, "Viewport", {500.0, 500.0}, {200.0, 100.0});
  viewport.AddComponent<Mask>();
  viewport.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  GameObject& inner = viewport.CreateChild("Inner");
  // Larger than the viewport on purpose, so that clipping has something to cut: Inner covers 300
  // to 700 on both axes.
  inner.SetSizeDelta({400.0, 400.0});
  inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  inner.AddComponent<Image>().SetAlpha(0.8f);
  Box(root, "After", {100.0, 100.0}, {10.0, 10.0});

  canvasRenderer.Render();
  const auto& calls = renderer.calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, DrawKind::FillRect);
  EXPECT_FLOAT_EQ(calls[0].color.a, 0.5f) << "the mask's own graphic is not clipped";
  EXPECT_EQ(calls[1].kind, DrawKind::PushClip);
  EXPECT_EQ(calls[1].rect, (Rect{400.0, 450.0, 200.0, 100.0}));
  // The child keeps its full rectangle; the clip pushed before it does the cutting.
  EXPECT_EQ(calls[2].rect, (Rect{300.0, 300.0, 400.0, 400.0}));
  // Viewport's group, Inner's own group and the image's alpha give 0.5 * 0.5 * 0.8 = 0.2.
  EXPECT_FLOAT_EQ(calls[2].color.a, 0.5f * 0.5f * 0.8f);
  EXPECT_EQ(calls[3].kind, DrawKind::PopClip);
  EXPECT_EQ(calls[4].kind, DrawKind::FillRect);
  // Each push needs its pop, or the clip would carry over to whatever is drawn next.
  EXPECT_EQ(renderer.clipDepth(), 0);
}

}  // namespace
}  // namespace lumidell::platform::uitest
