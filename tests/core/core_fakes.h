#pragma once
// Stand-ins for the services the core's data code calls, and a field-by-field view of records
// for comparing them.

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/data/data_controller.h"
#include "core/ports/cloud_copy.h"
#include "core/ports/config_texts.h"
#include "core/ports/loaded_data_update.h"
#include "core/ports/shop_rules.h"
#include "core/ports/task_engine.h"
#include "core/time/game_clock.h"
#include "platform/base/clock.h"
#include "platform/base/guid.h"
#include "platform/json/fields.h"

namespace lumidell::testing {

class ManualGameClock final : public IGameClock {
 public:
  double GetUnixTimeStampNow(bool serverTime) const override { return serverTime ? server : now; }
  double now = 820540800.0;  // 2026-01-01 00:00 as a game stamp
  double server = 0;
};

class MapConfigTexts final : public IConfigTexts {
 public:
  platform::Result<std::string> GetText(std::string_view key) override {
    auto it = texts.find(std::string(key));
    if (it == texts.end()) return platform::Error{"no text " + std::string(key), platform::ErrorKind::NotFound};
    return it->second;
  }
  std::map<std::string, std::string> texts;
};

class RecordingShopRules final : public IShopRules {
 public:
  std::array<std::string, 2> NewPlayerSaleOfTheDayPack(const platform::CalendarTime&) override {
    return {"starter_pack_1", "item_pack_2"};
  }
  void SetUpIAPData(IAPData&) override { ++setUps; }
  int setUps = 0;
};

class RecordingCloudCopy final : public ICloudCopy {
 public:
  void PostData(const GameData& gameData) override { posted.push_back(gameData.SaveTime); }
  std::vector<double> posted;  // SaveTime of each upload
};

class ScriptedLoadedDataUpdate final : public ILoadedDataUpdate {
 public:
  platform::Status BringUpToDate(GameData&) override {
    ++calls;
    if (failWith) return platform::Error{*failWith};
    return platform::Status::Ok();
  }
  std::optional<std::string> failWith;
  int calls = 0;
};

// Everything a DataController needs, with its folder.
struct DataControllerRig {
  explicit DataControllerRig(std::filesystem::path folder) : dataFolder(std::move(folder)) {}

  std::unique_ptr<DataController> Make() {
    return std::make_unique<DataController>(
        dataFolder, DataControllerServices{gameClock, deviceClock, guids, texts, taskEngine, shop, cloud, update});
  }

  std::filesystem::path dataFolder;
  ManualGameClock gameClock;
  platform::ManualCalendarClock deviceClock{{2026, 1, 1, 12, 0, 0, 0}};
  platform::SequentialGuidSource guids;
  MapConfigTexts texts;
  RecordOnlyTaskEngine taskEngine;
  RecordingShopRules shop;
  RecordingCloudCopy cloud;
  ScriptedLoadedDataUpdate update;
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
    for (std::size_t i = 0; i < list.size(); ++i) Value(static_cast<const E&>(list[i]), path + "[" + std::to_string(i) + "]");
  }
  void Compound(const std::vector<bool>& list, const std::string& path) {
    Line(path, "size " + std::to_string(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) Line(path + "[" + std::to_string(i) + "]", list[i] ? "true" : "false");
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
inline std::vector<std::string> Differences(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string left = i < a.size() ? a[i] : "(none)";
    const std::string right = i < b.size() ? b[i] : "(none)";
    if (left != right) out.push_back(left + "  !=  " + right);
    if (out.size() == 5) break;
  }
  return out;
}

template <platform::json::Record R>
std::vector<std::string> FieldDifferences(const R& a, const R& b) {
  return Differences(Flattener::Of(a), Flattener::Of(b));
}

}  // namespace lumidell::testing
