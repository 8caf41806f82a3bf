/*
 * Turns a house and a room number into a room standing on the canvas, and works through a saved
 * queue of bundle downloads beside it. InitRoom stores the selection and picks where the bundle
 * comes from; LoadRoomFromAssetBundle then builds the room, and a failure goes through
 * FallBackToFirstRoom, which calls InitRoom again with 0, 0. The selected numbers, the records and
 * currentBundleName are set before any waiting starts, as the later steps read them.
 * CurrentBundleDownload marks the one queued download that runs, and its end starts the next. Both
 * kinds of download share FixedDownLoadAssetBundle, and their callbacks hold the view weakly
 * because it may be gone when they run.
 */
#include "decoration/rooms/deco_controller.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "core/data/data_controller.h"
#include "core/data/deco_ids.h"
#include "core/data/game_data.h"
#include "core/ports/config_texts.h"
#include "decoration/bundles/bundlewick.h"
#include "decoration/ports/file_storage.h"
#include "decoration/ports/room_shell.h"
#include "decoration/rooms/deco_room_controller.h"
#include "decoration/rooms/room_builder.h"
#include "platform/base/asset_store.h"
#include "platform/base/folder_entries.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace lumidell {
namespace {

using platform::GameObject;
using platform::Log;
using platform::WeakRef;

// Seconds of real time between leaving the change-furniture mode and switching its panel off.
constexpr double kPanelOff = 0.3;

// House 1, room 2 gives the bundle "room_1_2", the layout "1_2" inside it and the room id
// "CH1_ROOM2".
std::string BundleName(int h, int r) { return "room_" + std::to_string(h) + "_" + std::to_string(r); }
std::string TemplateName(int h, int r) { return std::to_string(h) + "_" + std::to_string(r); }
std::string RoomId(int h, int r) { return "CH" + std::to_string(h) + "_ROOM" + std::to_string(r); }

// The house and room numbers of "room_<h>_<r>", digits only.
std::optional<std::pair<int, int>> SplitBundleName(std::string_view name) {
  // "room_1_2" leaves "1_2", is cut at the underscore and goes to ParseRoomId as "CH1_ROOM2", so
  // that parser decides what counts as a number. "room_12" has no second underscore and yields
  // nothing.
  if (!name.starts_with("room_")) return std::nullopt;
  const std::string_view rest = name.substr(5);
  const std::size_t cut = rest.find('_');
  if (cut == std::string_view::npos) return std::nullopt;
  const auto room = ParseRoomId("CH" + std::string(rest.substr(0, cut)) + "_ROOM" + std::string(rest.substr(cut + 1)));
  if (!room) return std::nullopt;
  return std::pair{room->house, room->room};
}

// The record of another room's slot, if the save has one; nothing is made.
std::shared_ptr<FurnitureData> FindFurniture(const GameData& game, std::string_view id) {
  // The parsed numbers narrow the search to one house and one room, and only there is the full id
  // compared. Null houses, rooms and slots, and lists that were not filled, are stepped over.
  const auto ids = ParseFurnitureId(id);
  if (!ids) return nullptr;
  for (const auto& house : game.GameDecoHouses) {
    if (!house || house->ID != ids->house || !house->Rooms) continue;
    for (const auto& room : *house->Rooms) {
      if (!room || room->ID != ids->room || !room->Furniture) continue;
      for (const auto& furniture : *room->Furniture) {
        if (furniture && furniture->ID && *furniture->ID == id) return furniture;
      }
    }
  }
  return nullptr;
}

}  // namespace

DecoController::DecoController(DecoControllerServices services) : services_(services) {}
DecoController::~DecoController() = default;

DecoController* DecoController::Instance(const platform::World& world) {
  return platform::KeptInstance<DecoController, platform::KeepRule::FirstWins>::Of(world);
}

// These three are looked up at each call and can be null. Callers test the result, and a coroutine
// asks again after a wait instead of keeping the pointer.
Bundlewick* DecoController::bundles() const { return Bundlewick::Instance(world()); }
DataController* DecoController::data() const { return DataController::Instance(world()); }
IRoomShell* DecoController::shell() const { return world().parts().Get<IRoomShell>(); }

