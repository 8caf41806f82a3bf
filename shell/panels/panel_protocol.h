#pragma once
// The open and close convention lives in core/ui so the board's panels follow it too; the shell
// keeps reaching it under its old names.

#include "core/ui/panel_protocol.h"

namespace lumidell::shell {
using ::lumidell::ui::AppearOnStart;
using ::lumidell::ui::ClosePanel;
using ::lumidell::ui::kAppearState;
using ::lumidell::ui::kDisappearState;
using ::lumidell::ui::PanelCloseAction;
using ::lumidell::ui::PanelCloseRule;
using ::lumidell::ui::PlayAppear;
namespace panel_close = ::lumidell::ui::panel_close;
}  // namespace lumidell::shell
