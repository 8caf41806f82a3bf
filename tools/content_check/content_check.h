#pragma once
// The content checker: reads every packaged text of the main game, reports what is broken or
// cannot be finished, and prints a per-room overview of tasks, items and producer taps.
// `lumidell --check-content` runs it on the packaged resources.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/content_check/problems.h"

namespace lumidell {

namespace platform {
class IFontMetrics;
}

namespace content_check {

struct Report {
  std::vector<Problem> problems;
  std::string summary;  // the per-room overview
};

// The language tables' characters are checked against `fonts`; without them, against the fonts
// the game draws with (opened through an off-screen renderer).
Report CheckContent(const std::filesystem::path& resourcesDir, const platform::IFontMetrics* fonts = nullptr);

}  // namespace content_check

// Writes one line per problem ("Task_Data: 0_1_5: ...") and then the overview to `out`;
// returns the number of problems (0: the content is sound).
int RunContentCheck(const std::string& resourcesDir, std::ostream& out);

}  // namespace lumidell
