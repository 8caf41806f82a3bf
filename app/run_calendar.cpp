/*
 * Moves the run's calendar and, if the world has one, the game timer's two timestamps ahead by the
 * same seconds; zero or less does nothing.
 */
#include "app/run_calendar.h"

#include "core/time/global_timer.h"
#include "platform/engine/world.h"

namespace lumidell::app {

void JumpDeviceClock(platform::World& world, RunCalendarClock& calendar, double seconds) {
  if (seconds <= 0) return;
  calendar.Jump(seconds);
  if (GlobalTimer* timer = GlobalTimer::Instance(world)) {
    timer->UnixTimeStampNow += seconds;
    timer->UnixServerTimeStampNow += seconds;
  }
}

}  // namespace lumidell::app