const LoadedBundle* DecoController::currentRoomAb() const {
  const Bundlewick* manager = bundles();
  return manager && !currentBundleName.empty() ? manager->FindBundle(currentBundleName) : nullptr;
}

void DecoController::Start() {
  // The claim comes before the plugs and the coroutine, so a second view leaves here without
  // registering itself as a part or starting a load.
  if (!instance_.Claim(*this)) {
    Log::Warning("DecoController: a room view already runs; this one stays inert");
    return;
  }
  roomViewPlug_ = world().parts().Plug<IRoomView>(*this);
  flyerPlug_ = world().parts().Plug<IFlyerLayer>(*this);
  (void)StartCoroutine(ViewStart());
}

// The curtain is asked for before the configuration is read, and the player's data is looked up
// only after the wait. The saved queue is taken up once InitRoom has returned, which may be while
// the room itself is still downloading.
platform::Routine DecoController::ViewStart() {
  IsFinishLoadRoom = false;
  ShowAnimationChangeRoom(true);
  InitTestData();
  co_await platform::WaitForSeconds{kStartWait};
  DataController* loaded = data();
  if (!loaded) {
    Log::Error("DecoController: no player data; the first room is shown");
    InitRoom(0, 0);
    co_return;
  }
  InitRoom(loaded->GetGameData().CurrentSelectedHouse, loaded->GetGameData().CurrentSelectedRoom);
  // With no download marked as running and none as failed, the front entry is free to start. One
  // call is enough, since the end of each download picks the next entry.
  CurrentBundleDownload.clear();
  failedThisRun_.clear();
  if (DataController* again = data(); again && !again->GetGameData().PreDownLoadBundleQueue.empty()) {
    CheckPreDownloadRoom(again->GetGameData().PreDownLoadBundleQueue.front());
  }
}

void DecoController::InitTestData() {
  // Set before the read, so a missing text is not asked for again by GetHouseDataDefault; that
  // method goes on to the packaged list instead.
  configRead_ = true;
  houseDatas.clear();
  if (auto text = services_.texts.GetText("DecorateConfig"); text) {
    (void)ReadDecorateConfig(*text, houseDatas);
  } else {
    Log::Error("DecoController: no DecorateConfig: " + text.message());
  }
}

// Reads the configuration on first use, so it can be called before ViewStart has done so. Null
// means that neither the list in memory nor the packaged one has the house. Houses handed out
// earlier stay valid when the list is replaced, because the callers share ownership.
std::shared_ptr<const HouseData> DecoController::GetHouseDataDefault(int ID) {
  if (!configRead_) InitTestData();
  const auto find = [&]() -> std::shared_ptr<const HouseData> {
    for (const auto& house : houseDatas) {
      if (house && house->ID == ID) return house;
    }
    return nullptr;
  };
  if (auto house = find()) return house;
  if (services_.packaged == nullptr) return nullptr;
  // A remote list may lack a house the packaged one has: the packaged list replaces it whole.
  if (auto text = services_.packaged->LoadText("DecorateConfig"); text) {
    // Read into a list of its own: if the packaged text cannot be parsed, houseDatas keeps what it
    // had.
    std::vector<std::shared_ptr<HouseData>> packaged;
    if (ReadDecorateConfig(*text, packaged).ok()) houseDatas = std::move(packaged);
  }
  return find();
}

// Searches only the list in memory. Unlike GetHouseDataDefault it neither reads the configuration
// nor turns to the packaged list, so null can also mean that nothing has been read yet.
std::shared_ptr<const DecoRoomData> DecoController::GetDecoRoomData(std::string_view roomID) const {
  for (const auto& house : houseDatas) {
    if (!house) continue;
    if (auto room = house->GetDecoRoomData(roomID)) return room;
  }
  return nullptr;
}

// True also guarantees that InGameDecoRoom is set, which lets GetFurnitureData use it without a
// further test. Matching numbers without a record answer false.
bool DecoController::IsShownRoom(std::string_view FurnitureID) const {
  const auto ids = ParseFurnitureId(FurnitureID);
  return ids && InGameDecoRoom && ids->house == CurrentSelectedHouse && ids->room == CurrentSelectedRoom;
}

