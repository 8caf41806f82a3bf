/*
 * Joins a problem's parts with ": " into one line, without a trailing newline.
 */
#include "tools/content_check/problems.h"

namespace lumidell::content_check {

std::string FormatProblem(const Problem& problem) {
  std::string line = problem.text + ": ";
  if (!problem.id.empty()) line += problem.id + ": ";
  return line + problem.message;
}

}  // namespace lumidell::content_check
