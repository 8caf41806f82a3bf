#include "platform/base/device_info.h"

#include <optional>

#include "platform/base/data_folder.h"
#include "platform/base/file_io.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"

namespace lumidell::platform {
namespace {

constexpr const char* kDefaultModel = "Linux PC";
constexpr std::size_t kMaxModelLength = 64;

std::string Trimmed(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// The id in the game's own form (32 lower-case hexadecimal digits) for the usual ways of writing
// one: either letter case, with or without the dashes of 8-4-4-4-12.
std::optional<std::string> StandardId(std::string_view text) {
  std::string id;
  if (text.size() == 36) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool dashHere = i == 8 || i == 13 || i == 18 || i == 23;
      if ((text[i] == '-') != dashHere) return std::nullopt;
      if (!dashHere) id += text[i];
    }
  } else {
    id = std::string(text);
  }
  for (char& c : id) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  if (!IsGuid(id)) return std::nullopt;
  return id;
}

std::string LoadOrCreateId(const DataFolder& folder, IGuidSource& guids, Status& status) {
  const std::filesystem::path file = folder.root() / DeviceInfo::kIdFileName;
  Result<std::string> stored = ReadFileBytes(file, FinalLink::Refuse);
  if (!stored && stored.error().kind != ErrorKind::NotFound && stored.error().kind != ErrorKind::Link) {
    // Out of reach rather than damaged: a new id now would replace the one the file holds.
    status = Error{"The device id file " + file.string() + " could not be read: " + stored.message()};
    Log::Error(status.message());
    return guids.NewGuid();
  }
  if (stored || stored.error().kind == ErrorKind::Link) {
    if (stored) {
      if (auto id = StandardId(Trimmed(*stored))) return *id;
    }
    auto kept = KeepAside(file, std::string(DeviceInfo::kIdFileName) + ".broken");
    if (!kept) {
      status = Error{"The device id in " + file.string() + " is damaged and cannot be moved aside"};
      Log::Error(status.message());
      return guids.NewGuid();
    }
    Log::Warning("Device id in " + file.string() + " is damaged; kept it as " + kept->string() +
                 " and making a new one");
  }
  std::string id = guids.NewGuid();
  if (Status written = WriteFileAtomic(file, id + "\n"); !written && written.error().kind != ErrorKind::NotDurable) {
    Log::Error("Device id not kept, it will change on the next run: " + written.message());
  }
  return id;
}

// The firmware's product name, shown in feedback mails; kept short and printable because
// it is copied into text the player sends.
std::string ReadModel(const std::filesystem::path& productNameFile) {
  if (productNameFile.empty()) return kDefaultModel;
  Result<std::string> bytes = ReadFileBytes(productNameFile);
  if (!bytes) return kDefaultModel;
  std::string model;
  for (char c : Trimmed(*bytes)) {
    model += (c >= 0x20 && c < 0x7f) ? c : ' ';
    if (model.size() == kMaxModelLength) break;
  }
  model = Trimmed(model);
  return model.empty() ? kDefaultModel : model;
}

}  // namespace

DeviceInfo::DeviceInfo(const DataFolder& folder, IGuidSource& guids, std::string appVersion,
                       const std::filesystem::path& productNameFile)
    : uniqueId_(LoadOrCreateId(folder, guids, loadStatus_)),
      model_(ReadModel(productNameFile)),
      appVersion_(std::move(appVersion)) {}

}  // namespace lumidell::platform