std::shared_ptr<FurnitureData> DecoController::GetFurnitureData(const std::string& FurnitureID) {
  if (IsShownRoom(FurnitureID)) return InGameDecoRoom->GetFurniture(FurnitureID);
  // Another room's slot must not gain a record in the shown room: that room could then never
  // count as finished.
  if (const DataController* loaded = data()) {
    if (auto found = FindFurniture(loaded->GetGameData(), FurnitureID)) return found;
  }
  // This record belongs to nobody else: changing it does not reach the save. SetFurnitureStatus is
  // the way to store a state.
  return std::make_shared<FurnitureData>(FurnitureID);
}

int DecoController::GetFurnitureStatus(const std::string& FurnitureID) { return GetFurnitureData(FurnitureID)->Status; }

void DecoController::SetFurnitureStatus(const std::string& FurnitureID, int Status) {
  DataController* loaded = data();
  if (!loaded) return;
  std::shared_ptr<lumidell::InGameDecoRoom> record = InGameDecoRoom;
  // The shown room's record is already at hand; for any other slot it is fetched from the player's
  // data by the room part of the slot's id, house 1 and room 2 as "CH1_ROOM2". The same path
  // serves when the numbers match but no record is held.
  if (!IsShownRoom(FurnitureID)) {
    const auto ids = ParseFurnitureId(FurnitureID);
    if (!ids) {
      Log::Error("SetFurnitureStatus: not a furniture id: " + FurnitureID);
      return;
    }
    record = loaded->GetInGameDecoRoom(RoomId(ids->house, ids->room));
  }
  if (!record) return;
  // A failed save is only logged; the caller gets no sign of it.
  if (auto saved = record->SetFurnitureStatus(FurnitureID, Status, *loaded); !saved) {
    Log::Error("SetFurnitureStatus: " + saved.message());
  }
}

void DecoController::ActiveRoom(bool active) {
  if (DecoRoomController* room = dcr.get()) room->gameObject().SetActive(active);
}

void DecoController::ShowAnimationChangeRoom(bool showBackgroundLoading) {
  if (IRoomShell* s = shell()) s->ShowRideau(showBackgroundLoading);
}

void DecoController::HideAnimationChangeRoom() {
  if (IRoomShell* s = shell()) s->HideRideau();
}

void DecoController::ActiveChangeFurnitureItemButton(bool active) {
  if (DecoRoomController* room = dcr.get()) room->ActiveChangeFurnitureItemButton(active);
}

