#pragma once
// The stack of open panels lives in core/ui (panel_stack.h), so the panels below the shell use it
// too; the shell keeps its names.

#include "core/ui/panel_stack.h"
#include "shell/panels/panel_type.h"

namespace lumidell::shell {

using ui::BasePanel;
using ui::PanelStack;

}  // namespace lumidell::shell
