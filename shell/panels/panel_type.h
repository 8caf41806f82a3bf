#pragma once
// The kinds of panel live in core/ui (panel_type.h); the shell keeps the name.

#include "core/ui/panel_type.h"

namespace lumidell::shell {

using ui::PanelType;

}  // namespace lumidell::shell