// The choice is written to the save before anyone knows whether the room can be loaded, which is
// why FallBackToFirstRoom has to put it back after its own call. The records are fetched before
// the room is built, so that GetFurnitureData answers from the new room and not from the one being
// left.
void DecoController::InitRoom(int House_ID, int Room_ID) {
  DataController* loaded = data();
  if (loaded) {
    loaded->GetGameData().CurrentSelectedHouse = House_ID;
    loaded->GetGameData().CurrentSelectedRoom = Room_ID;
  }
  if (dcr) ActiveRoom(true);
  CurrentSelectedHouse = House_ID;
  CurrentSelectedRoom = Room_ID;
  if (loaded) {
    InGameDecoHouse = loaded->GetInGameDecoHouse(House_ID);
    InGameDecoRoom = InGameDecoHouse ? InGameDecoHouse->GetInGameDecoRoom(Room_ID, *this) : nullptr;
  }
  oldBundleName.clear();
  currentBundleName.clear();
  if (!dcr) {
    if (GameObject* canvas = Canvas.get()) dcr = canvas->GetComponentInChildren<DecoRoomController>(true);
  }
  const std::string roomID = RoomId(House_ID, Room_ID);
  if (DecoRoomController* held = dcr.get()) {
    // The wanted room already stands: nothing is rebuilt or unloaded. The bundle name was cleared
    // above and has to be set again, or currentRoomAb would find nothing.
    if (held->RoomID == roomID) {
      currentBundleName = BundleName(House_ID, Room_ID);
      HideAnimationChangeRoom();
      return;
    }
    // The name is taken while the old room still exists, and its bundle is released only after the
    // room was handed over for destruction. A room id that cannot be parsed gives "room_-1_-1", as
    // both numbers are then -1.
    oldBundleName = BundleName(held->HouseNumber(), held->RoomNumber());
    world().Destroy(held->gameObject());
    dcr.reset();
    if (Bundlewick* manager = bundles()) manager->UnloadBundle(oldBundleName, true, 0);
  }
  const std::string templateName = TemplateName(House_ID, Room_ID);
  const std::string bundleName = BundleName(House_ID, Room_ID);
  if (loaded) {
    loaded->AddUnlockRoom(roomID);
    loaded->AddUnlockApartment(DecoIds::House(House_ID));
  }
  currentBundleName = bundleName;
  Bundlewick* manager = bundles();
  if (!manager) {
    Log::Error("InitRoom: no bundle manager");
    HideAnimationChangeRoom();
    // The load is over, without a room: whoever waits for it goes on.
    IsFinishLoadRoom = true;
    return;
  }
  // The first room takes neither the cache nor the download path. Its bundle is looked up straight
  // after this call, so it has to be loaded by the time the call returns.
  if (roomID == kFirstRoomID) {
    manager->LoadDefaultRoom0_0();
    LoadRoomFromAssetBundle(bundleName, templateName);
    return;
  }
  if (manager->FindBundle(bundleName)) {
    LoadRoomFromAssetBundle(bundleName, templateName);
    return;
  }
  WeakRef<DecoController> self(*this);
  // The callbacks may run after this method has ended, so they hold copies of the names and a weak
  // reference to the view. On failure the first room is shown and the cached entry is removed, so
  // that a later visit does not meet the same unreadable copy.
  if (IsCached(bundleName)) {
    manager->LoadBundleFromLocalStorage(
        "", bundleName,
        [self, bundleName, templateName](const LoadedBundle&) {
          if (DecoController* view = self.get()) view->LoadRoomFromAssetBundle(bundleName, templateName);
        },
        [self, bundleName](const std::string& message) {
          DecoController* view = self.get();
          if (!view) return;
          view->FallBackToFirstRoom("the cached " + bundleName + " cannot be loaded: " + message);
          if (Bundlewick* m = view->bundles()) (void)platform::RemoveEntry(m->CachePath(bundleName));
        });
    return;
  }
  // The link may stay empty, and the download is tried all the same: when the address lookup
  // fails, FixedDownLoadAssetBundle uses the fixed address made from the bundle name. The
  // background queue, in contrast, drops a room without a link.
  std::string link;
  if (auto house = GetHouseDataDefault(House_ID)) {
    if (auto room = house->GetDecoRoomData(Room_ID); room && room->LinkDownloadAsset) link = *room->LinkDownloadAsset;
  }
  (void)StartCoroutine(IEPrepareDownLoadLink(bundleName, templateName, link));
}

// The strings are taken by value because the coroutine goes on after InitRoom has returned and its
// locals are gone.
platform::Routine DecoController::IEPrepareDownLoadLink(std::string bundleName, std::string templateName,
                                                        std::string link) {
  Bundlewick* manager = bundles();
  if (!manager) co_return;
  co_await manager->CheckInternetConnection(nullptr);
  // Asked for again, since the manager may have gone during the connection check.
  manager = bundles();
  if (!manager || !manager->hasInternet) {
    FallBackToFirstRoom("no internet for " + bundleName);
    co_return;
  }
  WeakRef<DecoController> self(*this);
  FixedDownLoadAssetBundle(
      manager->GetURLDownLoad(link), bundleName,
      [self, bundleName, templateName] {
        if (DecoController* view = self.get()) view->LoadRoomFromAssetBundle(bundleName, templateName);
      },
      [self, bundleName] {
        if (DecoController* view = self.get()) view->FallBackToFirstRoom("the download of " + bundleName + " failed");
      });
}

