// Coins, gems, energy, experience and the player level of the live record.

#include <limits>

#include "core/data/data_controller.h"
#include "core/ports/hud_displays.h"
#include "core/time/game_clock.h"
#include "platform/engine/part_registry.h"

namespace lumidell {
namespace {

// A reward on top of a balance already near the int limit (or a damaged save) must not wrap
// round to a negative balance.
int SaturatingAdd(int balance, int value) {
  // The sum is made in a wider type because int overflow is undefined. 2,147,483,000 plus 1,000
  // gives 2,147,484,000, which is cut to 2,147,483,647.
  const long long sum = static_cast<long long>(balance) + value;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// Either display may be absent and is then skipped. The callers' lambdas take an IMainDisplay, so
// the event display is redrawn through that same interface.
template <class Redraw>
void RefreshDisplays(const platform::PartRegistry& parts, Redraw redraw) {
  if (IMainDisplay* main = parts.Get<IMainDisplay>()) redraw(*main);
  if (IEventDisplay* event = parts.Get<IEventDisplay>()) redraw(*event);
}

}  // namespace

void DataController::SetEnergy(int value) {
  // The test needs the old energy, so it must come before the assignment.
  if (value < GameData::MAX_ENERGY && gameData.Energy == GameData::MAX_ENERGY) gameData.EnergyTimeStamp = Now();
  gameData.Energy = value;
}

void DataController::AddEnergy(int value, bool UpdateUI) {
  // Goes through SetEnergy so that spending from the full mark starts regeneration; writing the
  // field directly would skip the stamp.
  SetEnergy(SaturatingAdd(Energy(), value));
  if (UpdateUI) RefreshDisplays(services_.parts, [](IMainDisplay& d) { d.SetTextEnergy(); });
}

void DataController::AddGold(int value, bool UpdateUI) {
  gameData.Gold = SaturatingAdd(gameData.Gold, value);
  if (UpdateUI) RefreshDisplays(services_.parts, [](IMainDisplay& d) { d.SetTextGold(); });
}

void DataController::AddGem(int value, bool UpdateUI) {
  gameData.Gem = SaturatingAdd(gameData.Gem, value);
  if (UpdateUI) RefreshDisplays(services_.parts, [](IMainDisplay& d) { d.SetTextGem(); });
}

void DataController::AddEXP(int value, bool UpdateUI) {
  const int exp = SaturatingAdd(gameData.EXP, value);
  // With 30 experience, adding -50 gives -20, and 0 is stored.
  gameData.EXP = exp < 0 ? 0 : exp;
  if (UpdateUI) RefreshDisplays(services_.parts, [](IMainDisplay& d) { d.UpdateEXP(true); });
}

// Rows may stand in any order. The pointer is valid until PlayerLevelDatas changes.
const PlayerLevelData* DataController::GetPlayerLevelData(int level) const {
  for (const PlayerLevelData& row : PlayerLevelDatas) {
    if (row.Level == level) return &row;
  }
  return nullptr;
}

// Only answers the question: level and experience stay as they are. Reaching the row's Exp exactly
// is enough.
bool DataController::CanLevelUp() const {
  const PlayerLevelData* row = GetPlayerLevelData(gameData.Level);
  return row != nullptr && gameData.EXP >= row->Exp;
}

}  // namespace lumidell
