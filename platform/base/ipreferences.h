#pragma once
// The key-value preference store of integers and strings: small device-side settings that live
// outside the save file (login state, sound switches, download bookkeeping). Reads never fail:
// an absent key, or a key holding the other type, gives the caller's default.
//
// Used from the main thread only.

#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell::platform {

class IPreferences {
 public:
  virtual ~IPreferences() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
  // Setting a key replaces whatever it held, of either type.
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  virtual Status Save() = 0;
};

}  // namespace lumidell::platform
