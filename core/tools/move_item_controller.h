#pragma once
// A scene manager slot kept for scenes that place one; it has no behaviour of its own.

#include "core/tools/singleton.h"

namespace lumidell::hollern::tools {

class MoveItemController final : public Singleton<MoveItemController> {};

}  // namespace lumidell::hollern::tools
