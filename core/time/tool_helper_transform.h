#pragma once
// Transform helpers: the reset of an object taken from the pool (active, at its parent's
// origin, at scale 1), a copy of one object's layout rect onto another, and a real-time delayed
// switch of an object's activity.

namespace lumidell::platform {
class GameObject;
}

namespace lumidell::ToolHelper {

void SetDefaultTransform(platform::GameObject& transform);

// `transform` takes the placement of `target`: anchors, pivot, anchored position and size,
// local position (with its depth) and local scale.
void SetRectTransform(platform::GameObject& transform, const platform::GameObject& target);

// Activates or deactivates the object `timer` seconds of real time from now (through a time
// scale of 0), by a delayed call of the world's tweens. Nothing happens if the object is gone by
// then.
void DelaySetActive(platform::GameObject& gameObject, bool active, float timer);

}  // namespace lumidell::ToolHelper
