#pragma once
// The save the event runs start from: read and written whole, a player who has entered house 1
// and done task "1_5_1", so the event button is open, and one past task "0_4_1" for the season.

#include <filesystem>

#include <gtest/gtest.h>

#include "core/data/game_data.h"
#include "core/data/save_file.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::e2e {

inline GameData ReadSave(const std::filesystem::path& folder) {
  GameData record;
  const auto decoded = SaveFile::Decode(testkit::ReadFile(folder / "data.dat"), record);
  EXPECT_TRUE(decoded.ok()) << decoded.message();
  return record;
}

inline void WriteSave(const std::filesystem::path& folder, const GameData& record) {
  testkit::WriteFile(folder / "data.dat", SaveFile::Encode(record));
}

// House 1 entered at level 11 and task "1_5_1" done.
inline void OpenTheEvent(GameData& record) {
  record.DoneTasks.push_back("1_5_1");
  record.ListUnlockApartment = {"CH0", "CH1"};
  record.ListUnlockRoom.push_back("CH1_ROOM0");
  record.CurrentSelectedHouse = 1;
  record.CurrentSelectedRoom = 0;
  record.Level = 11;
}

// Task "0_4_1" done, so the season button is open.
inline void OpenTheSeason(GameData& record) { record.DoneTasks.push_back("0_4_1"); }

}  // namespace lumidell::e2e
