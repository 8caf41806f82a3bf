#pragma once
// The screen widgets' name for the furniture's mask wipe, which lives in decoration/ so that the
// room view below the shell can use it.

#include "decoration/mask_wipe.h"

namespace lumidell::shell {
using lumidell::MovingMaskTransactionEffect;
}  // namespace lumidell::shell
