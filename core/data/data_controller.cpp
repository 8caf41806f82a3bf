/*
 * Starts the controller, makes new players and moves the record between memory and disk. Both
 * SaveData overloads end in WriteSaveFile, which holds the test of savingBlocked_, so a blocked
 * run refuses either kind of save. ReadSaveFile decodes into a separate record and makes it the
 * live one only then, because BringUpToDate works on gameData. ResetData draws its starting tasks
 * from ListGameTasksData, so the texts have to be parsed before a new player is made.
 */
#include "core/data/data_controller.h"

#include <cstdio>
#include <system_error>

#include "core/data/config_readers.h"
#include "core/data/save_file.h"
#include "core/ports/cloud_copy.h"
#include "core/ports/config_texts.h"
#include "core/ports/main_board.h"
#include "core/ports/room_view.h"
#include "core/ports/shop_rules.h"
#include "core/ports/task_engine.h"
#include "core/time/game_clock.h"
#include "core/time/tool_helper.h"
#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/run_control.h"
#include "platform/engine/world.h"

namespace lumidell {
namespace {

using platform::Log;
using platform::Status;

// Fixed widths with leading zeros make the names sort by time: hour 9, minute 7, second 2 end the
// name in "-090702".
std::string TimeForFileName(const platform::CalendarTime& t) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buffer;
}

}  // namespace

DataController::DataController(const std::filesystem::path& dataFolder, DataControllerServices services)
    : dataPath(dataFolder / SaveFile::kFileName), services_(services) {}

DataController::~DataController() = default;

DataController* DataController::Instance(const platform::World& world) {
  return platform::KeptInstance<DataController, platform::KeepRule::FirstWins>::Of(world);
}

void DataController::Start() {
  // A later copy (a scene loaded again) stays inert and leaves the first one in charge.
  if (!instance_.Claim(*this)) return;
  if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
  // Until this has run runControl_ is null, so LoadLocalData tests it before asking for a stop.
  runControl_ = world().services().Get<platform::IRunControl>();
}

// Looked up on each call because the board comes and goes with its scene; callers should not keep
// the pointer across a scene change.
IMainBoard* DataController::MainBoard() const { return services_.parts.Get<IMainBoard>(); }

IRoomView* DataController::RoomView() const { return services_.parts.Get<IRoomView>(); }

double DataController::Now() const { return services_.gameClock.GetUnixTimeStampNow(false); }

std::shared_ptr<IAPData> DataController::NewShopState() const {
  // One clock reading serves both the time stamp and the choice of pack, so the two cannot fall on
  // different sides of midnight.
  const platform::CalendarTime today = services_.deviceClock.LocalNow();
  return std::make_shared<IAPData>(true, platform::SecondsSince2000(today),
                                   services_.shopRules.NewPlayerSaleOfTheDayPack(today));
}

GameData DataController::NewGameData() const { return GameData(Now(), NewShopState()); }

Status DataController::SaveData(bool postData) {
  // Stamped before the write so that the file carries the time; a failed write leaves the new
  // stamp in memory.
  gameData.SaveTime = Now();
  if (Status written = WriteSaveFile(); !written) return written;
  if (postData) services_.cloudCopy.PostData(gameData);
  return Status::Ok();
}

Status DataController::SaveData(GameData gameData2) {
  // The live record is replaced before the write, so when the write fails or is refused, memory
  // holds the new record while the file keeps the old one.
  gameData = std::move(gameData2);
  return WriteSaveFile();
}

Status DataController::WriteSaveFile() {
  if (savingBlocked_) {
    return platform::Error{"SaveData: not saved, " + dataPath.string() + " is left as it was found this run"};
  }
  // The stream goes to a temporary file that replaces "data.dat" only once it is complete on
  // disk: a crash or a full disk mid-save leaves the previous save as it was.
  Status written = platform::WriteFileAtomic(dataPath, SaveFile::Encode(gameData));
  // Here the new file is already in place, so callers get success and SaveData(true) goes on to
  // upload.
  if (!written && written.error().kind == platform::ErrorKind::NotDurable) {
    Log::Warning("SaveData: the save was written but may not survive a power cut: " + written.message());
    return Status::Ok();
  }
  if (!written) Log::Error("SaveData: the save was not written: " + written.message());
  return written;
}

std::shared_ptr<GameTask> DataController::GetGameTaskData(const std::string& GameTaskID) const {
  for (const auto& task : ListGameTasksData) {
    if (task->TaskID == GameTaskID) return task;
  }
  return nullptr;
}

Status DataController::ResetData() {
  gameData = NewGameData();

  // A missing or broken starting text leaves that part empty: the player still gets a game.
  if (auto board = services_.configTexts.GetText(ConfigKey::kFirstBoardData); board.ok()) {
    (void)ReadFirstBoardData(*board, gameData.IIDOnBoard, services_.guids);
  } else {
    Log::Error("ResetData: no First_Board_Data: " + board.message());
  }

  gameData.CurrentTasks.clear();
  for (const auto& task : ListGameTasksData) {
    const auto& requirements = task->UnlockRequirements;
    // Only the first requirement decides whether a task is open from the start. A task without an
    // id or without requirements is passed over.
    if (task->TaskID && !requirements.empty() && requirements.front().Key == "0") {
      services_.taskEngine.AddGameDataCurrentTask(*this, *task->TaskID);
    }
  }

  if (auto drops = services_.configTexts.GetText(ConfigKey::kFirstDropsData); drops.ok()) {
    (void)ReadFirstDropsData(*drops, gameData.ListInitItemIDs);
  } else {
    Log::Error("ResetData: no First_Drops_Data: " + drops.message());
  }

  // Runs after the starting tasks were added, since the list of definitions follows the record's
  // CurrentTasks. A failure is logged and the new player is still saved.
  if (Status rebuilt = services_.taskEngine.ReSetListGameCurrentTasks(*this); !rebuilt) {
    Log::Error("ResetData: the current tasks were not rebuilt: " + rebuilt.message());
  }
  services_.shopRules.SetUpIAPData(*gameData.IAPData);
  // No upload, so a reset by itself leaves the cloud copy alone.
  return SaveData(false);
}

// A decoding error leaves the live record untouched. An error from BringUpToDate comes after the
// record was replaced; LoadLocalData answers both by making a new player.
Status DataController::ReadSaveFile(const std::string& bytes) {
  GameData record = NewGameData();
  if (Status decoded = SaveFile::Decode(bytes, record); !decoded) return decoded;
  CompleteLoadedItems(record, services_.guids);
  gameData = std::move(record);
  return BringUpToDate();
}

bool DataController::MoveAsideUnreadable() {
  // Never over an earlier broken copy: that may be the one somebody wants back.
  auto kept = platform::KeepAside(
      dataPath, std::string(SaveFile::kFileName) + ".broken-" + TimeForFileName(services_.deviceClock.LocalNow()));
  if (!kept) {
    Log::Error("LoadLocalData: could not move the unreadable save file aside: " + kept.message());
    return false;
  }
  Log::Warning("LoadLocalData: moved the unreadable save file to " + kept->string());
  return true;
}

}  // namespace lumidell
