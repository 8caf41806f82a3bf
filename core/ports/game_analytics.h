#pragma once
// The game's analytics gateway as the rest of the game calls it (CloudServiceController in a
// run, a recording stand-in in tests).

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

}  // namespace lumidell
