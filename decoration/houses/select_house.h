#pragma once
// The house and room selection: a row of house tabs and a row of room cards. A card shows the
// room's picture and progress and offers entering the room, which the room view shows behind
// the curtain, or downloading the room's bundle first, with a bar on the card. Downloads go
// through the bundle manager, which runs one download per bundle; this screen starts at most one
// per room and keeps running them while it is closed.
//
// The download address is resolved for each download and used for it only; it is not kept in
// the preferences. A download's progress watcher ends when the download ends, failed or not.

#include <memory>
#include <string>
#include <vector>

#include "core/ui/panel_type.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/weak_ref.h"

namespace lumidell {

namespace platform {
class Animator;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace platform

class DecoRoomData;
class Progress;
class SelectHouseController;
class IFileStorage;

class HouseButton final : public platform::Component {
 public:
  std::string HouseID;
  int ID = 0;
  platform::WeakRef<platform::GameObject> Lock;
  platform::WeakRef<platform::GameObject> Select;
  platform::WeakRef<platform::Text> txtName;
  platform::WeakRef<platform::Image> image;
  platform::WeakRef<SelectHouseController> controller;
  bool isUnlock = false;

  void SetUpData();
  void OnClick();
  void ActiveSelect(bool active);
};

class RoomButton final : public platform::Component {
 public:
  std::shared_ptr<const DecoRoomData> ddr;
  platform::WeakRef<platform::GameObject> goLock, goUnlock, goFull, goDownload, iconDownload;
  platform::WeakRef<platform::GameObject> roomNameFrame;
  platform::WeakRef<platform::Text> txtFuriture, txtRoomName;
  platform::WeakRef<platform::Image> imgIcon, imgUnlockBar, imgprocessBar;
  platform::WeakRef<SelectHouseController> controller;
  bool showBtnEnter = false;
  bool showBtnDownLoad = false;
  bool isPredownload = true;

  void SetUpData(std::shared_ptr<const DecoRoomData> room, bool ignoreDownload);
  void ReSetUpData(bool ignoreDownload);
  void ShowDownload(float percent);
  void HideUIWhenDownloading();
  void OnClick();
  std::string RoomID() const;
};

class SelectHouseController final : public platform::Component {
 public:
  static constexpr ui::PanelType kPanelType = ui::PanelType::SelectHouseController;
  static constexpr double kCloseSeconds = 0.5;
  static constexpr double kEnterDelay = 0.9;

  // The cloud file storage a room's download address is asked of first; none: the fixed folder.
  IFileStorage* fileStorage = nullptr;
  // A storage that has not answered by then is taken as failed.
  static constexpr double kStorageSeconds = 15.0;

  platform::WeakRef<platform::GameObject> goPanel;
  platform::WeakRef<platform::Animator> AniPanel;
  platform::WeakRef<platform::Animator> AniDetailPanel;
  std::vector<platform::WeakRef<HouseButton>> houseButtons;
  platform::WeakRef<platform::GameObject> Content;
  platform::WeakRef<platform::CanvasGroup> canvasGroupContent;
  platform::WeakRef<platform::GameObject> Unlock;
  platform::WeakRef<platform::Text> txtRoomName;
  platform::WeakRef<platform::Text> txtRoomDes;
  platform::WeakRef<platform::GameObject> roomDesFrame;

  std::vector<platform::WeakRef<RoomButton>> roomButtons;
  int CurrentSelectHouse = 0;
  std::string SelectedRoomID;
  std::vector<std::string> DownLoadingRoom;

  void OnShow();
  void OnShowCurrentHouse() { OnShow(); }
  void OnHide();
  void OnSelectHouse(int ID, bool ignoreScroll);
  void OnDownLoadRoom(const std::string& RoomID, bool isSilentDownLoad);
  void OnBtnDownLoadClick() { OnDownLoadRoom(SelectedRoomID, false); }
  void OnBtnEnterClick();
  void OnSelectRoom(const std::string& roomID);
  void OnFinishLoadRoom();
  void OnBtnHouseLockClick() {}
  RoomButton* GetRoomButton(const std::string& RoomID) const;
  bool IsDownloading(const std::string& RoomID) const;

 private:
  platform::Routine FadeIn();
  platform::Routine Download(std::string roomID, std::shared_ptr<const DecoRoomData> room, bool silent);
  platform::Routine WatchProgress(std::string roomID, int house, std::shared_ptr<Progress> progress,
                                  std::shared_ptr<bool> ended);
  void Forget(const std::string& roomID);
  platform::RoutineHandle fade_;
};

// The screen, closed, under `canvas`: one tab per house and `cards` room cards.
SelectHouseController& BuildSelectHouse(platform::GameObject& canvas, int houses = 2, int cards = 3);

}  // namespace lumidell
