/*
 * Sets up the main board for tests and drives it through saved records and pointer clicks. Records
 * go into the save first, the board is then built from them, and frames run after opening and
 * after each tap so that effects settle before a test reads them. Reset clears items and records
 * so one rig can serve several cases.
 */
#include "tests/board/main_board_rig.h"

namespace lumidell::boardtest {

MainBoardRig::MainBoardRig() {
  board->goGamePlay = *view;
  display.anchor = &canvas->CreateChild("tfInQueue");
  displayPlug = world.parts().Plug<IBoardDisplay>(display);
  Frames();  // the board starts
}

void MainBoardRig::Open(const std::vector<Placed>& placed) {
  // Records are appended, so those a test pushed beforehand stay.
  for (const Placed& p : placed) OnBoard().push_back(Record(p));
  SyncDataClock();
  data->GetGameData().EnergyTimeStamp = timer->GetUnixTimeStampNow();
  board->InitGameBoard();
  Frames(40);
}

void MainBoardRig::Reset() {
  for (IItem* item : board->LiveItems()) board->DestroyItem(item->GetIngameItemData());
  OnBoard().clear();
  board->isInit = false;
}

void MainBoardRig::Tap(int x, int y) {
  IItem* item = ItemAt(x, y);
  ASSERT_NE(item, nullptr) << "no item at " << x << "," << y;
  SyncDataClock();
  platform::PointerEventData e;
  e.position = ScreenOf(x, y);
  dynamic_cast<platform::IPointerClickHandler*>(item)->OnPointerClick(e);
  Frames(40);
}

void MainBoardRig::FillAllBut(const std::vector<Point>& keep) {
  const std::vector<std::string> fillers = {"3_1_8", "9_1_8", "8_1_8", "10_1_8", "5_1_8"};
  for (int index = 0; index < 63; ++index) {
    const Point cell(index);
    bool kept = false;
    for (Point k : keep) kept = kept || k == cell;
    bool taken = false;
    // Recorded cells are skipped, so a test adds its own records before calling this.
    for (const ItemRef& r : OnBoard()) taken = taken || (r->Point && *r->Point == cell);
    if (kept || taken) continue;
    OnBoard().push_back(Record({fillers[static_cast<std::size_t>(index % 5)], cell}));
  }
}

}  // namespace lumidell::boardtest
