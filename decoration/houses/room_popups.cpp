/*
 * Shows the pop-ups for a new room and a new house, and the gift box that follows when one of them
 * is closed. Closing a pop-up copies the box template beside it and calls OnShow, which fills the
 * box only for the room the player has selected. Events of the box animation switch the display
 * from Obj1 to Obj2. OnRecieveGift queues the gifts once and calls OnHide, whose Close routine
 * waits for the closing animation, saves, destroys the panel and hands over to the tutorial and
 * menu hooks.
 */
#include "decoration/houses/room_popups.h"

#include "board/display_item.h"
#include "core/app/audio_controller.h"
#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/deco_ids.h"
#include "core/data/house_data.h"
#include "core/ports/room_view.h"
#include "core/ui/panel_protocol.h"
#include "decoration/panel_parts.h"
#include "decoration/ports/home_hooks.h"
#include "decoration/rewards/reward_grant.h"
#include "platform/anim/animator.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;

namespace {

constexpr double kEffectDelay = 0.2;
constexpr double kPopdownSeconds = 0.3;
constexpr double kOpenEffectSeconds = 2.0;

void PlaySfx(platform::World& world, const std::string& clip) {
  if (AudioController* audio = AudioController::Instance(world)) audio->PlaySfx(clip);
}

// A copy of the gift box beside the pop-up, opened on `roomID`.
void OpenGiftBox(GameObject& popup, const TemplateRef& box, const std::string& roomID) {
  if (!box) return;
  // The copy goes under the pop-up's parent, not under the pop-up, which is about to be destroyed
  // and would take it along.
  GameObject& copy = box->Instantiate(popup.world(), popup.parent(), "CompleteRoomGiftPanel");
  // The answer can be dropped because a box that has nothing to show destroys itself in OnShow.
  if (auto* gifts = copy.GetComponent<CompleteRoomGiftPanel>()) (void)gifts->OnShow(1, roomID);
}

}  // namespace

// --- gift box ----------------------------------------------------------------------------------

bool CompleteRoomGiftPanel::OnShow(int typeGift, const std::string& roomID) {
  isClaim = false;
  TypeGift = typeGift;
  platform::World& w = world();
  DataController* data = DataController::Instance(w);
  const std::optional<RoomIdParts> room = ParseRoomId(roomID);
  std::shared_ptr<const DecoRoomData> config;
  if (data && room) {
    const GameData& game = data->GetGameData();
    // Both numbers must match: for room 2 of house 1 the player must have house 1 and room 2
    // selected, otherwise config stays null and no gifts are given.
    const bool entered = game.CurrentSelectedHouse == room->house && game.CurrentSelectedRoom == room->room;
    IRoomView* view = data->RoomView();
    std::shared_ptr<const HouseData> house = view ? view->GetHouseDataDefault(room->house) : nullptr;
    if (entered && house) config = house->GetDecoRoomData(roomID);
    if (!entered) {
      Log::Error("CompleteRoomGiftPanel: room \"" + roomID + "\" was not entered (the player is in CH" +
                 std::to_string(game.CurrentSelectedHouse) + "_ROOM" + std::to_string(game.CurrentSelectedRoom) +
                 "); no gifts");
    }
  }
  if (!config) {
    if (room && data) Log::Error("CompleteRoomGiftPanel: no gifts shown for \"" + roomID + "\"");
    if (!room) Log::Error("CompleteRoomGiftPanel: \"" + roomID + "\" is not a room id");
    // Marks the box as claimed, so a call to OnRecieveGift before the object is gone does nothing.
    isClaim = true;
    w.Destroy(gameObject());
    return false;
  }
  // A copy of the gift list, so the panel does not depend on the configuration staying loaded
  // until the claim.
  DRD = config->Gift1;
  gameObject().SetActive(true);
  if (platform::Animator* player = animation.get()) player->Play(ui::kAppearState);
  SetActive(Obj1, true);
  if (platform::SkeletonAnimation* box = SkeletonGraphic.get()) {
    // Any event of the animation starts the opening effects; its name is not looked at. The ids of
    // both handlers are kept for Unregister.
    eventId_ = box->onEvent.Add(*this, [this](const platform::SkeletonTrackEntry&, const std::string&) {
      SetActive(Effect, true);
      SetActive(EffectOpen, true);
      PlaySfx(world(), sfxOpenBox);
      (void)StartCoroutine([](CompleteRoomGiftPanel& self) -> platform::Routine {
        // The panel comes in as a parameter, not as a capture: the lambda object is gone after
        // this wait, while parameters live on in the coroutine.
        co_await platform::WaitForSecondsRealtime{kOpenEffectSeconds};
        SetActive(self.Effect, false);
        SetActive(self.EffectOpen, false);
      }(*this));
    });
    completeId_ = box->onComplete.Add(*this, [this](const platform::SkeletonTrackEntry&) {
      SetActive(Obj1, false);
      SetActive(Obj2, true);
    });
    // Started after both handlers are added, so that no event of the animation is missed. It does
    // not loop, and its completion brings up Obj2.
    box->SetAnimation(0, "start", false);
  }
  PlaySfx(w, sfxBoxShake);
  SetActive(Obj2, false);
  SetActive(Effect, false);
  SetActive(EffectOpen, false);
  if (GameObject* cells = containt.get(); cells && goReward) {
    const ResourceHelper* catalogue = ResourceHelper::Instance(w);
    for (const KeyValue& gift : DRD) {
      // One cell is made for each entry of DRD, in the same order, even when the entry lacks a key
      // or a value. OnRecieveGift finds a gift's cell by this index.
      GameObject& cell = goReward->Instantiate(w, cells, "Gift");
      if (auto* item = cell.GetComponent<DisplayItem>()) {
        const std::string id = gift.Key.value_or("");
        item->SetUpData(catalogue ? catalogue->GetIconSprite(id) : IconSprite{}, gift.Value.value_or(""),
                        deco_panels::kFitIcons);
      }
    }
    // The row is laid out once, after the loop, when all its cells exist.
    deco_panels::LayOutRow(*cells, 24.0);
  }
  return true;
}

