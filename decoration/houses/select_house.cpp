/*
 * Runs the screen where the player picks a house by its tab and a room by its card, then enters
 * the room or downloads its bundle. Opening the screen refreshes the tabs and selects the current
 * house, which deals that house's configured rooms onto a fixed set of cards. Each card works out
 * from the saved data and the bundles whether a tap enters, downloads or does nothing, and passes
 * the tap back to the screen. Downloads run as coroutines and outlast a change of house, so they
 * find their card by room id instead of holding on to it. DownLoadingRoom lists the ids in
 * progress and keeps a room from being fetched twice.
 */
#include "decoration/houses/select_house.h"

#include <algorithm>

#include "core/app/resource_helper.h"
#include "core/data/data_controller.h"
#include "core/data/deco_ids.h"
#include "core/data/deco_records.h"
#include "core/data/house_data.h"
#include "core/ports/room_view.h"
#include "core/ui/panel_stack.h"
#include "decoration/bundles/bundlewick.h"
#include "decoration/panel_parts.h"
#include "decoration/ports/file_storage.h"
#include "decoration/ports/home_hooks.h"
#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace lumidell {

using platform::GameObject;
using platform::Log;

namespace {

// This room counts as present without asking the bundles.
constexpr const char* kFirstRoom = "CH0_ROOM0";

// House 1, room 2 gives "room_1_2". The same name is used to test for a bundle and to load it, so
// both must come from here.
std::string BundleName(const RoomIdParts& room) {
  return "room_" + std::to_string(room.house) + "_" + std::to_string(room.room);
}

// A missing link, an empty one and the word "None" all mean that the room needs no download.
bool HasLink(const DecoRoomData& room) {
  return room.LinkDownloadAsset && !room.LinkDownloadAsset->empty() && *room.LinkDownloadAsset != "None";
}

// Null when the data controller, its room view or the house itself is missing; callers test for
// it.
std::shared_ptr<const HouseData> HouseConfig(platform::World& world, int house) {
  DataController* data = DataController::Instance(world);
  IRoomView* view = data ? data->RoomView() : nullptr;
  return view ? view->GetHouseDataDefault(house) : nullptr;
}

}  // namespace

// --- house tab -----------------------------------------------------------------------------------

void HouseButton::SetUpData() {
  platform::World& w = world();
  if (platform::Text* name = txtName.get()) name->SetText(deco_panels::Translate(w, "NAME_" + HouseID));
  DataController* data = DataController::Instance(w);
  if (data) (void)data->GetInGameDecoHouse(ID);
  // Without a data controller the tab stays locked. OnClick and OnSelectHouse read this stored
  // flag and do not ask again, so it must be refreshed before a house is selected.
  isUnlock = data && data->IsUnlockHouse(ID);
  SetActive(Lock, !isUnlock);
  if (platform::Image* picture = image.get()) {
    picture->SetMaterial(isUnlock ? platform::UiMaterial::Default : platform::UiMaterial::Grey);
  }
}

void HouseButton::OnClick() {
  if (!isUnlock) return;
  if (SelectHouseController* screen = controller.get()) screen->OnSelectHouse(ID, false);
}

void HouseButton::ActiveSelect(bool active) { SetActive(Select, active); }

// --- room card -----------------------------------------------------------------------------------

std::string RoomButton::RoomID() const { return ddr ? ddr->RoomID.value_or("") : ""; }

