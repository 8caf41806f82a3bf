#pragma once
// The game's analytics gateway as the rest of the game calls it (CloudServiceController in a
// run, a recording stand-in in tests).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ports/analytics.h"

namespace lumidell {

class IGameAnalytics {
 public:
  virtual ~IGameAnalytics() = default;
  virtual void FASetEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
  virtual void FALogEvent(std::string_view name) = 0;
  virtual void FASetUserProperty(std::string_view name, std::string_view property) = 0;
};

// The standard currency events, written once so every sender reports them alike.
inline void LogEventEarnVirtualCurrency(IGameAnalytics& analytics, std::string_view CurrencyName,
                                        std::string_view earnSource, int value) {
  namespace sa = StandardAnalytics;
  analytics.FASetEvent(sa::kEventEarnVirtualCurrency,
                       {{std::string(sa::kParameterVirtualCurrencyName), std::string(CurrencyName)},
                        {std::string(sa::kParameterValue), std::int64_t{value}},
                        {std::string(sa::kParameterItemName), std::string(earnSource)}});
}
inline void LogEventSpendVirtualCurrency(IGameAnalytics& analytics, std::string_view CurrencyName,
                                         std::string_view Source, int value) {
  namespace sa = StandardAnalytics;
  analytics.FASetEvent(sa::kEventSpendVirtualCurrency,
                       {{std::string(sa::kParameterVirtualCurrencyName), std::string(CurrencyName)},
                        {std::string(sa::kParameterValue), std::int64_t{value}},
                        {std::string(sa::kParameterItemName), std::string(Source)}});
}

}  // namespace lumidell
