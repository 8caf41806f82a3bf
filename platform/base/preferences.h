#pragma once
// The preference store the game runs on: a JSON file in the data folder.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/memory_preferences.h"
#include "platform/base/result.h"

namespace lumidell::platform {

class DataFolder;

// Kept in "prefs.json" in the data folder as one JSON object: numbers are int preferences,
// texts are string preferences. Loaded once when constructed; changes reach the disk only on
// Save, which the owner also calls at shutdown. A damaged file (or a link in its place) is kept
// aside and the store starts empty; a file that exists but cannot be read is left alone, the
// store refuses to save over it and loadStatus() says why, so the game can stop.
class Preferences final : public IPreferences {
 public:
  static constexpr const char* kFileName = "prefs.json";

  explicit Preferences(const DataFolder& folder);
  // The store in an explicit file (for tools and tests).
  explicit Preferences(std::filesystem::path file);

  bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
  int GetInt(std::string_view key, int defaultValue = 0) const override { return values_.GetInt(key, defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
    return values_.GetString(key, defaultValue);
  }
  void SetInt(std::string_view key, int value) override { values_.SetInt(key, value); }
  void SetString(std::string_view key, std::string_view value) override { values_.SetString(key, value); }
  void DeleteKey(std::string_view key) override { values_.DeleteKey(key); }
  void DeleteAll() override { values_.DeleteAll(); }
  // Writes every preference atomically; on failure the previous file stays as it was.
  Status Save() override;
  const Status& loadStatus() const { return loadStatus_; }

  const std::filesystem::path& file() const { return file_; }

 private:
  void Load();

  std::filesystem::path file_;
  MemoryPreferences values_;
  Status loadStatus_;
};

}  // namespace lumidell::platform
