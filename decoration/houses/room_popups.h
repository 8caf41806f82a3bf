#pragma once
// The pop-ups of a new room or house and the gift box that follows them. When a task opens a
// room or a house, the home display switches to it behind its curtain and then shows the
// new-room (NewRoomPanel) or new-house (NewApartment) pop-up; closing it opens the gift box
// (CompleteRoomGiftPanel), whose gifts go into the merge board's reward queue when the player
// takes them. Closing the box saves the game and offers a tutorial step or the rate-us prompt.
//
// The gifts are those of the room the task opened, handed from the pop-up to the box; a box
// asked for a room that is not the one entered (or one the configuration does not have) shows
// nothing and pays nothing, so a switch that did not happen never hands out another room's gifts.

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/key_value.h"
#include "core/tools/template.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/signal.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class Animator;
class GameObject;
class Image;
class SkeletonAnimation;
class Text;
}  // namespace platform

class CompleteRoomGiftPanel final : public platform::Component {
 public:
  std::string sfxReward = "sfx_item_confirm";
  std::string sfxOpenBox = "sfx_bubble_break";
  std::string sfxBoxShake = "sfx_spawn_manual";
  platform::WeakRef<platform::Animator> animation;
  platform::WeakRef<platform::GameObject> Obj1, Obj2;
  platform::WeakRef<platform::GameObject> Effect, EffectOpen;
  platform::WeakRef<platform::SkeletonAnimation> SkeletonGraphic;
  // The gifts of the room shown (its `Gift1`).
  std::vector<KeyValue> DRD;
  TemplateRef goReward;
  platform::WeakRef<platform::GameObject> containt;
  int TypeGift = 0;
  bool isClaim = false;

  // Opens the box with the gifts of `roomID`, the room the task opened. False (and the box is
  // destroyed) when that room is not the one entered or is not configured.
  bool OnShow(int typeGift, const std::string& roomID);
  void OnRecieveGift();
  void OnHide();

 protected:
  void OnDestroy() override;

 private:
  void Unregister();
  platform::Routine Close();
  std::uint64_t eventId_ = 0;
  std::uint64_t completeId_ = 0;
};

class NewRoomPanel final : public platform::Component {
 public:
  std::string RoomID;
  platform::WeakRef<platform::GameObject> Effect;
  platform::WeakRef<platform::Text> txtRoomName;
  platform::WeakRef<platform::Text> txtDes;
  platform::WeakRef<platform::Image> Icon;
  platform::WeakRef<platform::Animator> anim;
  TemplateRef goCompletteRoomReward;

  void SetUpData(const std::string& roomID);
  void OnHide();

 private:
  bool closing_ = false;
};

class NewApartment final : public platform::Component {
 public:
  platform::WeakRef<platform::Text> txtAparmentName;
  platform::WeakRef<platform::Image> imgApartmentIcon;
  // The picture of each house in "roomavatar", by house number; a house beyond the list shows
  // "CH" + number + "_AVA".
  std::vector<std::string> sprApartments;
  TemplateRef goCompletteRoomReward;

  void ShowNewApartment(int CH);
  void OnHide();

 private:
  int house_ = -1;
  bool closing_ = false;
};

// The templates the home display copies under itself (the catalogue's pfNewRoom and
// pfNewApartment); each carries the gift box template.
TemplateRef NewRoomTemplate();
TemplateRef NewApartmentTemplate();
TemplateRef CompleteRoomGiftTemplate();

}  // namespace lumidell
