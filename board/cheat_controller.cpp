/*
 * Turns a typed item id into an item on the current board and switches the cheat buttons in
 * opposite pairs. Start has to win the instance claim before it decides what is shown. An add
 * passes from the input field through the id check, the item table and a free holder, and only
 * then asks the board to spawn.
 */
#include "board/cheat_controller.h"

#include "board/board_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/item_id.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/ui/input_field.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;

CheatController::CheatController(DataController& data, ResourceHelper& catalogue)
    : data_(data), catalogue_(catalogue) {}

CheatController::~CheatController() = default;

CheatController* CheatController::Instance(const platform::World& world) {
  return platform::KeptInstance<CheatController, platform::KeepRule::FirstWins>::Of(world);
}

void CheatController::Start() {
  // A controller that loses the claim stops here, so its objects are left as they were and
  // CanShowCheat stays false.
  if (!instance_.Claim(*this)) return;
  DataController* data = data_.get();
  CanShowCheat = data && data->CheckCheat();
  SetActive(CheatSetting, CanShowCheat);
  SetActive(BtnHideCheatIngame, false);
  SetActive(CheatInEventgame, CanShowCheat);
}

void CheatController::ShowItemID(const std::string& ID) {
  if (platform::InputField* field = inputField.get()) field->SetText(ID);
}

void CheatController::OnBtnAddClick() {
  platform::InputField* field = inputField.get();
  DataController* data = data_.get();
  ResourceHelper* catalogue = catalogue_.get();
  if (!field || !data || !catalogue) return;
  const std::string id = field->text();
  if (id.empty()) return;
  if (!ParseItemId(id)) {
    Log::Warning("CheatController: \"" + id + "\" is not an item id; nothing added");
    return;
  }
  if (!data->GetItemDataBase(id)) {
    Log::Warning("CheatController: no item " + id + " in the item table; nothing added");
    return;
  }
  // The cast gives null both when the catalogue holds no board and when it holds one of another
  // type; both end in the same warning.
  auto* board = dynamic_cast<BoardController*>(catalogue->BoardController.get());
  if (!board) {
    Log::Warning("CheatController: no board to add " + id + " to");
    return;
  }
  // A null holder means there is no free place, and the add ends without a log line.
  IHolder* slot = board->GetRandomEmptyItemHolder();
  if (!slot) return;
  // The new item starts from the input field's position, not from the holder's.
  board->SpawnItemController(id, *slot, field->gameObject().position(), ITEM_STATUS::NONE);
}

void CheatController::OnBtnShowCheatIngameClick() {
  SetActive(BtnShowCheatIngame, false);
  SetActive(BtnHideCheatIngame, true);
  SetActive(CheatIngame, true);
}

void CheatController::OnBtnHideCheatIngameClick() {
  SetActive(BtnShowCheatIngame, true);
  SetActive(BtnHideCheatIngame, false);
  SetActive(CheatIngame, false);
}

void CheatController::OnBtnShowIDIngameClick() {
  SetActive(BtnShowIDIngame, false);
  SetActive(BtnHideIDIngame, true);
}

void CheatController::OnBtnHideIDIngameClick() {
  SetActive(BtnShowIDIngame, true);
  SetActive(BtnHideIDIngame, false);
}

}  // namespace lumidell
