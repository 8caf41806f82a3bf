#include "platform/base/device_info.h"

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

std::string LoadOrCreateId(const DataFolder& folder, IGuidSource& guids) {
  const std::filesystem::path file = folder.root() / DeviceInfo::kIdFileName;
  Result<std::string> stored = ReadFileBytes(file);
  if (stored) {
    std::string id = Trimmed(*stored);
    if (IsGuid(id)) return id;
    Log::Warning("Device id in " + file.string() + " is damaged; making a new one");
  }
  std::string id = guids.NewGuid();
  if (Status written = WriteFileAtomic(file, id + "\n"); !written) {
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
    : uniqueId_(LoadOrCreateId(folder, guids)),
      model_(ReadModel(productNameFile)),
      appVersion_(std::move(appVersion)) {}

}  // namespace lumidell::platform
