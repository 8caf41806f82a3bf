/*
 * Checks a name part by part and appends each accepted part to the root, judging the text alone,
 * so the path need not exist.
 */
#include "platform/base/safe_path.h"

#include <algorithm>
#include <string>

namespace lumidell::platform {
namespace {

Error Refused(std::string_view name, std::string_view why) {
  return Error{"Refused path \"" + std::string(name) + "\": " + std::string(why)};
}

}  // namespace

Result<std::filesystem::path> JoinInside(const std::filesystem::path& root, std::string_view name) {
  if (name.empty()) return Refused(name, "empty name");
  if (name.find('\0') != std::string_view::npos) return Refused(name, "contains a NUL byte");
  if (name.front() == '/') return Refused(name, "absolute path");
  std::filesystem::path joined = root;
  std::size_t start = 0;
  // The <= lets a trailing slash show as an empty part: for "a/" the second round starts at 2, the
  // size, and is refused. For "a/b" start goes 0, 2, 4 and ends the loop.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty()) return Refused(name, "empty path part");
    if (part == "." || part == "..") return Refused(name, "\".\" or \"..\" part");
    joined /= std::string(part);
    start = end + 1;
  }
  return joined;
}

}  // namespace lumidell::platform
