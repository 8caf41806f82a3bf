#pragma once
// The energy regenerated while the game was closed, credited when a save is loaded: one unit per
// full 120 s since `EnergyTimeStamp`, up to the regeneration cap. A device clock set back gives a
// negative span, which takes energy away (never below 0) and is reported as cheating.

namespace lumidell {

struct OfflineEnergy {
  int Energy = 0;
  double EnergyTimeStamp = 0;
  bool clockSetBack = false;  // "now" was earlier than the stamp
};

inline constexpr double kEnergyRegenerationSeconds = 120.0;

// Energy at or above the cap is left as it is (rewards may take it past the cap). The stamp moves
// to `now` once at least one period has passed, so the board's tick counts on from there. A
// stamp that is not a finite number (a damaged save) restarts the period at `now`.
OfflineEnergy CreditOfflineEnergy(int energy, double energyTimeStamp, double now);

}  // namespace lumidell
