#pragma once
// The single manager of the player's data: it holds the live save record, writes it to
// "data.dat" in the data folder and reads it back, or makes a new player. It lives on a kept
// object of the first scene and is reached through Instance() while it is alive.
//
// Every outward call goes through an interface handed in at construction: the game clock, the
// device clock, the GUID source, the configuration texts, and the higher subsystems (task
// engine, shop rules, cloud copy, the loading rules that bring a save up to date).
//
// The file is written atomically: the new stream goes to a temporary file beside "data.dat",
// which is flushed and renamed over it, so a crash or a full disk during a save leaves the
// previous save whole. A file that exists but cannot be read is moved aside
// ("data.dat.broken-<time>") before a new player replaces it, so it can still be looked at.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "core/data/game_task.h"
#include "core/data/save_data.h"
#include "platform/base/clock.h"
#include "platform/base/result.h"
#include "platform/engine/component.h"

namespace lumidell {

namespace platform {
class IGuidSource;
}

class IGameClock;
class IConfigTexts;
class ITaskEngine;
class IShopRules;
class ICloudCopy;
class ILoadedDataUpdate;

struct DataControllerServices {
  const IGameClock& gameClock;
  const platform::ICalendarClock& deviceClock;
  platform::IGuidSource& guids;
  IConfigTexts& configTexts;  // "First_Board_Data", "First_Drops_Data"
  ITaskEngine& taskEngine;
  IShopRules& shopRules;
  ICloudCopy& cloudCopy;
  ILoadedDataUpdate& loadedDataUpdate;
};

class DataController final : public platform::Component, public ISaveData {
 public:
  // The services must outlive the controller.
  DataController(const std::filesystem::path& dataFolder, DataControllerServices services);
  ~DataController() override;

  // The live controller, or nullptr before the first one starts and after it is destroyed.
  static DataController* Instance();

  // The full path of "data.dat".
  std::filesystem::path dataPath;
  // The task definitions of "Task_Data", in text order.
  std::vector<std::shared_ptr<GameTask>> ListGameTasksData;

  // Stamps `SaveTime` with the game clock and writes the live record; with `postData` the cloud
  // copy gets it afterwards. A failed write is logged and returned, and nothing is uploaded.
  platform::Status SaveData(bool postData) override;
  // Makes `gameData2` the live record and writes it, without stamping and without upload (the
  // cloud copy replacing the local one).
  platform::Status SaveData(GameData gameData2);
  // Makes a new player and saves it; the result is that of the save.
  platform::Status ResetData();
  GameData& GetGameData() { return gameData; }
  const GameData& GetGameData() const { return gameData; }

  // Reads "data.dat" into the live record, or makes a new player when there is no file or it
  // cannot be read (it is moved aside first and the log says where to).
  void LoadLocalData();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  double Now() const;
  std::shared_ptr<IAPData> NewShopState() const;
  GameData NewGameData() const;
  platform::Status WriteSaveFile();
  platform::Status ReadSaveFile(const std::string& bytes);
  void MoveAsideUnreadable();

  DataControllerServices services_;
  GameData gameData;
};

}  // namespace lumidell
