/*
 * Writes analytics as one JSON object per line. LogEvent and SetUserProperty each build an ordered
 * object, stamp it with the device clock's time, and pass it through Dump to Append, which adds it
 * to the file and handles failure. The ordered JSON type keeps the keys in the order they are
 * assigned, so the time comes first.
 */
#include "core/services/local_analytics.h"

#include <cstdio>

#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/json/json_value.h"

namespace lumidell {
namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& line) {
  // Texts may come from players (names, codes): bad UTF-8 must not make the line unwritable.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

LocalAnalytics::LocalAnalytics(const std::filesystem::path& dataFolder, const platform::ICalendarClock& deviceClock)
    : file_(dataFolder / kFileName), deviceClock_(deviceClock) {}

std::string LocalAnalytics::Time() const {
  const platform::CalendarTime t = deviceClock_.LocalNow();
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.millisecond);
  return buffer;
}

void LocalAnalytics::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
  Json params = Json::object();
  for (const AnalyticsParameter& p : parameters) {
    // The visit stores each value under its own type, so the number 5 stays 5 and does not become
    // "5". A repeated parameter name keeps the last value.
    std::visit([&](const auto& value) { params[p.name] = value; }, p.value);
  }
  Json line;
  line["time"] = Time();
  line["event"] = std::string(name);
  line["params"] = std::move(params);
  Append(Dump(line));
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  Json line;
  line["time"] = Time();
  line["user_property"] = std::string(name);
  line["value"] = std::string(value);
  Append(Dump(line));
}

void LocalAnalytics::Append(const std::string& line) {
  // The append is tried before failureLogged_ is looked at, so later lines are still written if
  // the file becomes writable again; only the warning is limited to one.
  if (platform::AppendToFile(file_, line, kRotateAtBytes) || failureLogged_) return;
  failureLogged_ = true;
  platform::Log::Warning("Analytics are not recorded this run: " + file_.string() + " cannot be written");
}

}  // namespace lumidell
