#pragma once

namespace lumidell::platform {

// How a tween with several loops starts its next cycle: from the start again, or back the way
// it came (so an even count of Yoyo loops ends where it started).
enum class LoopType { Restart, Yoyo };

}  // namespace lumidell::platform