// Cards are reused for other rooms and houses, so the parts left from the last room are switched
// off first and then set again from the saved data. The second argument is not used. A null room
// leaves the card active but without an id.
void RoomButton::SetUpData(std::shared_ptr<const DecoRoomData> room, bool) {
  SetActive(roomNameFrame, false);
  SetActive(goUnlock, false);
  ddr = std::move(room);
  isPredownload = true;
  gameObject().SetActive(true);
  if (!ddr) return;
  platform::World& w = world();
  DataController* data = DataController::Instance(w);
  const std::string id = RoomID();
  const std::optional<RoomIdParts> parts = ParseRoomId(id);
  if (!data || !parts) {
    Log::Error("RoomButton: cannot show the room \"" + id + "\"");
    return;
  }
  std::shared_ptr<InGameDecoRoom> saved = data->GetInGameDecoRoom(id);
  const bool unlocked = data->IsUnlockRoom(id);
  // For other rooms a missing Bundlewick counts as not downloaded.
  if (id != kFirstRoom) {
    const Bundlewick* bundles = Bundlewick::Instance(w);
    isPredownload = bundles && bundles->HasPredownload(BundleName(*parts));
  }
  const bool link = HasLink(*ddr);
  // Only an unlocked and finished room changes this to the plain "_AVA" picture; a locked one
  // keeps the "_AVA_OFF" picture and is also drawn grey.
  std::string picture = id + "_AVA_OFF";
  platform::UiMaterial material = platform::UiMaterial::Default;
  if (unlocked) {
    SetActive(goLock, false);
    SetActive(goDownload, false);
    // With 3 of 8 pieces the text is "3/8" and the bar 0.375. A room with no saved record shows
    // "0/0", and the test on total avoids dividing by zero.
    const int done = saved ? saved->NumberFurnitureUnlock() : 0;
    const int total = saved && saved->Furniture ? static_cast<int>(saved->Furniture->size()) : 0;
    if (platform::Text* count = txtFuriture.get()) count->SetText(std::to_string(done) + "/" + std::to_string(total));
    if (platform::Image* bar = imgUnlockBar.get())
      bar->SetFillAmount(total > 0 ? static_cast<double>(done) / total : 0.0);
    // For an unlocked room exactly one of the two flags is true: download when it has a link and
    // no bundle yet, enter in the other cases.
    showBtnEnter = link ? isPredownload : true;
    showBtnDownLoad = link && !isPredownload;
    const bool finished = saved && saved->IsFinish();
    SetActive(goFull, finished);
    if (finished) picture = id + "_AVA";
    if (platform::Text* name = txtRoomName.get()) name->SetText(deco_panels::Translate(w, "NAME_" + id));
    SetActive(roomNameFrame, true);
    SetActive(goUnlock, true);
  } else {
    SetActive(goFull, false);
    SetActive(goUnlock, false);
    SetActive(goLock, true);
    SetActive(goDownload, false);
    showBtnEnter = false;
    // A locked room can be downloaded ahead of time, though not entered.
    showBtnDownLoad = link && !isPredownload;
    material = platform::UiMaterial::Grey;
  }
  if (platform::Image* icon = imgIcon.get()) {
    deco_panels::ShowPicture(*icon, deco_panels::RoomAvatar(w, picture));
    icon->SetMaterial(material);
  }
  SetActive(iconDownload, showBtnDownLoad);
}

// Works the state out again for the same room, for instance after a download, when the bundle is
// found and the card turns from download to enter.
void RoomButton::ReSetUpData(bool ignoreDownload) { SetUpData(ddr, ignoreDownload); }

// Called once per frame while a download runs, so objects are switched only if their state
// differs. The fill is held between 0 and 1.
void RoomButton::ShowDownload(float percent) {
  if (GameObject* bar = goDownload.get(); bar && !bar->activeSelf()) bar->SetActive(true);
  if (GameObject* go = goUnlock.get(); go && go->activeSelf()) go->SetActive(false);
  if (GameObject* icon = iconDownload.get(); icon && icon->activeSelf()) icon->SetActive(false);
  if (platform::Image* fill = imgprocessBar.get())
    fill->SetFillAmount(std::clamp(static_cast<double>(percent), 0.0, 1.0));
}

void RoomButton::HideUIWhenDownloading() {
  SetActive(iconDownload, false);
  SetActive(goUnlock, false);
}

void RoomButton::OnClick() {
  SelectHouseController* screen = controller.get();
  if (!screen || !ddr) return;
  const std::string id = RoomID();
  // Download is tested first, so a room whose bundle is missing is not entered. SelectedRoomID has
  // to be set before OnBtnEnterClick, which reads the room from it.
  if (showBtnDownLoad) {
    HideUIWhenDownloading();
    screen->SelectedRoomID = id;
    screen->OnDownLoadRoom(id, false);
  } else if (showBtnEnter) {
    screen->SelectedRoomID = id;
    screen->OnBtnEnterClick();
    if (IAdsHooks* ads = deco_panels::Ads(world())) ads->ShowInterstitial(0);
    screen->OnHide();
  }
}

