#pragma once
// The packaged event texts as a run reads them, and a run's first board as cells on which a test
// plays the tutorial's drills by the rules of the board (the run's item table).

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/data/game_data_event.h"
#include "core/data/item_status.h"
#include "events/event_data/base_event_data_controller.h"
#include "events/event_data/event_ports.h"
#include "platform/base/asset_store.h"

namespace lumidell::eventtest {

// The game's resources: LUMIDELL_RESOURCES, else the source tree's.
std::filesystem::path PackagedResources();

// Event 1's packaged texts.
class PackagedTexts final : public IEventTexts {
 public:
  platform::Result<std::string> GetEventText(std::string_view name) override;

 private:
  platform::AssetStore store_{PackagedResources()};
};

struct Cell {
  std::string id;
  ITEM_STATUS status;
};
using Board = std::map<std::pair<int, int>, Cell>;

// The cells of the run's board; fails the test for an item off the board, two items on a cell or
// an item the run's table does not know.
Board ReadBoard(const BaseEventDataController& run, const GameDataEvent& record);

// A drill's merge of the item on `from` onto its twin on `onto`, which becomes the next of the
// chain. Fails the test unless both are free and alike, or when a neighbour of `onto` is sealed
// of the kind a merge opens (it would free a cell the later drills count on).
void Merge(Board& board, const BaseEventDataController& run, std::pair<int, int> from, std::pair<int, int> onto);

}  // namespace lumidell::eventtest
