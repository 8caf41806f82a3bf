// The analytics gateway and the task number of analytics reports.

#include <vector>

#include "core/services/cloud_service_controller.h"

namespace lumidell {

void CloudServiceController::FASetEvent(std::string_view name, const AnalyticsParameters& parameters) {
  services_.analytics.LogEvent(name, parameters);
}

// Goes out through the same call as FASetEvent, with an empty parameter set.
void CloudServiceController::FALogEvent(std::string_view name) { services_.analytics.LogEvent(name, {}); }

void CloudServiceController::FASetUserProperty(std::string_view name, std::string_view property) {
  services_.analytics.SetUserProperty(name, property);
}

// The namespace in front of the call is needed: without it the name would find this three-argument
// member, not the free function that takes the controller first.
void CloudServiceController::LogEventEarnVirtualCurrency(std::string_view CurrencyName, std::string_view earnSource,
                                                         int value) {
  lumidell::LogEventEarnVirtualCurrency(*this, CurrencyName, earnSource, value);
}

void CloudServiceController::LogEventSpendVirtualCurrency(std::string_view CurrencyName, std::string_view Source,
                                                          int value) {
  lumidell::LogEventSpendVirtualCurrency(*this, CurrencyName, Source, value);
}

// The four helpers from here on fix the currency name, so gold is reported as "coin" and gems as
// "gem", whatever the caller's own wording.
void CloudServiceController::EarnGold(std::string_view earnSource, int value) {
  LogEventEarnVirtualCurrency("coin", earnSource, value);
}
void CloudServiceController::EarnGem(std::string_view earnSource, int value) {
  LogEventEarnVirtualCurrency("gem", earnSource, value);
}
void CloudServiceController::SpendGold(std::string_view spentOn, int value) {
  LogEventSpendVirtualCurrency("coin", spentOn, value);
}
void CloudServiceController::SpendGem(std::string_view spentOn, int value) {
  LogEventSpendVirtualCurrency("gem", spentOn, value);
}

// Cuts the ID at underscores into at most three parts and joins them without separators. "3_12_45"
// gives "3", "12" and "45", and the last is padded to "045", so the result is "312045".
std::string CloudServiceController::ConvertTaskID2Number(std::string_view TaskID) {
  std::vector<std::string_view> parts;
  while (parts.size() < 3) {
    const auto cut = TaskID.find('_');
    parts.push_back(TaskID.substr(0, cut));
    // Without a further underscore the rest has just been taken as a part, so even an empty ID
    // leaves one entry and parts[0] exists.
    if (cut == std::string_view::npos) break;
    TaskID.remove_prefix(cut + 1);
  }
  // A first part of exactly "0" adds nothing, while "00" would be kept as it is.
  std::string number = parts[0] == "0" ? std::string() : std::string(parts[0]);
  if (parts.size() > 1) number += parts[1];
  if (parts.size() > 2 && !parts[2].empty() && parts[2].size() <= 3) {
    // The size check above keeps this subtraction from going below zero, which would wrap round in
    // the unsigned type.
    number += std::string(3 - parts[2].size(), '0');
    number += parts[2];
  }
  return number;
}

}  // namespace lumidell
