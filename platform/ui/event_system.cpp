/*
 * Keeps one lasting record per pointer id and turns each input event into calls on UI handlers.
 * The constructor hooks the input signal; OnPointerEvent updates the record, then hands it to
 * Press, Move or Release, which hit-test before they call handlers. Press notes the pressed object
 * and the drag object, Move and Release act on them, and Release clears them, so an up has an
 * effect of its own only after a down. Objects are held by weak reference, because a handler may
 * destroy one between two calls.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/engine/world.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_tree.h"

namespace lumidell::platform {

using execute_events::Execute;
using execute_events::ExecuteHierarchy;
using execute_events::GetEventHandler;

namespace {

// Climbs from `a` and compares each step with the whole parent chain of `b`, so the first match is
// the nearest shared ancestor. It can be `a` or `b` itself when one contains the other. Null means
// separate trees or a null argument, and callers then walk up to the root.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (GameObject* x = a; x; x = x->parent()) {
    for (GameObject* y = b; y; y = y->parent()) {
      if (x == y) return x;
    }
  }
  return nullptr;
}

bool Contains(const std::vector<WeakRef<GameObject>>& list, const GameObject* go) {
  return std::any_of(list.begin(), list.end(), [&](const WeakRef<GameObject>& r) { return r.get() == go; });
}

}  // namespace

EventSystem::EventSystem(World& world, Input& input) : world_(world), input_(input) {
  if (world_.services().Get<EventSystem>()) Log::Warning("A second event system replaces the first on this world");
  world_.services().Set<EventSystem>(this);
  hook_ = input_.onPointerEvent.Add([this](const InputEvent& event) { OnPointerEvent(event); });
}

EventSystem::~EventSystem() {
  input_.onPointerEvent.Remove(hook_);
  // A later system may have taken over the service slot; it must stay registered when this one
  // goes.
  if (world_.services().Get<EventSystem>() == this) world_.services().Remove<EventSystem>();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
  const Vec2 point = input_.ScreenToCanvas(screen);
  std::vector<RaycastResult> hits;
  // The bars beside the canvas show nothing of it, so nothing there takes a pointer.
  const Vec2 canvas = input_.viewport().referenceSize();
  // The canvas edges count as inside: x equal to 0 or to the canvas width still hits.
  if (point.x < 0.0 || point.y < 0.0 || point.x > canvas.x || point.y > canvas.y) return hits;
  const std::vector<UiElement> elements = CollectUiElements(world_);
  // Later elements are drawn over earlier ones, so walking backwards gives the top-most hit first.
  // UpdateRaycast relies on this when it takes the front.
  for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
    const UiElement& e = elements[static_cast<std::size_t>(i)];
    if (!e.blocksRaycasts || !e.graphic->raycastTarget()) continue;
    if (!InsideClip(e.clip, point) || !e.graphic->ContainsWorldPoint(point)) continue;
    hits.push_back({e.graphic->gameObject(), *e.graphic, screen, {point.x, point.y, 0.0}, i});
  }
  return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = pointer(pointerId);
  return data && data->pointerEnter;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // Uses find so that asking about an unknown pointer creates no record. The address stays valid
  // while the system lives, since map nodes do not move and no record is erased.
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (selected_.get() == object) return;
  GameObject* previous = selected_.get();
  // Stored before either handler runs, so a handler that reads the selection sees the new object,
  // and selecting the same object again from there returns at once.
  selected_ = object;
  Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
  // A deselect handler may have selected something else meanwhile; only the latest wins.
  if (selected_.get() == object) Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::UpdateRaycast(PointerEventData& data) {
  auto hits = RaycastAll(data.position);
  // On a miss the result names no object but still gets positions below, so a drag over empty
  // space can read where it is.
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  if (!hits.empty()) return;
  data.pointerCurrentRaycast.screenPosition = data.position;
  const Vec2 p = input_.ScreenToCanvas(data.position);
  data.pointerCurrentRaycast.worldPosition = {p.x, p.y, 0.0};
}

void EventSystem::OnPointerEvent(const InputEvent& event) {
  // Creates the record on a pointer's first event. The reference survives other pointers being
  // added during the handlers.
  PointerState& state = pointers_[event.pointerId];
  PointerEventData& data = state.data;
  data.pointerId = event.pointerId;
  data.kind = event.kind;
  if (event.type == InputEventType::PointerDown) {
    data.button = event.button;
    data.delta = event.position - data.position;
    data.position = event.position;
    state.down = true;
    Press(data);
    return;
  }
  // A release away from the last position moves there first, so its drag and hover are current.
  const bool moved = !(event.position == data.position);
  data.delta = event.position - data.position;
  data.position = event.position;
  // A move event without a change of position still hit-tests again, which picks up objects that
  // moved under a resting pointer.
  if (event.type == InputEventType::PointerMove || moved) Move(data, state.down);
  if (event.type == InputEventType::PointerUp && state.down) {
    state.down = false;
    // Move has already reported the travel, so up, click and drop handlers see no movement.
    data.delta = {};
    Release(data);
  }
}

void EventSystem::Press(PointerEventData& data) {
  UpdateRaycast(data);
  GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
  HandleEnterExit(data, hit);

  data.eligibleForClick = true;
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;

  // A press elsewhere takes the selection away from a field being edited.
  if (selected_ && GetEventHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

  GameObject* pressed =
      ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // With no down handler in the chain, the click handler counts as pressed; otherwise Release
  // would have nothing to match the click against.
  if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);

  const double now = world_.time().realtimeSinceStartup();
  // Each gap is measured from the previous press, not from the first. Presses on one object at
  // 1.00, 1.25 and 1.50 s count 1, 2, 3, while a gap of 0.3 s or more, or another object, starts
  // again at 1.
  if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kMultiClickSeconds) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress = pressed;
  data.rawPointerPress = hit;
  data.lastPress = pressed;

  data.pointerDrag = GetEventHandler<IDragHandler>(hit);
  // Comes after useDragThreshold was set to true, so a handler can turn it off and have the drag
  // begin on the next move.
  Execute<IInitializePotentialDragHandler>(
      data.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data, bool down) {
  UpdateRaycast(data);
  // A mouse hovers without a button held; a touch has a place only while it is down.
  if (data.kind == PointerKind::Mouse || down) HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.get());
  if (!down) return;

  GameObject* drag = data.pointerDrag.get();
  if (!drag) return;
  if (!data.dragging) {
    const Vec2 from = input_.ScreenToCanvas(data.pressPosition);
    const Vec2 to = input_.ScreenToCanvas(data.position);
    // Straight distance from the press in canvas units, so the feel does not depend on screen
    // size. From (100, 100) to (106, 108) it is 10, which just reaches the default threshold. Once
    // dragging, coming back nearer does not stop it.
    const bool past = std::hypot(to.x - from.x, to.y - from.y) >= dragThreshold_;
    if (data.useDragThreshold && !past) return;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
    // A drag is never a tap, even when it ends over the object it started on.
    data.eligibleForClick = false;
  }
  // The drag belongs to another object, such as a scrolling parent of a pressed button. Clearing
  // pointerPress makes this happen once and keeps Release from sending a second up.
  if (GameObject* press = data.pointerPress.get(); press && press != drag) {
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress.reset();
    data.rawPointerPress.reset();
  }
  // Read again, because the begin-drag or up handler may have destroyed the drag object.
  if (data.pointerDrag) Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data) {
  UpdateRaycast(data);
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();

  Execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
  // Compares handlers, not hit objects: press a button's label, release on its icon, and both lead
  // up to the same button, so it clicks.
  if (GameObject* press = data.pointerPress.get(); press && press == clickHandler && data.eligibleForClick) {
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  // Drop goes out before end drag, so the target hears of it while the drag data is still in
  // place. The check is repeated below because a drop handler may destroy the dragged object.
  if (data.dragging && data.pointerDrag) {
    ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(data); });
  }
  data.eligibleForClick = false;
  data.pointerPress.reset();
  data.rawPointerPress.reset();
  if (data.dragging && data.pointerDrag) {
    Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  data.dragging = false;
  data.pointerDrag.reset();

  // A lifted finger is nowhere; a mouse stays where it is.
  if (data.kind == PointerKind::Touch) {
    HandleEnterExit(data, nullptr);
  } else {
    // The handlers above may have moved, hidden or removed objects, so the earlier hit can be out
    // of date.
    UpdateRaycast(data);
    HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.get());
  }
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
  std::erase_if(data.hovered, [](const WeakRef<GameObject>& r) { return !r; });
  // Also taken when the old object was destroyed: with no chain left to compare, everything still
  // hovered gets exit, and shared parents get enter again below. The list is copied and cleared
  // first, so handlers do not change what is being looped over.
  if (!newEnter || !data.pointerEnter) {
    const auto leaving = data.hovered;
    data.hovered.clear();
    for (const auto& ref : leaving) {
      Execute<IPointerExitHandler>(ref.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    if (!newEnter) {
      data.pointerEnter.reset();
      return;
    }
  }
  if (data.pointerEnter.get() == newEnter) return;

  // Moving from one button to another in the same panel exits the first and enters the second; the
  // panel hears nothing. Moving onto a parent of the old object makes that parent the common root,
  // so nothing is entered.
  GameObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), newEnter);
  if (GameObject* old = data.pointerEnter.get()) {
    // From the old object up to (not including) what the new one shares with it.
    std::vector<WeakRef<GameObject>> leaving;
    // The chain is collected before any handler runs, since a handler may reparent or destroy
    // objects on it.
    for (GameObject* t = old; t && t != commonRoot; t = t->parent()) leaving.emplace_back(*t);
    for (const auto& ref : leaving) {
      GameObject* t = ref.get();
      if (!t) continue;
      std::erase_if(data.hovered, [&](const WeakRef<GameObject>& r) { return r.get() == t; });
      Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
  }
  // Set between the two loops: exit handlers still read the old object, enter handlers the new
  // one.
  data.pointerEnter = newEnter;
  std::vector<WeakRef<GameObject>> entering;
  for (GameObject* t = newEnter; t && t != commonRoot; t = t->parent()) {
    // An object already in the hovered list has had its enter and must not get a second one.
    if (!Contains(data.hovered, t)) entering.emplace_back(*t);
  }
  for (const auto& ref : entering) {
    GameObject* t = ref.get();
    if (!t) continue;
    data.hovered.push_back(ref);
    Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

}  // namespace lumidell::platform
