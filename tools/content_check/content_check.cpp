#include "tools/content_check/content_check.h"

#include <ostream>

#include "tools/content_check/checks.h"
#include "tools/content_check/content.h"

namespace lumidell {

namespace content_check {

Report CheckContent(const std::filesystem::path& resourcesDir) {
  Problems problems;
  Report report;
  std::error_code error;
  if (!std::filesystem::is_directory(resourcesDir, error)) {
    problems.Add("resources", resourcesDir.string(), "is not a folder");
    report.problems = problems.Take();
    return report;
  }
  const Content content = LoadContent(resourcesDir, problems);
  CheckItems(content, problems);
  CheckTasks(content, problems);
  CheckDecoration(content, problems);
  CheckTables(content, problems);
  CheckBoard(content, problems);
  CheckIconsAndTexts(content, problems);
  CheckPictures(content, resourcesDir, problems);
  CheckEvent(content, resourcesDir, problems);
  CheckProgress(content, problems, report.summary);
  report.problems = problems.Take();
  return report;
}

}  // namespace content_check

int RunContentCheck(const std::string& resourcesDir, std::ostream& out) {
  const content_check::Report report = content_check::CheckContent(resourcesDir);
  for (const content_check::Problem& problem : report.problems) out << content_check::FormatProblem(problem) << "\n";
  if (!report.summary.empty()) out << (report.problems.empty() ? "" : "\n") << report.summary;
  out << (report.problems.empty() ? std::string("Content check passed.")
                                  : "Content check found " + std::to_string(report.problems.size()) + " problem" +
                                        (report.problems.size() == 1 ? "" : "s") + ".")
      << "\n";
  return static_cast<int>(report.problems.size());
}

}  // namespace lumidell