void DecoController::FallBackToFirstRoom(const std::string& why) {
  Log::Warning("DecoController: " + why + "; showing the first room");
  if (!CallbackAction.empty()) {
    // The step belonged to the room that failed: a finish for one of its slots, or its new-room
    // pop-up and gifts, would run on the first room instead.
    Log::Warning("DecoController: dropped the follow-up \"" + CallbackAction + "\" of the room that failed");
    CallbackAction.clear();
    if (IRoomShell* s = shell()) s->ReleaseInputBlocker();
  }
  IsSelect1 = false;
  // The first room is shown for this time only: the save keeps the room the player chose, so
  // the next start tries it again instead of opening the first house.
  DataController* loaded = data();
  const std::optional<std::pair<int, int>> chosen =
      loaded ? std::optional(
                   std::pair{loaded->GetGameData().CurrentSelectedHouse, loaded->GetGameData().CurrentSelectedRoom})
             : std::nullopt;
  // InitRoom writes 0, 0 over the saved choice. If the save held house 2, room 3, it holds 2, 3
  // again afterwards, while the view's own CurrentSelectedHouse and CurrentSelectedRoom stay 0, 0,
  // which IsShownRoom needs to match the slots on screen.
  InitRoom(0, 0);
  if (chosen && (loaded = data()) != nullptr) {
    loaded->GetGameData().CurrentSelectedHouse = chosen->first;
    loaded->GetGameData().CurrentSelectedRoom = chosen->second;
  }
}

// The common last step of the built-in, loaded, cached and downloaded paths. It relies on InitRoom
// having set the selected numbers, which choose the room's configuration and decide whether a
// fallback is possible.
void DecoController::LoadRoomFromAssetBundle(const std::string& bundleName, const std::string& objectName) {
  Log::Info("LoadRoomFromAssetBundle");
  const LoadedBundle* bundle = bundles() ? bundles()->FindBundle(bundleName) : nullptr;
  GameObject* canvas = Canvas.get();
  DecoRoomController* room = nullptr;
  if (bundle && canvas) {
    auto layout = bundle->FindLayout(objectName);
    if (layout) {
      room = &BuildRoom(*canvas, objectName, *layout, *bundle);
    } else {
      Log::Error("LoadRoomFromAssetBundle: " + layout.message());
    }
  } else {
    Log::Error("LoadRoomFromAssetBundle: " + bundleName + (canvas ? " is not loaded" : ": no canvas"));
  }
  if (!room) {
    // Only a room other than the first may fall back. If the first room itself cannot be built,
    // the load ends here without a room; falling back again would call InitRoom and this method
    // without end.
    if (RoomId(CurrentSelectedHouse, CurrentSelectedRoom) != kFirstRoomID) {
      FallBackToFirstRoom(bundleName + " has no room " + objectName);
      return;
    }
    HideAnimationChangeRoom();
    IsFinishLoadRoom = true;
    return;
  }
  room->gameObject().SetAsFirstSibling();
  dcr = room;
  // May stay null when the house or room is not configured; the slots then show their saved state
  // without a price.
  std::shared_ptr<const DecoRoomData> config;
  if (auto house = GetHouseDataDefault(CurrentSelectedHouse)) config = house->GetDecoRoomData(CurrentSelectedRoom);
  room->SetUpData(config);
  // The curtain opens only after the slots are filled, so a half-prepared room is not seen.
  HideAnimationChangeRoom();
  IsFinishLoadRoom = true;
}

// With addPanelType false only the shell's ShowPanel call is left out; the menu is still hidden
// and the slots still enter the mode. OnHide undoes these steps.
void DecoController::ShowChangeFurniture(bool addPanelType) {
  IRoomShell* s = shell();
  if (addPanelType && s) s->ShowPanel(*this, room_panel::kChangeFurniture);
  if (s) s->HideAllMainMenuUI(false);
  isChangingFurniture = true;
  if (GameObject* panel = goPanelChangeFurniture.get()) panel->SetActive(true);
  if (DecoRoomController* room = dcr.get()) room->ShowChangeFurnitureItem();
}

