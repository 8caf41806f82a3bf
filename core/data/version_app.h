#pragma once
// The one object of "version_data" (read with the engine reader: exact keys only).

#include <optional>
#include <string>
#include <vector>

namespace lumidell {

class VersionApp {
 public:
  std::string androidVersion;
  std::string iosVersion;
  int RateUs = 1;
  std::optional<std::string> FinalTask;
  std::optional<std::vector<std::string>> CheatIDs;

  template <class V>
  void Fields(V& v) {
    v("androidVersion", androidVersion);
    v("iosVersion", iosVersion);
    v("RateUs", RateUs);
    v("FinalTask", FinalTask);
    v("CheatIDs", CheatIDs);
  }
};

}  // namespace lumidell
