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

namespace {

void Show(const platform::WeakRef<GameObject>& part, bool on) {
  if (GameObject* go = part.get()) go->SetActive(on);
}

}  // namespace

CheatController::CheatController(DataController& data, ResourceHelper& catalogue)
    : data_(data), catalogue_(catalogue) {}

CheatController::~CheatController() = default;

CheatController* CheatController::Instance(const platform::World& world) {
  return platform::KeptInstance<CheatController, platform::KeepRule::FirstWins>::Of(world);
}

void CheatController::Start() {
  if (!instance_.Claim(*this)) return;
  DataController* data = data_.get();
  CanShowCheat = data && data->CheckCheat();
  Show(CheatSetting, CanShowCheat);
  Show(BtnHideCheatIngame, false);
  Show(CheatInEventgame, CanShowCheat);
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
  auto* board = dynamic_cast<BoardController*>(catalogue->BoardController.get());
  if (!board) {
    Log::Warning("CheatController: no board to add " + id + " to");
    return;
  }
  IHolder* slot = board->GetRandomEmptyItemHolder();
  if (!slot) return;
  board->SpawnItemController(id, *slot, field->gameObject().position(), ITEM_STATUS::NONE);
}

void CheatController::OnBtnShowCheatIngameClick() {
  Show(BtnShowCheatIngame, false);
  Show(BtnHideCheatIngame, true);
  Show(CheatIngame, true);
}

void CheatController::OnBtnHideCheatIngameClick() {
  Show(BtnShowCheatIngame, true);
  Show(BtnHideCheatIngame, false);
  Show(CheatIngame, false);
}

void CheatController::OnBtnShowIDIngameClick() {
  Show(BtnShowIDIngame, false);
  Show(BtnHideIDIngame, true);
}

void CheatController::OnBtnHideIDIngameClick() {
  Show(BtnShowIDIngame, true);
  Show(BtnHideIDIngame, false);
}

}  // namespace lumidell
