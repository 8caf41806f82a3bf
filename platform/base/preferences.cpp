#include "platform/base/preferences.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/data_folder.h"
#include "platform/base/file_io.h"
#include "platform/base/log.h"

namespace lumidell::platform {

Preferences::Preferences(const DataFolder& folder) : Preferences(folder.root() / kFileName) {}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Preferences::Load() {
  Result<std::string> bytes = ReadFileBytes(file_, FinalLink::Refuse);
  if (!bytes && bytes.error().kind == ErrorKind::NotFound) return;
  if (!bytes && bytes.error().kind != ErrorKind::Link) {
    // Not damaged, just out of reach (permissions, a folder of that name): starting empty would
    // throw the player's settings away at the next save.
    loadStatus_ = Error{"The preferences file " + file_.string() + " could not be read: " + bytes.message()};
    Log::Error(loadStatus_.message());
    return;
  }
  const nlohmann::json root =
      bytes ? nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false) : nlohmann::json();
  if (!root.is_object()) {
    // Keep the broken file for a look later, but never let it stop the game from starting.
    auto kept = KeepAside(file_, file_.filename().string() + ".corrupt");
    if (!kept) {
      loadStatus_ = Error{"The preferences file " + file_.string() + " is corrupted and cannot be moved aside"};
      Log::Error(loadStatus_.message());
      return;
    }
    Log::Warning("Preferences file " + file_.string() + " is corrupted; moved aside to " + kept->filename().string() +
                 " and starting empty");
    return;
  }
  for (const auto& [key, value] : root.items()) {
    if (value.is_string()) {
      values_.SetString(key, value.get_ref<const std::string&>());
    } else if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
               value <= std::numeric_limits<int>::max()) {
      values_.SetInt(key, value.get<int>());
    } else {
      Log::Warning("Preference \"" + key + "\" in " + file_.string() + " is neither an int nor a string; ignored");
    }
  }
}

Status Preferences::Save() {
  if (!loadStatus_) return Error{"Preferences not saved: " + loadStatus_.message()};
  nlohmann::json root = nlohmann::json::object();
  for (const auto& [key, value] : values_.table()) {
    if (const int* number = std::get_if<int>(&value)) {
      root[key] = *number;
    } else {
      root[key] = std::get<std::string>(value);
    }
  }
  // Strings set by game code may hold text from outside that is not valid UTF-8; writing must
  // not throw over it.
  const std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  return WriteFileAtomic(file_, text);
}

}  // namespace lumidell::platform
