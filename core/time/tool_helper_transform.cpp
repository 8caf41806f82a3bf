#include "core/time/tool_helper_transform.h"

#include "platform/engine/game_object.h"

namespace lumidell::ToolHelper {

void SetDefaultTransform(platform::GameObject& transform) {
  transform.SetActive(true);
  transform.SetLocalPosition({0, 0, 0});
  transform.SetLocalScale({1, 1, 1});
}

}  // namespace lumidell::ToolHelper
