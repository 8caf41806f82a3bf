#pragma once
// A headless world with the UI services wired as the app wires them, drawn by the null renderer
// and fed by a scripted input source; frames run on a manual clock.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/render/null_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"

namespace lumidell::platform::uitest {

using Journal = std::vector<std::string>;

// Writes every pointer event it gets as "<object>.<event>".
class Recorder final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IDropHandler {
 public:
  explicit Recorder(Journal& journal) : journal_(journal) {}

  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnBeginDrag(PointerEventData& e) override {
    Note("beginDrag");
    if (onBeginDrag) onBeginDrag(e);
  }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("endDrag"); }
  void OnDrop(PointerEventData&) override { Note("drop"); }

  std::function<void(PointerEventData&)> onBeginDrag;

 private:
  void Note(const char* what) { journal_.push_back(gameObject().name() + "." + what); }
  Journal& journal_;
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() { world.services().Set<IRenderer>(&renderer); }
  ~UiTest() override { world.services().Remove<IRenderer>(); }

  // A root canvas covering the reference canvas.
  GameObject& MakeCanvas(const std::string& name = "Canvas", int order = 0) {
    return CreateCanvasRoot(world, name, order);
  }

  // A child of `parent` centred at canvas point `centre` (the parent being a root canvas or
  // anything anchored the same way), with a plain image.
  GameObject& Box(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
    GameObject& go = parent.CreateChild(name);
    go.SetAnchorMin({0.0, 0.0});
    go.SetAnchorMax({0.0, 0.0});
    go.SetAnchoredPosition(centre);
    go.SetSizeDelta(size);
    go.AddComponent<Image>();
    return go;
  }

  // The screen pixel showing a canvas point.
  Vec2 Screen(Vec2 canvas) const { return renderer.viewport().CanvasToScreen(canvas); }
  static Vec2 CentreOf(const GameObject& go) {
    const Rect r = go.WorldRect();
    return {r.x + r.width / 2.0, r.y + r.height / 2.0};
  }
  Vec2 ScreenOf(const GameObject& go) const { return Screen(CentreOf(go)); }

  void Frames(int n = 1) { loop.RunFrames(n); }
  // The name of the top-most object hit at a canvas point, or "".
  std::string HitAt(Vec2 canvas) const {
    auto hits = events.RaycastAll(Screen(canvas));
    return hits.empty() ? std::string() : hits.front().gameObject->name();
  }
  void Tap(Vec2 screen) {
    source.PressAt(screen);
    Frames();
    source.ReleaseAt(screen);
    Frames();
  }
  // Press at `from`, move in `steps` frames to `to`, release there.
  void Drag(Vec2 from, Vec2 to, int steps = 4) {
    source.PressAt(from);
    Frames();
    for (int i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      source.MoveTo(from + (to - from) * t);
      Frames();
    }
    source.ReleaseAt(to);
    Frames();
  }

  ManualClock clock;
  World world{clock};
  MainLoop loop{world, clock};
  NullRenderer renderer;
  ScriptedInputSource source;
  Input input{world, source};
  EventSystem events{world, input};
  CanvasRenderer canvasRenderer{world, renderer};
};

}  // namespace lumidell::platform::uitest