// --- the screen ----------------------------------------------------------------------------------

void SelectHouseController::OnShow() {
  ui::BasePanel::EntryOf(gameObject()).OnShow(kPanelType);
  if (IFinishChainHooks* chain = deco_panels::FinishChain(world())) chain->HideAllMainMenuUI();
  SetActive(goPanel, true);
  if (platform::Animator* player = AniPanel.get()) player->Play("PanelSelectRestaurantOn");
  // The cards are collected once, on the first opening. Passing true includes inactive ones, which
  // matters because unused cards are hidden.
  if (roomButtons.empty()) {
    if (GameObject* content = Content.get()) {
      for (RoomButton* card : content->GetComponentsInChildren<RoomButton>(true)) roomButtons.emplace_back(*card);
    }
  }
  // The tabs come before OnSelectHouse, which stops early if the selected tab is not marked as
  // unlocked.
  for (const auto& tab : houseButtons) {
    if (HouseButton* house = tab.get()) house->SetUpData();
  }
  OnSelectHouse(CurrentSelectHouse, false);
}

void SelectHouseController::OnHide() {
  ui::BasePanel::EntryOf(gameObject()).OnHide();
  IFinishChainHooks* chain = deco_panels::FinishChain(world());
  if (platform::Animator* player = AniDetailPanel.get()) player->Play("Disappear");
  if (platform::Animator* player = AniPanel.get()) player->Play("PanelSelectRestaurantOff");
  if (chain) chain->ShowAllMainMenuUI();
  (void)StartCoroutine([](SelectHouseController& self) -> platform::Routine {
    // The panel stays on until its closing animation has had time to play. Real time is used so
    // that a paused or slowed game still closes it.
    co_await platform::WaitForSecondsRealtime{kCloseSeconds};
    SetActive(self.goPanel, false);
  }(*this));
}

void SelectHouseController::OnSelectHouse(int ID, bool) {
  CurrentSelectHouse = ID;
  const HouseButton* selected = nullptr;
  for (const auto& tab : houseButtons) {
    if (HouseButton* house = tab.get()) {
      house->ActiveSelect(house->ID == ID);
      if (house->ID == ID) selected = house;
    }
  }
  // A house that is locked or has no tab leaves the cards as they were.
  if (!selected || !selected->isUnlock) return;
  // All cards are hidden first and SetUpData turns on the ones it fills: with 5 cards and 3 rooms
  // the last two stay hidden, and GetRoomButton skips them.
  for (const auto& card : roomButtons) {
    if (RoomButton* room = card.get()) room->gameObject().SetActive(false);
  }
  SetActive(Unlock, true);
  if (platform::CanvasGroup* group = canvasGroupContent.get()) group->SetAlpha(0.0f);
  std::shared_ptr<const HouseData> house = HouseConfig(world(), ID);
  if (house) {
    if (house->Rooms.size() > roomButtons.size()) {
      Log::Error("SelectHouseController: house " + std::to_string(ID) + " has " + std::to_string(house->Rooms.size()) +
                 " rooms and the screen " + std::to_string(roomButtons.size()) + " cards; the rest are not shown");
    }
    const std::size_t shown = std::min(house->Rooms.size(), roomButtons.size());
    for (std::size_t i = 0; i < shown; ++i) {
      if (RoomButton* room = roomButtons[i].get()) room->SetUpData(house->Rooms[i], false);
    }
  }
  // Two fades running together would both add to the alpha and make it rise twice as fast.
  StopCoroutine(fade_);
  fade_ = StartCoroutine(FadeIn());
}

platform::Routine SelectHouseController::FadeIn() {
  co_await platform::EndOfFrame{};
  while (platform::CanvasGroup* group = canvasGroupContent.get()) {
    const float alpha = std::min(1.0f, group->alpha() + static_cast<float>(world().time().deltaTime()));
    group->SetAlpha(alpha);
    if (alpha >= 1.0f) break;
    co_await platform::NextFrame{};
  }
}