// An id of 0 means no handler is registered. The ids are cleared afterwards, so the call from
// OnDestroy does nothing after a claim.
void CompleteRoomGiftPanel::Unregister() {
  if (platform::SkeletonAnimation* box = SkeletonGraphic.get()) {
    if (eventId_) box->onEvent.Remove(eventId_);
    if (completeId_) box->onComplete.Remove(completeId_);
  }
  eventId_ = completeId_ = 0;
}

void CompleteRoomGiftPanel::OnDestroy() { Unregister(); }

void CompleteRoomGiftPanel::OnRecieveGift() {
  if (isClaim) return;
  // Set before anything is queued, so a second tap during the closing animation cannot give the
  // gifts again.
  isClaim = true;
  Unregister();
  platform::World& w = world();
  DataController* data = DataController::Instance(w);
  const ResourceHelper* catalogue = ResourceHelper::Instance(w);
  auto* guids = w.services().Get<platform::IGuidSource>();
  IRewardHooks* flights = deco_panels::Rewards(w);
  GameObject* cells = containt.get();
  if (data && catalogue && guids) {
    const rewards::RewardServices services{*data, *catalogue, *guids};
    for (std::size_t i = 0; i < DRD.size(); ++i) {
      const std::optional<int> count = rewards::GiftCount(DRD[i]);
      // A gift without a usable count is skipped, but `i` still moves on, so the later gifts keep
      // their own cells.
      if (!count) continue;
      GameObject* from = cells ? cells->GetChild(static_cast<int>(i)) : nullptr;
      // Items are queued one by one: a count of 3 makes three queue entries and three flights from
      // the same cell. A missing cell or missing hooks cost only the flight, not the gift.
      for (int k = 0; k < *count; ++k) {
        rewards::QueueItem(services, *DRD[i].Key);
        if (flights && from) flights->FlyReward(*DRD[i].Key, *from, true);
      }
    }
  } else {
    Log::Error("OnRecieveGift: no player data to queue the gifts in");
  }
  // The panel closes even when nothing could be queued, so the player is not left in front of it.
  OnHide();
}

void CompleteRoomGiftPanel::OnHide() {
  PlaySfx(world(), sfxReward);
  (void)StartCoroutine(Close());
}

