/*
 * Finds the resources folder and reads assets from it. OpenAssetStore gathers the candidate places
 * from the process, lets ChooseResourcesFolder pick one, and wraps the result in an AssetStore.
 * Gathering is kept apart from choosing, so the choice depends only on the candidates handed in
 * and on the disk. Each load first passes its name through JoinInside, before a file is looked at.
 */
#include "platform/base/asset_store.h"

#include <array>
#include <cstdlib>
#include <system_error>

#include "platform/base/file_io.h"
#include "platform/base/log.h"
#include "platform/base/safe_path.h"

#ifndef LUMIDELL_INSTALL_RESOURCES_DIR
#define LUMIDELL_INSTALL_RESOURCES_DIR "/usr/local/share/lumidell"
#endif

namespace lumidell::platform {
namespace {

// Hands the error back, so a failure can be logged and returned in one expression.
Error Logged(Error error) {
  Log::Error(error.message);
  return error;
}

// Follows symbolic links. The error_code overload makes a path that cannot be examined count as no
// folder instead of throwing.
bool IsFolderOrLinkToOne(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool IsFileOrLinkToOne(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

Result<std::string> AssetStore::LoadText(std::string_view path) const {
  Result<std::filesystem::path> base = JoinInside(folder_, path);
  if (!base) return Logged(Error{"Asset not loaded: " + base.message()});
  const std::string exact = base->string();
  for (const std::string& candidate : std::array{exact, exact + ".json", exact + ".txt"}) {
    // The first candidate that is a file decides: if reading it fails, that error is returned and
    // the later names are not tried.
    if (IsFileOrLinkToOne(candidate)) return ReadFileBytes(candidate);
  }
  return Logged(
      Error{"Asset not found: " + std::string(path) + " (no such file, .json or .txt in " + folder_.string() + ")",
            ErrorKind::NotFound});
}

bool AssetStore::HasText(std::string_view path) const {
  Result<std::filesystem::path> base = JoinInside(folder_, path);
  if (!base) return false;
  const std::string exact = base->string();
  // The same names as in LoadText; change both together, or the two will disagree about which
  // texts exist.
  for (const std::string& candidate : std::array{exact, exact + ".json", exact + ".txt"}) {
    if (IsFileOrLinkToOne(candidate)) return true;
  }
  return false;
}

Result<std::string> AssetStore::LoadBytes(std::string_view path) const {
  Result<std::filesystem::path> file = JoinInside(folder_, path);
  if (!file) return Logged(Error{"Asset not loaded: " + file.message()});
  Result<std::string> bytes = ReadFileBytes(*file);
  // Only a missing file gets the message with the asset's name; other read errors keep their own
  // text and kind.
  if (!bytes && bytes.error().kind == ErrorKind::NotFound) {
    return Logged(Error{"Asset not found: " + std::string(path) + " in " + folder_.string(), ErrorKind::NotFound});
  }
  return bytes;
}

ResourceFolderCandidates ProcessResourceFolderCandidates(const std::optional<std::string>& explicitDir) {
  ResourceFolderCandidates candidates;
  candidates.explicitDir = explicitDir;
  if (const char* env = std::getenv("LUMIDELL_RESOURCES"); env && *env) candidates.environmentDir = env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without a readable link the folder stays unset, and ChooseResourcesFolder goes straight on to
  // the install folder.
  if (!ec) candidates.executableDir = exe.parent_path();
  candidates.installDir = LUMIDELL_INSTALL_RESOURCES_DIR;
  return candidates;
}

Result<std::filesystem::path> ChooseResourcesFolder(const ResourceFolderCandidates& candidates) {
  // The pairs hold pointers to the optionals: *named is the optional, **named the folder name in
  // it.
  for (const auto& [named, why] : {std::pair{&candidates.explicitDir, "--resources"},
                                   std::pair{&candidates.environmentDir, "LUMIDELL_RESOURCES"}}) {
    if (!*named) continue;
    if ((*named)->empty() || !IsFolderOrLinkToOne(**named)) {
      return Error{"Resources folder \"" + **named + "\" given by " + why + " is not a folder"};
    }
    return std::filesystem::path(**named);
  }
  if (candidates.executableDir) {
    // For an executable in /src/build this tries /src/build/resources, then /src/resources.
    for (const std::filesystem::path& path :
         {*candidates.executableDir / "resources", candidates.executableDir->parent_path() / "resources"}) {
      if (IsFolderOrLinkToOne(path)) return path;
    }
  }
  if (!candidates.installDir.empty() && IsFolderOrLinkToOne(candidates.installDir)) return candidates.installDir;
  return Error{"No resources folder found: use --resources DIR or set LUMIDELL_RESOURCES"};
}

Result<AssetStore> OpenAssetStore(const std::optional<std::string>& explicitDir) {
  Result<std::filesystem::path> folder = ChooseResourcesFolder(ProcessResourceFolderCandidates(explicitDir));
  if (!folder) return Logged(folder.error());
  Log::Info("Resources folder: " + folder->string());
  return AssetStore(*folder);
}

}  // namespace lumidell::platform
