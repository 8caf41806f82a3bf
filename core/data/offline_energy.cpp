/*
 * Works out the energy and time stamp to resume with after a pause; it returns new values and
 * leaves storing them to the caller.
 */
#include "core/data/offline_energy.h"

#include <algorithm>
#include <cmath>

#include "core/data/game_data.h"
#include "platform/base/log.h"

namespace lumidell {

OfflineEnergy CreditOfflineEnergy(int energy, double energyTimeStamp, double now) {
  OfflineEnergy result{energy, energyTimeStamp, false};
  if (energy >= GameData::MAX_ENERGY) return result;
  const double elapsed = now - energyTimeStamp;
  if (!std::isfinite(elapsed)) {
    platform::Log::Warning("LoadLocalData: the energy time stamp cannot be used; regeneration restarts now");
    result.EnergyTimeStamp = now;
    return result;
  }
  result.clockSetBack = elapsed < 0;
  // In double: a stamp far in the past or future must not overflow the int.
  const double credited = static_cast<double>(energy) + std::trunc(elapsed / kEnergyRegenerationSeconds);
  // Below the cap, 10 energy after 250 s becomes 12 and the stamp moves to now; after -250 s it
  // becomes 8 and the stamp stays.
  result.Energy = static_cast<int>(std::clamp(credited, 0.0, static_cast<double>(GameData::MAX_ENERGY)));
  if (elapsed >= kEnergyRegenerationSeconds) result.EnergyTimeStamp = now;
  return result;
}

}  // namespace lumidell
