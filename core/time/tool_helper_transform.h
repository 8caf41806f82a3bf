#pragma once
// Puts an object taken from the pool back to its plain state: active, at its parent's origin,
// at scale 1.

namespace lumidell::platform {
class GameObject;
}

namespace lumidell::ToolHelper {

void SetDefaultTransform(platform::GameObject& transform);

}  // namespace lumidell::ToolHelper
