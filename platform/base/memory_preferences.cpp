/*
 * Keeps int and string preferences in one table, where a key holds one value of one type at a
 * time. A setter replaces whatever was there, type included, and a getter asked for the other type
 * answers its default.
 */
#include "platform/base/memory_preferences.h"

namespace lumidell::platform {

bool MemoryPreferences::HasKey(std::string_view key) const { return table_.find(key) != table_.end(); }

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
  const auto it = table_.find(key);
  if (it == table_.end()) return defaultValue;
  // Nothing is converted: a key set to the string "5" gives a null pointer here, so the caller
  // gets defaultValue.
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = table_.find(key);
  if (it == table_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void MemoryPreferences::SetInt(std::string_view key, int value) { table_.insert_or_assign(std::string(key), value); }

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
  table_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryPreferences::DeleteKey(std::string_view key) {
  if (const auto it = table_.find(key); it != table_.end()) table_.erase(it);
}

void MemoryPreferences::DeleteAll() { table_.clear(); }

Status MemoryPreferences::Save() {
  ++saveCount_;
  return Status::Ok();
}

}  // namespace lumidell::platform
