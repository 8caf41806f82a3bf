#include "core/time/timer.h"

#include "core/time/global_timer.h"

namespace lumidell {

ITimer::~ITimer() {
  // Forget() edits clocks_, so walk a copy.
  const std::vector<GlobalTimer*> clocks = clocks_;
  for (GlobalTimer* clock : clocks) clock->Forget(*this);
}

}  // namespace lumidell
