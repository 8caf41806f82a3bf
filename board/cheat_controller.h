#pragma once
// The testing aid of the board scenes: puts any item onto the current board by its id, and
// shows or hides an in-game cheat area. It shows itself only on test devices (the version
// record's cheat list names the device); everywhere else its section stays hidden.
//
// Only a well-formed item id ("chain_type_level", plain numbers) that the item table knows
// reaches the board; anything else is refused with a log line.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
class InputField;
}  // namespace platform

class DataController;
class ResourceHelper;

class CheatController final : public platform::Component {
 public:
  CheatController(DataController& data, ResourceHelper& catalogue);
  ~CheatController() override;

  // The controller of the scene on screen; null in a scene without the panel.
  static CheatController* Instance(const platform::World& world);

  platform::WeakRef<platform::InputField> inputField;
  platform::WeakRef<platform::GameObject> CheatIngame;
  platform::WeakRef<platform::GameObject> CheatSetting;
  platform::WeakRef<platform::GameObject> BtnShowCheatIngame;
  platform::WeakRef<platform::GameObject> BtnHideCheatIngame;
  platform::WeakRef<platform::GameObject> BtnShowIDIngame;
  platform::WeakRef<platform::GameObject> BtnHideIDIngame;
  platform::WeakRef<platform::GameObject> CheatInEventgame;
  bool CanShowCheat = false;

  // The information bars write the shown item's id here.
  void ShowItemID(const std::string& ID);

  void OnBtnAddClick();
  void OnBtnShowCheatIngameClick();
  void OnBtnHideCheatIngameClick();
  void OnBtnShowIDIngameClick();
  void OnBtnHideIDIngameClick();

 protected:
  void Start() override;

 private:
  platform::KeptInstance<CheatController, platform::KeepRule::FirstWins> instance_;
  platform::WeakRef<DataController> data_;
  platform::WeakRef<ResourceHelper> catalogue_;
};

}  // namespace lumidell