RoomButton* SelectHouseController::GetRoomButton(const std::string& RoomID) const {
  for (const auto& card : roomButtons) {
    RoomButton* room = card.get();
    // A hidden card still holds the room it last showed, so only active cards count. The result is
    // null when the room's house is not the one on show.
    if (room && room->gameObject().activeSelf() && room->RoomID() == RoomID) return room;
  }
  return nullptr;
}

bool SelectHouseController::IsDownloading(const std::string& RoomID) const {
  return std::find(DownLoadingRoom.begin(), DownLoadingRoom.end(), RoomID) != DownLoadingRoom.end();
}

void SelectHouseController::Forget(const std::string& roomID) {
  DownLoadingRoom.erase(std::remove(DownLoadingRoom.begin(), DownLoadingRoom.end(), roomID), DownLoadingRoom.end());
}

void SelectHouseController::OnDownLoadRoom(const std::string& RoomID, bool isSilentDownLoad) {
  if (IsDownloading(RoomID)) return;
  const std::optional<RoomIdParts> parts = ParseRoomId(RoomID);
  std::shared_ptr<const HouseData> house = parts ? HouseConfig(world(), parts->house) : nullptr;
  std::shared_ptr<const DecoRoomData> room = house ? house->GetDecoRoomData(RoomID) : nullptr;
  if (!room) {
    Log::Error("OnDownLoadRoom: no configured room \"" + RoomID + "\"");
    return;
  }
  // Listed before the coroutine starts, so a second request for the same room is refused at once.
  // Every way out of Download has to take the id off again through Forget, or the room could not
  // be requested any more.
  DownLoadingRoom.push_back(RoomID);
  (void)StartCoroutine(Download(RoomID, std::move(room), isSilentDownLoad));
}

// The id and the room are taken by value because the coroutine runs on after its caller has
// returned; references could dangle after the first wait.
platform::Routine SelectHouseController::Download(std::string roomID, std::shared_ptr<const DecoRoomData> room,
                                                  bool silent) {
  Bundlewick* bundles = Bundlewick::Instance(world());
  if (!bundles) {
    Forget(roomID);
    co_return;
  }
  // A silent download makes no connection check of its own and goes by what hasInternet already
  // holds.
  if (silent) {
    co_await platform::NextFrame{};
  } else {
    co_await bundles->CheckInternetConnection([](bool) {});
  }
  // Fetched again after each wait before use, since the instance may have gone in the meantime.
  bundles = Bundlewick::Instance(world());
  if (!bundles || !bundles->hasInternet) {
    Forget(roomID);
    co_return;
  }
  const RoomIdParts parts = ParseRoomId(roomID).value_or(RoomIdParts{});
  const std::string bundleName = BundleName(parts);
  // The address of this download only; it is not kept anywhere. The file storage is asked
  // first; a failed or missing answer takes the fixed folder.
  std::string address;
  if (HasLink(*room) && fileStorage) {
    // Shared with the callback, which may answer after the wait has run out. No value means no
    // answer yet, while an empty string means the storage failed; the loop ends on either a value
    // or the time limit.
    auto answer = std::make_shared<std::optional<std::string>>();
    fileStorage->GetDownloadUrl(bundles->GetURLDownLoad(*room->LinkDownloadAsset),
                                [answer](platform::Result<std::string> found) {
                                  *answer = found ? *found : std::string();
                                  if (!found)
                                    Log::Warning("OnDownLoadRoom: the file storage answered " + found.message());
                                });
    const double until = world().time().realtimeSinceStartup() + kStorageSeconds;
    while (!answer->has_value() && world().time().realtimeSinceStartup() < until) co_await platform::NextFrame{};
    address = answer->value_or(std::string());
    bundles = Bundlewick::Instance(world());
    if (!bundles) {
      Forget(roomID);
      co_return;
    }
  }
  // Reached with an empty address if the room has no link, there is no file storage, or the answer
  // failed or came too late.
  if (address.empty()) address = bundles->CombineForceDownLink(bundleName);
  // Hidden again because the card may have been set up anew during the waits, which brings the
  // download icon back.
  if (RoomButton* card = GetRoomButton(roomID)) card->HideUIWhenDownloading();
  auto ended = std::make_shared<bool>(false);
  // The callbacks may run after the screen is destroyed, so they hold it weakly and test it before
  // use.
  platform::WeakRef<SelectHouseController> self(*this);
  std::shared_ptr<Progress> progress = bundles->LoadBundle(
      address, bundleName,
      [self, roomID, ended](const LoadedBundle&) {
        *ended = true;
        SelectHouseController* screen = self.get();
        if (!screen) return;
        if (RoomButton* card = screen->GetRoomButton(roomID)) card->ReSetUpData(false);
        screen->Forget(roomID);
      },
      [self, roomID, ended](const std::string& message) {
        *ended = true;
        Log::Warning("OnDownLoadRoom: " + roomID + ": " + message);
        if (SelectHouseController* screen = self.get()) screen->Forget(roomID);
      },
      true);
  if (progress) (void)StartCoroutine(WatchProgress(roomID, parts.house, progress, ended));
}

