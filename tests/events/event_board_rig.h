#pragma once
// The event board in its scene parts on the manual clock: the board rig with the event board in
// place of the plain one, playing a plain event run with small inline definitions (chains 40
// and 41, the container 50_8_1 whose two slots take 40_1_1 and 41_1_1 and make the cake 60_1_1,
// the oven 70_9_1 that bakes 60 s). Energy and saves are the main player's.

#include <filesystem>

#include "core/data/save_file.h"
#include "events/board/gameplay_event_controller.h"
#include "events/board/item_event_controller.h"
#include "tests/board/board_rig.h"
#include "tests/events/event_rig.h"

namespace lumidell {
namespace boardtest {

// The run the next event board plays (one rig at a time).
inline BaseEventDataController* gRigEvent = nullptr;

template <>
struct BoardFactory<GameplayEventController> {
  static GameplayEventController& Add(GameObject& canvas, BoardServices services) {
    auto& board = canvas.AddComponent<GameplayEventController>(services, [] { return gRigEvent; });
    board.pfIem = board_look::ItemTemplate(
        [](GameObject& go) -> BaseItemController& { return go.AddComponent<ItemEventController>(); });
    return board;
  }
};

// Compiled once, in the rig library.
extern template class BasicBoardRig<GameplayEventController>;

}  // namespace boardtest

namespace eventtest {

using boardtest::BasicBoardRig;

// The run exists before the board starts.
struct RunFirst {
  RunFirst();
  ~RunFirst();
  EventRig events;
  std::unique_ptr<GameEventDataController> controller = events.Make();
  std::shared_ptr<GameDataEvent> run = std::make_shared<GameDataEvent>();
};

class EventBoardTest : public RunFirst, public BasicBoardRig<GameplayEventController> {
 protected:
  std::filesystem::path SavePath() const;
  ItemRef Place(const std::string& id, Point at);
  // Builds the board anew from the run's records, as a new visit does.
  void Show();
  std::string RunIdAt(int x, int y);
  void TapItem(int x, int y);
};

}  // namespace eventtest
}  // namespace lumidell
