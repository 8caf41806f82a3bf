#pragma once
// The panels' look lives in core/ui so the board's own panels can wear it too; the shell keeps
// reaching it under its old name.

#include "core/ui/theme.h"

namespace lumidell::shell {
namespace theme = ::lumidell::theme;
}  // namespace lumidell::shell
