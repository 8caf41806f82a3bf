#pragma once
// The widget kit's text effects live in core/ui so that the loading screen below the shell can
// use them too; the shell reaches them under its own name.

#include "core/ui/text_animations.h"

namespace lumidell::shell {
using lumidell::TextAnimation;
using lumidell::VertexRevealAnimation;
}  // namespace lumidell::shell
