#pragma once
// A preference store that lives in memory only: the table behind the file store, and the
// stand-in that tests hand to game code.

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/ipreferences.h"

namespace lumidell::platform {

using PreferenceValue = std::variant<int, std::string>;

class MemoryPreferences final : public IPreferences {
 public:
  using Table = std::map<std::string, PreferenceValue, std::less<>>;

  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetInt(std::string_view key, int value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Nothing to write; counts the calls so tests can check that game code saved.
  Status Save() override;

  int saveCount() const { return saveCount_; }
  const Table& table() const { return table_; }

 private:
  Table table_;
  int saveCount_ = 0;
};

}  // namespace lumidell::platform