void DecoController::OnHide() {
  IRoomShell* s = shell();
  if (s) s->HidePanel(*this);
  isChangingFurniture = false;
  if (s) s->ShowAllMainMenuUI(false);
  if (DecoRoomController* room = dcr.get()) room->HideChangeFurnitureItem();
  // Handed over as a parameter, not captured: the lambda object is gone at the end of the
  // statement, while the coroutine reads its copy 0.3 seconds later. The reference is weak in case
  // the panel is destroyed meanwhile.
  WeakRef<GameObject> panel = goPanelChangeFurniture;
  (void)StartCoroutine([](WeakRef<GameObject> p) -> platform::Routine {
    co_await platform::WaitForSecondsRealtime{kPanelOff};
    if (GameObject* o = p.get()) o->SetActive(false);
  }(panel));
}

// --- background downloads --------------------------------------------------------------------

bool DecoController::IsCached(const std::string& bundleName) const {
  const Bundlewick* manager = bundles();
  if (!manager) return false;
  // A bundle still streaming is not cached yet, whatever its folder shows.
  const auto& streaming = manager->CurrentDownLoadBundle;
  if (std::find(streaming.begin(), streaming.end(), bundleName) != streaming.end()) return false;
  return manager->HasPredownload(bundleName);
}

std::string DecoController::NextQueued(const GameData& gameData) const {
  // If "room_1_1" has failed and "room_1_2" stands behind it, the answer is "room_1_2"; the failed
  // entry keeps its place.
  for (const std::string& name : gameData.PreDownLoadBundleQueue) {
    if (!failedThisRun_.contains(name)) return name;
  }
  return {};
}

// Without player data there is no queue to write to, and the request is ignored.
void DecoController::CheckPreDownloadRoom(const std::string& roomBundle) {
  if (DataController* loaded = data()) CheckPreDownloadRoom(loaded->GetGameData(), roomBundle);
}

void DecoController::CheckPreDownloadRoom(GameData& gameData, const std::string& roomBundle) {
  auto& queue = gameData.PreDownLoadBundleQueue;
  if (IsCached(roomBundle)) {
    // Removed before the next entry is looked for, so each nested call works on a shorter queue
    // and the chain ends even if all entries are cached.
    std::erase(queue, roomBundle);
    // The chain goes on with the next entry instead of stopping at a cached one.
    if (CurrentBundleDownload.empty()) {
      if (std::string next = NextQueued(gameData); !next.empty()) CheckPreDownloadRoom(gameData, next);
    }
    return;
  }
  // A name is queued once however often it is asked for. It stays in the queue while it downloads
  // and leaves on success, so a run that is cut short finds it again.
  if (std::find(queue.begin(), queue.end(), roomBundle) == queue.end()) queue.push_back(roomBundle);
  // One queued download at a time: the new entry waits until the running one ends and calls this
  // method for the next.
  if (!CurrentBundleDownload.empty()) return;
  if (failedThisRun_.contains(roomBundle)) {
    // Tried once in this run already; the next start tries it again.
    if (std::string next = NextQueued(gameData); !next.empty()) StartQueued(gameData, next);
    return;
  }
  StartQueued(gameData, roomBundle);
}

