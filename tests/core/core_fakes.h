#pragma once
// Stand-ins for the services the core's data code calls, and a field-by-field view of records
// for comparing them.

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/data/data_controller.h"
#include "core/ports/ads_rules.h"
#include "core/ports/bundle_manager.h"
#include "core/ports/cloud_copy.h"
#include "core/ports/config_texts.h"
#include "core/ports/game_analytics.h"
#include "core/ports/hud_displays.h"
#include "core/ports/player_classify.h"
#include "core/ports/reminders.h"
#include "core/ports/scenes.h"
#include "core/ports/shop_rules.h"
#include "core/ports/task_engine.h"
#include "core/time/game_clock.h"
#include "platform/base/clock.h"
#include "platform/base/guid.h"
#include "platform/base/memory_preferences.h"
#include "platform/engine/part_registry.h"
#include "platform/json/fields.h"

namespace lumidell::testing {

class ManualGameClock final : public IGameClock {
 public:
  double GetUnixTimeStampNow(bool serverTime) const override;
  void ClearTimers() override;
  double now = 820540800.0;  // 2026-01-01 00:00 as a game stamp
  double server = 0;
  int clears = 0;
};

class MapConfigTexts final : public IConfigTexts {
 public:
  platform::Result<std::string> GetText(std::string_view key) override;
  std::map<std::string, std::string> texts;
  std::vector<std::string> asked;  // every key asked for, in order
};

class RecordingShopRules final : public IShopRules {
 public:
  std::array<std::string, 2> NewPlayerSaleOfTheDayPack(const platform::CalendarTime&) override;
  void SetUpIAPData(IAPData&) override;
  int setUps = 0;
};

class RecordingCloudCopy final : public ICloudCopy {
 public:
  void PostData(const GameData& gameData) override;
  std::vector<double> posted;  // SaveTime of each upload
};

// The stand-in task engine, which can be made to fail the rebuild of a loaded save.
class ScriptedTaskEngine final : public ITaskEngine {
 public:
  void AddGameDataCurrentTask(DataController& data, const std::string& TaskID) override;
  platform::Status ReSetListGameCurrentTasks(DataController& data) override;
  platform::Status ReCheckGameTask(DataController&) override;
  RecordOnlyTaskEngine inner;
  std::optional<std::string> failWith;
  int rebuilds = 0;
  int rechecks = 0;
};

struct AnalyticsCall {
  std::string name;
  AnalyticsParameters parameters;       // events
  std::optional<std::string> property;  // user properties
  bool operator==(const AnalyticsCall&) const = default;
};

class RecordingGameAnalytics final : public IGameAnalytics {
 public:
  void FASetEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  void FALogEvent(std::string_view name) override;
  void FASetUserProperty(std::string_view name, std::string_view property) override;
  // The value of the last setting of that user property.
  std::optional<std::string> Property(const std::string& name) const;
  int Count(const std::string& name) const;
  std::vector<AnalyticsCall> calls;
};

class CountingAdsRules final : public IAdsRules {
 public:
  void InitAds() override;
  void ShowInterstitial(int trigger) override;
  int inits = 0;
  std::vector<int> interstitials;
};

class CountingReminders final : public IReminders {
 public:
  void SetUpNotification() override;
  void ResetSetPush830() override;
  int setUps = 0;
};

class CountingPlayerClassify final : public IPlayerClassify {
 public:
  void LoadData() override;
  int GetPlayerClassifyLevel() override;
  AdsSettings GetAdsSettings() override;
  AdsFullCondition GetAdsFullCondition() override;
  const PlayerClassifyData& playerClassifyData() const override;
  int loads = 0;
  PlayerClassifyData data;
};

class FakeBundleCache final : public IBundleManager {
 public:
  void StartPrepareBundle() override;
  bool HasPredownload(std::string_view name) const override;
  std::vector<std::string> cached;
  int starts = 0;
};

struct SceneRequest {
  std::string name;
  bool throughSceneController;  // false: loaded at once as the only scene
  bool saveData;
  bool operator==(const SceneRequest&) const = default;
};

class RecordingScenes final : public IScenes {
 public:
  void LoadScene(const std::string& sceneName, bool saveData) override;
  void LoadSceneDirect(const std::string& sceneName) override;
  std::vector<SceneRequest> requests;
};

// Plugs in as the main or the event display.
class RecordingDisplay final : public IEventDisplay {
 public:
  void SetTextEnergy() override;
  void SetTextGold() override;
  void SetTextGem() override;
  void UpdateEXP(bool playSound) override;
  // What only the board and the panels call; the data never does.
  void UpdateTextEnergyCountTime(bool, const std::string&) override;
  platform::Status SpawnReward(const std::string&, const platform::GameObject&, bool) override;
  void SpawnRewardCoin(int, const platform::GameObject&, bool) override;
  void SpawnRewardGem(int, const platform::GameObject&, bool) override;
  void SpawnRewardEnergy(int, const platform::GameObject&, bool) override;
  void SpawnRewardEXP(int, const platform::GameObject&, bool) override;
  platform::WeakRef<platform::GameObject> InQueueHolder() const override;
  std::vector<std::string> calls;
};

// Everything a DataController needs, with its folder.
struct DataControllerRig {
  explicit DataControllerRig(std::filesystem::path folder);
  ~DataControllerRig();