platform::Routine CompleteRoomGiftPanel::Close() {
  if (platform::Animator* player = animation.get()) player->Play(ui::kDisappearState);
  // The wait lets the closing animation play; the world and the data are fetched only after it.
  // The gifts queued by OnRecieveGift are saved here, not at the moment of the claim.
  co_await platform::WaitForSeconds{ui::panel_close::kCompleteRoomGift.wait};
  platform::World& w = world();
  if (DataController* data = DataController::Instance(w)) {
    if (platform::Status saved = data->SaveData(false); !saved.ok()) {
      Log::Error("CompleteRoomGiftPanel: the gifts were not saved: " + saved.message());
    }
  }
  // No co_await follows, and the hooks below are reached through `w` and not through the panel, so
  // they run in the same step as this call.
  w.Destroy(gameObject());
  if (ITutorialHooks* tutorials = deco_panels::Tutorials(w)) {
    // The rating request opens only when CheckFirstMergeTutorial answers false, so the two do not
    // compete for the screen.
    if (!tutorials->CheckFirstMergeTutorial()) tutorials->OnOpenRateUs();
  }
  if (IFinishChainHooks* chain = deco_panels::FinishChain(w)) chain->ShowAllMainMenuUI();
}

// --- new room --------------------------------------------------------------------------------

void NewRoomPanel::SetUpData(const std::string& roomID) {
  // Kept for OnHide, which opens the gift box for this same room.
  RoomID = roomID;
  gameObject().SetActive(true);
  if (platform::Animator* player = anim.get()) player->Play("Popup");
  platform::World& w = world();
  if (platform::Text* name = txtRoomName.get()) name->SetText(deco_panels::Translate(w, "NAME_" + roomID));
  if (platform::Text* des = txtDes.get()) des->SetText(deco_panels::Translate(w, "DES_" + roomID));
  if (platform::Image* icon = Icon.get()) deco_panels::ShowPicture(*icon, deco_panels::RoomAvatar(w, roomID + "_AVA"));
  SetActive(Effect, false);
  (void)StartCoroutine([](NewRoomPanel& self) -> platform::Routine {
    // The effect is switched off first and comes on 0.2 seconds after the pop-up starts to appear.
    // As in the gift box, the panel is a parameter so that it outlives the lambda.
    co_await platform::WaitForSecondsRealtime{kEffectDelay};
    SetActive(self.Effect, true);
  }(*this));
}

void NewRoomPanel::OnHide() {
  if (closing_) return;
  // The pop-up stays for another 0.3 seconds, and without this flag a second tap in that time
  // would open a second gift box.
  closing_ = true;
  if (platform::Animator* player = anim.get()) player->Play("Popdown");
  // The destruction is delayed for the closing animation, so the object and its parent can still
  // be used by the next line.
  world().Destroy(gameObject(), kPopdownSeconds);
  OpenGiftBox(gameObject(), goCompletteRoomReward, RoomID);
}

// --- new house -------------------------------------------------------------------------------

void NewApartment::ShowNewApartment(int CH) {
  house_ = CH;
  platform::World& w = world();
  if (platform::Text* name = txtAparmentName.get())
    name->SetText(deco_panels::Translate(w, "NAME_CH" + std::to_string(CH)));
  if (platform::Image* icon = imgApartmentIcon.get()) {
    // With three entries in sprApartments, house 2 takes the third picture, while house 3 or -1
    // falls back to the name built from the house id.
    const bool known = CH >= 0 && static_cast<std::size_t>(CH) < sprApartments.size();
    const std::string picture = known ? sprApartments[static_cast<std::size_t>(CH)] : DecoIds::House(CH) + "_AVA";
    deco_panels::ShowPicture(*icon, deco_panels::RoomAvatar(w, picture));
  }
}

void NewApartment::OnHide() {
  if (closing_) return;
  closing_ = true;
  // A new house is entered at its first room.
  OpenGiftBox(gameObject(), goCompletteRoomReward, DecoIds::Room(DecoIds::House(house_), 0));
  // Comes after OpenGiftBox, which still needs this object's world and parent. There is no closing
  // animation here, so no delay is given.
  world().Destroy(gameObject());
}

}  // namespace lumidell
