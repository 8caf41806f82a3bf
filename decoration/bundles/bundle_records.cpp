/*
 * Turns the JSON texts of the bundle bookkeeping into records, and the download record back into
 * text. Malformed text raises no exception but gives nullopt, while a bad member inside a good
 * object is dropped or left at its default, so one broken entry does not lose the others. Numbers
 * pass through U32, which keeps them within 32 bits.
 */
#include "decoration/bundles/bundle_records.h"

#include "platform/json/json_value.h"

#include "platform/bundle/sha256.h"

namespace lumidell {
namespace {

using nlohmann::json;

// Signed and unsigned storage are tested apart, because a negative number read as unsigned would
// wrap to a huge one. So 4294967295 passes, while -1, 4294967296 and 3.0 give nullopt.
std::optional<std::uint32_t> U32(const json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(v);
  }
  const auto v = value.get<std::int64_t>();
  if (v < 0 || v > 0xFFFFFFFFll) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

void ReadMap(const json& root, const char* key, std::map<std::string, std::uint32_t, std::less<>>& out) {
  auto it = root.find(key);
  if (it == root.end() || !it->is_object()) return;
  for (const auto& [name, value] : it->items()) {
    if (auto v = U32(value)) out[name] = *v;
  }
}

}  // namespace

std::optional<VersionDataCollection> VersionDataCollection::Parse(std::string_view text) {
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  VersionDataCollection collection;
  auto bundles = root.find("bundles");
  if (bundles == root.end() || !bundles->is_array()) return collection;
  for (const json& item : *bundles) {
    if (!item.is_object()) continue;
    VersionData data;
    if (auto name = item.find("bundleName"); name != item.end() && name->is_string()) {
      data.bundleName = name->get<std::string>();
    }
    if (auto v = item.find("version"); v != item.end()) data.version = U32(*v).value_or(0);
    if (auto c = item.find("crc"); c != item.end()) data.crc = U32(*c).value_or(0);
    if (auto s = item.find("sha256");
        s != item.end() && s->is_string() && platform::IsSha256Hex(s->get<std::string>())) {
      data.sha256 = s->get<std::string>();
    }
    // An entry without a usable name is still kept, with an empty bundleName.
    collection.bundles.push_back(std::move(data));
  }
  return collection;
}

std::optional<CurrentDownLoadedBundleInfo> CurrentDownLoadedBundleInfo::Parse(std::string_view text) {
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  CurrentDownLoadedBundleInfo info;
  ReadMap(root, "CRCs", info.CRCs);
  ReadMap(root, "Versions", info.Versions);
  return info;
}

std::string CurrentDownLoadedBundleInfo::ToJson() const {
  // The ordered type keeps CRCs ahead of Versions, and creating both objects first makes an empty
  // map come out as {} rather than be left out.
  nlohmann::ordered_json root;
  root["CRCs"] = nlohmann::ordered_json::object();
  root["Versions"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : CRCs) root["CRCs"][key] = value;
  for (const auto& [key, value] : Versions) root["Versions"][key] = value;
  return root.dump();
}

}  // namespace lumidell