  DataControllerServices Services();
  // The same services on another task engine, with the optional ones a test needs; the parts and
  // the cloud copy are the rig's own unless others are given.
  DataControllerServices Services(ITaskEngine& engine, platform::IRandom* random = nullptr,
                                  const platform::IDeviceInfo* device = nullptr,
                                  const platform::PartRegistry* onParts = nullptr, ICloudCopy* onCloud = nullptr);
  std::unique_ptr<DataController> Make();

  std::filesystem::path dataFolder;
  ManualGameClock gameClock;
  platform::ManualCalendarClock deviceClock{{2026, 1, 1, 12, 0, 0, 0}};
  platform::SequentialGuidSource guids;
  platform::MemoryPreferences preferences;
  MapConfigTexts texts;
  RecordingGameAnalytics analytics;
  ScriptedTaskEngine taskEngine;
  RecordingShopRules shop;
  CountingAdsRules ads;
  RecordingCloudCopy cloud;
  FakeBundleCache bundles;
  RecordingScenes scenes;
  // Where a test plugs its board, displays and room view.
  platform::PartRegistry parts;
  CountingReminders reminders;
  CountingPlayerClassify classify;
};

// "path=value" for every field of a record graph, properties left out. Doubles are shown in
// hexadecimal so that two values differing in the last bit differ here too.
class Flattener {
 public:
  template <platform::json::Record R>
  static std::vector<std::string> Of(const R& record) {
    Flattener f;
    f.Record(record, "");
    return f.lines_;
  }

 private:
  template <class R>
  void Record(const R& record, const std::string& path) {
    auto visit = [&](const char* name, const auto& field) { Value(field, path + "." + name); };
    platform::json::VisitFields(record, visit);
  }
  template <class T>
  void Value(const T& value, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
      Line(path, value ? "true" : "false");
    } else if constexpr (std::is_enum_v<T>) {
      Line(path, std::to_string(static_cast<long long>(value)));
    } else if constexpr (std::is_integral_v<T>) {
      Line(path, std::to_string(value));
    } else if constexpr (std::is_floating_point_v<T>) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(value));
      Line(path, buffer);
    } else if constexpr (std::is_same_v<T, std::string>) {
      Line(path, "\"" + value + "\"");
    } else if constexpr (platform::json::Record<T>) {
      Record(value, path);
    } else {
      Compound(value, path);
    }
  }
  template <class T>
  void Compound(const std::optional<T>& value, const std::string& path) {
    if (value) {
      Value(*value, path);
    } else {
      Line(path, "null");
    }
  }
  template <class E>
  void Compound(const std::vector<E>& list, const std::string& path) {
    Line(path, "size " + std::to_string(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
      Value(static_cast<const E&>(list[i]), path + "[" + std::to_string(i) + "]");
  }
  void Compound(const std::vector<bool>& list, const std::string& path) {
    Line(path, "size " + std::to_string(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
      Line(path + "[" + std::to_string(i) + "]", list[i] ? "true" : "false");
  }
  template <class R>
  void Compound(const std::shared_ptr<R>& pointer, const std::string& path) {
    if (pointer) {
      Record(*pointer, path);
    } else {
      Line(path, "null");
    }
  }
  void Line(const std::string& path, const std::string& value) { lines_.push_back(path + "=" + value); }

  std::vector<std::string> lines_;
};

// The lines where two flattened records differ ("a != b"), empty when they agree.
std::vector<std::string> Differences(const std::vector<std::string>& a, const std::vector<std::string>& b);

template <platform::json::Record R>
std::vector<std::string> FieldDifferences(const R& a, const R& b) {
  return Differences(Flattener::Of(a), Flattener::Of(b));
}

}  // namespace lumidell::testing
