/*
 * Runs the whole content check and prints its result. CheckContent loads the texts once, hands the
 * same read-only content to one group of checks after another and gathers their findings in one
 * Problems, taken out at the end. RunContentCheck prints those findings, then the overview, then a
 * closing line with the count.
 */
#include "tools/content_check/content_check.h"

#include <memory>
#include <ostream>
#include <utility>

#include "platform/render/sdl_renderer.h"

#include "tools/content_check/checks.h"
#include "tools/content_check/content.h"

namespace lumidell {

namespace content_check {

Report CheckContent(const std::filesystem::path& resourcesDir, const platform::IFontMetrics* fonts) {
  Problems problems;
  Report report;
  std::error_code error;
  // With the error_code overload a path that cannot be queried gives false instead of throwing,
  // and becomes the single problem of the report.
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
  // Declared outside the if because fonts may point into it: the renderer has to live until
  // CheckLanguages is done. If none can be made, fonts stays null.
  std::unique_ptr<platform::IRenderer> renderer;
  if (!fonts) {
    // One pixel is enough: only the fonts are asked.
    if (auto made = platform::CreateOffscreenRenderer({.width = 1, .height = 1}); made) {
      renderer = std::move(made).value();
      fonts = &renderer->fonts();
    }
  }
  CheckLanguages(content, fonts, problems);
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
  // The empty line is only wanted between problems and overview, not at the top of the output.
  if (!report.summary.empty()) out << (report.problems.empty() ? "" : "\n") << report.summary;
  out << (report.problems.empty() ? std::string("Content check passed.")
                                  : "Content check found " + std::to_string(report.problems.size()) + " problem" +
                                        (report.problems.size() == 1 ? "" : "s") + ".")
      << "\n";
  return static_cast<int>(report.problems.size());
}

}  // namespace lumidell
