#pragma once
// The room view of the home scene: it shows one room of one house at a time, built from the
// room's bundle (built in, already loaded, read from the cache or downloaded), switches rooms
// while the home display's curtain covers the screen, and falls back to the first room when a
// room can be neither loaded nor downloaded. It answers the furniture state to the slots, runs
// the change-furniture mode, carries the step the display runs once the curtain has opened
// (CallbackAction), and downloads the bundles of rooms the player will need in the background.
//
// It plugs itself into the world's parts as IRoomView (the houses and the download queue the
// player's data asks for) and as IFlyerLayer: a layer of its canvas, drawn over the home
// display, is where the reward flyers fly.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/deco_records.h"
#include "core/data/house_data.h"
#include "core/ports/room_view.h"
#include "decoration/ports/flyer_layer.h"
#include "platform/engine/component.h"
#include "platform/engine/kept_instance.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class GameObject;
class IAssetSource;
}  // namespace platform

class Bundlewick;
class DataController;
class DecoRoomController;
class GameData;
class IConfigTexts;
class IFileStorage;
class IRoomShell;
class LoadedBundle;

struct DecoControllerServices {
  IConfigTexts& texts;  // "DecorateConfig", remote value first
  // The packaged "DecorateConfig", which replaces a list that lacks a house. May be null.
  const platform::IAssetSource* packaged = nullptr;
  // Where download addresses come from; null: every lookup fails and the fixed address is used.
  IFileStorage* storage = nullptr;
};

class DecoController final : public platform::Component, public IRoomView, public IFlyerLayer {
 public:
  static constexpr const char* kFirstRoomID = "CH0_ROOM0";
  static constexpr double kStartWait = 0.8;

  explicit DecoController(DecoControllerServices services);
  ~DecoController() override;

  static DecoController* Instance(const platform::World& world);

  platform::WeakRef<platform::GameObject> Canvas;
  // Where the reward flyers fly; the canvas itself when absent.
  platform::WeakRef<platform::GameObject> FlyerLayer;
  int CurrentSelectedHouse = 0;
  int CurrentSelectedRoom = 0;
  std::vector<std::shared_ptr<HouseData>> houseDatas;
  platform::WeakRef<DecoRoomController> dcr;
  std::shared_ptr<lumidell::InGameDecoHouse> InGameDecoHouse;
  std::shared_ptr<lumidell::InGameDecoRoom> InGameDecoRoom;
  bool IsSelect1 = false;
  platform::WeakRef<platform::GameObject> goPanelChangeFurniture;
  bool isChangingFurniture = false;
  std::string CurrentBundleDownload;
  std::string oldBundleName;
  std::string currentBundleName;
  std::string CallbackAction;
  bool IsFinishLoadRoom = false;

  // The bundle of the room on screen (looked up, so a released bundle is never read).
  const LoadedBundle* currentRoomAb() const;
  // The shell's side, when one is plugged.
  IRoomShell* shell() const;

  void InitRoom(int House_ID, int Room_ID);
  void LoadRoomFromAssetBundle(const std::string& bundleName, const std::string& objectName);
  void InitTestData();
  std::shared_ptr<const HouseData> GetHouseDataDefault(int ID) override;
  std::shared_ptr<const DecoRoomData> GetDecoRoomData(std::string_view roomID) const;

  // The state of a furniture slot. A slot of the room on screen is read from (and made in) that
  // room's record; a slot of another room is read from that room's record without making
  // anything, and answers locked when it has none.
  std::shared_ptr<FurnitureData> GetFurnitureData(const std::string& FurnitureID);
  int GetFurnitureStatus(const std::string& FurnitureID);
  void SetFurnitureStatus(const std::string& FurnitureID, int Status);

  void ActiveRoom(bool active);
  void ShowAnimationChangeRoom(bool showBackgroundLoading);
  void HideAnimationChangeRoom();
  void ActiveChangeFurnitureItemButton(bool active);
  void ShowChangeFurniture(bool addPanelType);
  void OnHide();
  void HideChangeFurniture() { OnHide(); }

  // --- background downloads ------------------------------------------------------------------
  // Queues `roomBundle` in the save's queue and starts the next download when none runs.
  void CheckPreDownloadRoom(GameData& gameData, const std::string& roomBundle) override;
  void CheckPreDownloadRoom(const std::string& roomBundle);
  void FixedDownLoadAssetBundle(const std::string& url, const std::string& bundleName,
                                std::function<void()> callBackSucces, std::function<void()> callBackFail);

  // --- IFlyerLayer --------------------------------------------------------------------------
  platform::GameObject* FlyerParent() override { return FlyerLayer ? FlyerLayer.get() : Canvas.get(); }

 protected:
  void Start() override;

 private:
  platform::Routine ViewStart();
  platform::Routine IEPrepareDownLoadLink(std::string bundleName, std::string templateName, std::string link);
  platform::Routine WaitAndLoad(std::string bundleName, std::shared_ptr<std::string> address,
                                std::shared_ptr<bool> answered, std::function<void()> success,
                                std::function<void()> fail);
  // The failed room's follow-up is dropped before the first room is shown.
  void FallBackToFirstRoom(const std::string& why);
  // The next queued bundle not tried in this run, "" when none.
  std::string NextQueued(const GameData& gameData) const;
  void StartQueued(GameData& gameData, const std::string& name);
  bool IsCached(const std::string& bundleName) const;
  bool IsShownRoom(std::string_view FurnitureID) const;

  Bundlewick* bundles() const;
  DataController* data() const;

  DecoControllerServices services_;
  bool configRead_ = false;
  // Queued bundles whose download failed in this run; they stay queued for the next start.
  std::set<std::string, std::less<>> failedThisRun_;
  platform::PartPlug roomViewPlug_;
  platform::PartPlug flyerPlug_;
  platform::KeptInstance<DecoController, platform::KeepRule::FirstWins> instance_;
};

}  // namespace lumidell