void DecoController::StartQueued(GameData& gameData, const std::string& name) {
  std::string link;
  // "room_1_2" leads to house 1, room 2 and that room's link. A name that cannot be split, an
  // unknown house or room, or an absent link all leave the link empty.
  if (auto ids = SplitBundleName(name)) {
    if (auto house = GetHouseDataDefault(ids->first)) {
      if (auto room = house->GetDecoRoomData(ids->second); room && room->LinkDownloadAsset) {
        link = *room->LinkDownloadAsset;
      }
    }
  }
  Bundlewick* manager = bundles();
  if (link.empty() || !manager) {
    // Nothing to fetch it from: it leaves the queue, and the queue goes on.
    Log::Warning("CheckPreDownloadRoom: " + name + " has no configured room; dropped from the queue");
    std::erase(gameData.PreDownLoadBundleQueue, name);
    if (std::string next = NextQueued(gameData); !next.empty()) CheckPreDownloadRoom(gameData, next);
    return;
  }
  // Marked before the download is started, so requests that arrive meanwhile only join the queue.
  CurrentBundleDownload = name;
  WeakRef<DecoController> self(*this);
  // Runs when the download has ended, so it fetches the player's data afresh and does not keep the
  // reference this method was given.
  const auto goOn = [self](const std::string& done, bool ok) {
    DecoController* view = self.get();
    if (!view) return;
    DataController* loaded = view->data();
    if (!loaded) return;
    GameData& game = loaded->GetGameData();
    if (ok) {
      std::erase(game.PreDownLoadBundleQueue, done);
    } else {
      Log::Warning("CheckPreDownloadRoom: " + done + " failed; it stays queued for the next start");
      view->failedThisRun_.insert(done);
    }
    // The mark has to go before the next entry is checked, or CheckPreDownloadRoom would take the
    // finished download for a running one and stop. A failed name is already in failedThisRun_ by
    // now, so NextQueued does not offer it again.
    if (view->CurrentBundleDownload == done) view->CurrentBundleDownload.clear();
    if (std::string next = view->NextQueued(game); !next.empty()) view->CheckPreDownloadRoom(game, next);
  };
  FixedDownLoadAssetBundle(
      manager->GetURLDownLoad(link), name, [goOn, name] { goOn(name, true); }, [goOn, name] { goOn(name, false); });
}

void DecoController::FixedDownLoadAssetBundle(const std::string& url, const std::string& bundleName,
                                              std::function<void()> callBackSucces,
                                              std::function<void()> callBackFail) {
  // Each download keeps its own address; another download never sees it.
  auto address = std::make_shared<std::string>();
  // The lookup's callback and WaitAndLoad share these two values, which outlive this call. The
  // flag is separate from the address because an empty address can also be an answer.
  auto answered = std::make_shared<bool>(false);
  Bundlewick* manager = bundles();
  const std::string fallback = manager ? manager->CombineForceDownLink(bundleName) : std::string();
  if (services_.storage) {
    services_.storage->GetDownloadUrl(url, [address, answered, fallback](platform::Result<std::string> found) {
      *address = found ? *found : fallback;
      *answered = true;
    });
  } else {
    *address = fallback;
    *answered = true;
  }
  (void)StartCoroutine(WaitAndLoad(bundleName, address, answered, std::move(callBackSucces), std::move(callBackFail)));
}

platform::Routine DecoController::WaitAndLoad(std::string bundleName, std::shared_ptr<std::string> address,
                                              std::shared_ptr<bool> answered, std::function<void()> success,
                                              std::function<void()> fail) {
  while (!*answered) co_await platform::NextFrame{};
  co_await platform::WaitForSeconds{0.1};
  // Both captures hold for as long as the lambda is used: it lives in the coroutine's frame
  // together with bundleName.
  const auto streaming = [this, &bundleName] {
    const Bundlewick* manager = bundles();
    if (!manager) return false;
    const auto& list = manager->CurrentDownLoadBundle;
    return std::find(list.begin(), list.end(), bundleName) != list.end();
  };
  // The same bundle can be wanted twice, such as by the queue and by a player opening that room.
  // The second request waits, frame by frame, until the first leaves the list, and then loads. A
  // missing manager counts as not streaming, which ends the loop and keeps the log line from
  // reading a null one.
  if (streaming()) {
    while (streaming()) {
      Log::Info("Wait DownLoad Finish " + std::to_string(bundles()->CurrentDownLoadBundle.size()));
      co_await platform::NextFrame{};
    }
    co_await platform::WaitForSeconds{0.1};
  } else {
    Log::Info("FixedDownLoadAssetBundle: " + bundleName + " is not streaming; loading it now");
  }
  Bundlewick* manager = bundles();
  if (!manager) {
    // The failure is reported even here, so that the room view falls back and the queue moves on.
    if (fail) fail();
    co_return;
  }
  manager->LoadBundle(
      *address, bundleName,
      [success](const LoadedBundle&) {
        if (success) success();
      },
      [fail](const std::string&) {
        if (fail) fail();
      },
      true);
}

}  // namespace lumidell