platform::Routine SelectHouseController::WatchProgress(std::string roomID, int house,
                                                       std::shared_ptr<Progress> progress,
                                                       std::shared_ptr<bool> ended) {
  // Kept between frames to save the search, but dropped as soon as another house is shown, because
  // the same card may then stand for a different room.
  platform::WeakRef<RoomButton> card;
  while (true) {
    const float percent = progress->GetProgress();
    // Either sign ends the watch: the progress object's own flag or the one set by the load
    // callbacks.
    const bool done = progress->isDone || *ended;
    if (done) break;
    if (CurrentSelectHouse == house) {
      if (!card) card = GetRoomButton(roomID);
      if (RoomButton* shown = card.get()) shown->ShowDownload(percent);
    } else {
      card.reset();
    }
    co_await platform::NextFrame{};
  }
  if (progress->failed) co_return;
  if (CurrentSelectHouse == house) {
    if (!card) card = GetRoomButton(roomID);
    // Setting the card up again also hides the progress bar, which ShowDownload had switched on.
    if (RoomButton* shown = card.get()) shown->ReSetUpData(false);
  }
}

void SelectHouseController::OnBtnEnterClick() {
  if (IRoomSwitchHooks* roomSwitch = deco_panels::RoomSwitch(world())) roomSwitch->ShowAnimationChangeRoom(false);
  const std::optional<RoomIdParts> parts = ParseRoomId(SelectedRoomID);
  if (!parts) {
    Log::Error("OnBtnEnterClick: \"" + SelectedRoomID + "\" is not a room id");
    return;
  }
  (void)StartCoroutine([](SelectHouseController& self, RoomIdParts room) -> platform::Routine {
    // The room number is a parameter and not a capture: parameters are kept in the coroutine's
    // frame, while captures would vanish with the temporary lambda at the first wait. The hooks
    // are fetched again after the delay for the same reason as any object that may be gone by
    // then.
    co_await platform::WaitForSecondsRealtime{kEnterDelay};
    if (IRoomSwitchHooks* later = deco_panels::RoomSwitch(self.world())) later->InitRoom(room.house, room.room);
  }(*this, *parts));
}

void SelectHouseController::OnSelectRoom(const std::string& roomID) {
  // Only stores the choice and shows its texts, for example "NAME_CH0_ROOM1" and "DES_CH0_ROOM1";
  // entering is left to OnBtnEnterClick, which reads this id.
  SelectedRoomID = roomID;
  platform::World& w = world();
  if (platform::Text* name = txtRoomName.get()) name->SetText(deco_panels::Translate(w, "NAME_" + roomID));
  if (platform::Text* des = txtRoomDes.get()) des->SetText(deco_panels::Translate(w, "DES_" + roomID));
  SetActive(roomDesFrame, true);
}

// Switches the panel off at once, without the closing animation and delay of OnHide.
void SelectHouseController::OnFinishLoadRoom() { SetActive(goPanel, false); }

}  // namespace lumidell
