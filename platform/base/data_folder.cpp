/*
 * Decides where the data folder is, then makes it usable. ResolveDataFolder runs the two steps in
 * order: ChooseDataFolderPath works on the override and the environment values alone, and
 * OpenDataFolder then creates what is missing and checks the result. Passing the environment in as
 * a value lets a caller choose a location without changing the process's variables.
 */
#include "platform/base/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/base/safe_path.h"

namespace lumidell::platform {
namespace {

constexpr const char* kFolderName = "lumidell";

// A variable set to nothing gives an empty string, not nullopt, so callers test for both.
std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

Error Logged(std::string message) {
  Log::Error(message);
  return Error{std::move(message)};
}

}  // namespace

Result<std::filesystem::path> DataFolder::Join(std::string_view name) const { return JoinInside(root_, name); }

DataFolderEnvironment ReadDataFolderEnvironment() { return {Env("XDG_DATA_HOME"), Env("HOME")}; }

Result<std::filesystem::path> ChooseDataFolderPath(const std::optional<std::string>& overrideDir,
                                                   const DataFolderEnvironment& environment) {
  if (overrideDir) {
    if (overrideDir->empty()) return Error{"--data-dir needs a folder name"};
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(*overrideDir, ec);
    if (ec) return Error{"Cannot resolve data folder " + *overrideDir + ": " + ec.message()};
    // Resolves ".." by text alone: "../saves" run from /home/u/game becomes /home/u/saves.
    return absolute.lexically_normal();
  }
  if (environment.xdgDataHome && !environment.xdgDataHome->empty() && environment.xdgDataHome->front() == '/') {
    return std::filesystem::path(*environment.xdgDataHome) / kFolderName;
  }
  if (environment.home && !environment.home->empty() && environment.home->front() == '/') {
    return std::filesystem::path(*environment.home) / ".local" / "share" / kFolderName;
  }
  return Error{"Cannot find the data folder: HOME is not set to an absolute path; use --data-dir"};
}

Result<DataFolder> OpenDataFolder(const std::filesystem::path& path) {
  // Create missing parts one by one, so that each folder we make is private to the user.
  std::vector<std::filesystem::path> missing;
  // Climbs from the full path to the nearest part that exists. For /home/u/.local/share/lumidell
  // with only /home/u present, missing holds lumidell, share, .local, in that order.
  for (std::filesystem::path part = path; !part.empty(); part = part.parent_path()) {
    struct stat info {};
    if (::stat(part.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) {
        return Logged("Cannot use data folder " + path.string() + ": " + part.string() + " is not a folder");
      }
      break;
    }
    if (errno != ENOENT && errno != ENOTDIR) {  // ENOTDIR: climb to the part that is a file
      return Logged("Cannot use data folder " + path.string() + ": " + part.string() + ": " + ErrnoText(errno));
    }
    missing.push_back(part);
    // The root is its own parent, so without this the climb could go on forever.
    if (part == part.parent_path()) break;
  }
  // Backwards, because a parent must exist before its child can be made.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is no failure: another process may have just made the folder, and a path ending in a
    // slash is listed both with and without it.
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      return Logged("Cannot create data folder " + it->string() + ": " + ErrnoText(errno));
    }
  }
  struct stat info {};
  // Checked again because EEXIST above does not tell a folder from a file.
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return Logged("Cannot use data folder " + path.string() + ": not a folder");
  }
  // Creating a file in a folder takes search permission as well as write permission.
  if (::access(path.c_str(), W_OK | X_OK) != 0) {
    return Logged("Data folder " + path.string() + " is not writable: " + ErrnoText(errno));
  }
  return DataFolder(path);
}

Result<DataFolder> ResolveDataFolder(const std::optional<std::string>& overrideDir) {
  return ResolveDataFolder(overrideDir, ReadDataFolderEnvironment());
}

Result<DataFolder> ResolveDataFolder(const std::optional<std::string>& overrideDir,
                                     const DataFolderEnvironment& environment) {
  Result<std::filesystem::path> path = ChooseDataFolderPath(overrideDir, environment);
  if (!path) {
    // ChooseDataFolderPath does not log, while OpenDataFolder does, so only the first step's error
    // is logged here.
    Log::Error(path.message());
    return path.error();
  }
  return OpenDataFolder(*path);
}

}  // namespace lumidell::platform
