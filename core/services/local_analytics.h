#pragma once
// The analytics back-end the game runs on: every event and user property is appended as one
// JSON line to "analytics.jsonl" in the data folder, with the device's local time.
//
//   {"time":"2026-01-01T12:00:00.000","event":"earn_virtual_currency","params":{"value":5}}
//   {"time":"2026-01-01T12:00:00.000","user_property":"days_played","value":"1"}
//
// A failed write is logged once and the event is dropped; analytics never stop the game. Once the
// file reaches kRotateAtBytes it becomes "analytics.jsonl.1" (replacing the older one) and a new
// one starts.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/ports/analytics.h"
#include "platform/base/clock.h"

namespace lumidell {

class LocalAnalytics final : public IAnalytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr std::uintmax_t kRotateAtBytes = 1024 * 1024;

  // The clock must outlive the service.
  LocalAnalytics(const std::filesystem::path& dataFolder, const platform::ICalendarClock& deviceClock);

  void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;

  const std::filesystem::path& file() const { return file_; }

 private:
  void Append(const std::string& line);
  std::string Time() const;

  std::filesystem::path file_;
  const platform::ICalendarClock& deviceClock_;
  bool failureLogged_ = false;
};

}  // namespace lumidell
