/*
 * Serves wall-clock time straight from the system clock, keeping no state.
 */
#include "store/utc_clock.h"

#include <chrono>

namespace lumidell::store {

std::int64_t SystemUtcClock::NowMs() const {
  // The cast truncates: 1.9 ms becomes 1.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace lumidell::store
