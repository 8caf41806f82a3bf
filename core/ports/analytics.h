#pragma once
// The analytics back-end: named events with ordered parameters, and user properties. Fire and
// forget: nothing comes back and a call that cannot be delivered is the back-end's business.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumidell {

// One event parameter: a name and a text or a 64-bit integer.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t> value;

  bool operator==(const AnalyticsParameter&) const = default;
};

using AnalyticsParameters = std::vector<AnalyticsParameter>;

// The back-end's standard events and parameters (the ones its reports understand).
namespace StandardAnalytics {
inline constexpr std::string_view kEventEarnVirtualCurrency = "earn_virtual_currency";
inline constexpr std::string_view kEventSpendVirtualCurrency = "spend_virtual_currency";
inline constexpr std::string_view kEventLevelStart = "level_start";
inline constexpr std::string_view kEventLevelEnd = "level_end";
inline constexpr std::string_view kParameterVirtualCurrencyName = "virtual_currency_name";
inline constexpr std::string_view kParameterValue = "value";
inline constexpr std::string_view kParameterItemName = "item_name";
inline constexpr std::string_view kParameterLevelName = "level_name";
}  // namespace StandardAnalytics

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace lumidell
