#pragma once
// What finishing particular main tasks sets off in the rest of the game: the shop and event
// buttons of the main display, the rating and login offers, the cached task flags of the
// resource catalogue and the player classification. Each call does nothing while the object
// that serves it is not there.

#include <string_view>

namespace lumidell {

class ITaskHooks {
 public:
  virtual ~ITaskHooks() = default;
  // The main display's shop: its buttons, then the starter offer.
  virtual void SetUpShopButton() = 0;
  virtual void ShowStarterPack() = 0;
  // The main display's event button.
  virtual void SetUpBtnEvent() = 0;
  // The settings panel offers the rating pop-up.
  virtual void OnOpenRateUs() = 0;
  // The task panel opens the login panel.
  virtual void OnLoginClick() = 0;
  // Sets the resource catalogue's cached flag of that task ("0_1_9" sets IsDoneTask0_1_9),
  // which other parts read instead of searching the done tasks.
  virtual void SetDoneTaskFlag(std::string_view TaskID) = 0;
  // Brings the player's tier up to date.
  virtual void GetPlayerClassifyLevel() = 0;
};

// Until those parts exist.
class NoTaskHooks final : public ITaskHooks {
 public:
  void SetUpShopButton() override {}
  void ShowStarterPack() override {}
  void SetUpBtnEvent() override {}
  void OnOpenRateUs() override {}
  void OnLoginClick() override {}
  void SetDoneTaskFlag(std::string_view) override {}
  void GetPlayerClassifyLevel() override {}
};

}  // namespace lumidell
