#pragma once
// One furniture slot of the room on screen: it shows the style the player chose (or its locked
// look), opens its style picker when tapped, previews and saves a style at the tap, confirms or
// closes, shows the locked slot's name and price, and takes the styles that finished tasks
// unlock. Every state it shows comes from the room view's record of the slot, so it can be set up
// again at any time.
//
// The room builder makes a slot's objects and binds its buttons to the fixed roles of our layout
// format (tap, change, style cells 1 to 3, confirm, close); nothing in a bundle names a handler.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/data/deco_records.h"
#include "core/data/house_data.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"
#include "platform/ui/sprite.h"

namespace lumidell::platform {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace lumidell::platform

namespace lumidell {

class DecoController;
class DecoRoomController;
class MovingMaskTransactionEffect;

enum class ItemDecoControllerState { llock = 0, canUnlock = 1, unlockPanel = 2, confirmPanel = 3, ignore = 4 };

class ItemDecoController final : public platform::Component {
 public:
  static constexpr int kAdStyle = 9999;

  // --- set in the room layout ---------------------------------------------------------------
  std::string ID;
  bool HasTransactionEffect = false;
  bool HasDefaultImage = false;
  bool isFirstUnlock = false;
  platform::WeakRef<MovingMaskTransactionEffect> mmte;
  platform::WeakRef<platform::Text> txtNmae, txtCost;
  platform::WeakRef<platform::GameObject> btnUnlock, btnChange, BtnChangeWithAds, BtnSelect, btnLock;
  platform::WeakRef<platform::Image> ImgItem;
  platform::WeakRef<platform::GameObject> goPanelUnlock, goPanelSelectItem;
  platform::WeakRef<platform::GameObject> EnoughStar, UnlockSuccessClick, UnlockSuccessEffect;
  std::array<platform::WeakRef<platform::GameObject>, 3> goSelectHL;
  platform::WeakRef<platform::Image> iconItemAds;
  platform::WeakRef<platform::GameObject> goSelectHLItemAds, goSelectHLItemAdsOn, goBGItemAdsOn, iconAds;
  platform::WeakRef<platform::GameObject> BtnConfirm, BtnConfirmAds;
  platform::WeakRef<platform::GameObject> goGem, goCoin;
  platform::WeakRef<platform::Animator> aniPanelUnlock, aniPanelSelectItem, aniChangeFurnitureBtn, aniBtnUnlock,
      aniBtnConfirm, aniBtnConfirmAds, aniItem;

  // --- state --------------------------------------------------------------------------------
  ItemDecoControllerState idcState = ItemDecoControllerState::ignore;
  bool isUnlock = false;
  bool hasAds = false;  // cleared at every set-up and never set
  bool IsOnChangeItemChangeFurnitureUI = false;
  std::optional<platform::Sprite> OldSprite;
  std::shared_ptr<const FurnitureItem> furnitureItem;
  std::shared_ptr<FurnitureData> furnitureData;
  // Picker icons by style, the ad cell last; collected at the first opening.
  std::array<platform::WeakRef<platform::Image>, 4> imgSelectIcon;
  bool iconsCollected = false;

  void SetUpData(std::shared_ptr<const FurnitureItem> item);
  void OnItemCLick();
  void OnChangeItemChangeFurnitureUI();
  void OnPSIItemCLick(int Index);
  void OnBtnConfirmClick();
  void OnBtnConfirmClickNoSound();
  void OnCancelPanelSelectItemClick() { OnHide(); }
  void OnHide();
  void OnBtnUnlockClick();
  void UnlockStyle(int Style);
  void OnUseGemUnlock();
  void OnEarnReward();
  void SetUpdataChangeFurniture(float delay);
  void HideChangeFurniture(float delay);
  void HideChangeFurniture2();
  void ShowAnimBtnUnlock(bool Active);
  void ActiveaniChangeFurnitureBtn(bool active);
  void PrepareCompleteRoomAnimation(bool isShow);
  void DoCompleteRoomAnimation(bool isShow);

  DecoController* decoController() const;
  // The room this slot belongs to; null outside a room.
  DecoRoomController* room() const;
  // The picture shown now (none for a locked slot without one).
  std::optional<platform::Sprite> CurrentSprite() const;
  // How often the return step has run; the room's tests read it.
  int returnSteps = 0;
  // Is the style picker pulse running.
  bool pulsing() const { return pulsing_; }

 protected:
  // An open name card closes when the player touches anything but its slot or the card.
  void Update() override;

 private:
  // Moves the open name card sideways out of the display's side menus.
  void KeepCardClearOfTheMenus();
  ItemDecoControllerState stateBeforeCard_ = ItemDecoControllerState::llock;
  void ShowPanelSelectItem();
  void DoChangeStyle();
  void ReturnStep();
  void ShowChangeItemEffect();
  void HideAll(bool ignoreAnimBtnUnlock);
  void StartPulse();
  void StopPulse();
  // Sprite of a style value: ID_1..ID_3, ID_3 for the ad style.
  std::optional<platform::Sprite> StyleSprite(int status) const;
  std::optional<platform::Sprite> BundleSprite(const std::string& name, bool hotFix) const;
  // Runs `step` after `seconds` of real time while this slot lives.
  void After(double seconds, std::function<void()> step);
  platform::Routine Delay(double seconds, std::function<void()> step);
  void PlaySfx(const std::string& clip) const;
  void PlayState(const platform::WeakRef<platform::Animator>& animator, const char* state) const;
  void Finish(bool wipe);

  bool pulsing_ = false;
  bool closing_ = false;
};

}  // namespace lumidell
