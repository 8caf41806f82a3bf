/*
 * Converts campaign lists between JSON text and plain records, and builds the body of a status
 * report. Reading is tolerant: text that is not a collection gives nullopt, while a bad campaign
 * or element is dropped on its own. The difference between an absent result and an empty list
 * survives both reading and writing, because callers take an absent one to mean that nothing
 * changes. The functions share no state and can be called in any order.
 */
#include "shell/ads/ads_campaign.h"

#include <charconv>

#include "platform/json/json_value.h"

namespace lumidell::shell {
namespace {

using nlohmann::json;

// False means only that the key holds something other than text. A missing or null key counts as
// success and leaves out as it was, which for a fresh record is the empty string.
bool ReadText(const json& object, const char* key, std::string& out) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

bool AdsCampaignCollection::IsCampaignNew(const AdsCampaign& campaign) const {
  if (!result) return true;
  for (const AdsCampaign& stored : *result) {
    // Both must match, so a known id with a different time counts as new.
    if (stored.id == campaign.id && stored.time == campaign.time) return false;
  }
  return true;
}

bool IsPlainMediumName(std::string_view name) {
  // Two dots are refused anywhere in the name, so "a..b" fails too, while a single dot as in
  // "icon.png" passes.
  if (name.empty() || name.size() > 128 || name == "." || name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    // Plain char may be signed; without the cast the bytes of non-ASCII UTF-8 text would be
    // negative and fail the control character test.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

std::optional<AdsCampaignCollection> ParseAdsCampaignCollection(std::string_view text) {
  // With exceptions turned off, malformed text comes back as a discarded value.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  AdsCampaignCollection collection;
  if (const auto code = root.find("code"); code != root.end() && code->is_number_integer()) {
    const auto value = code->get<std::int64_t>();
    // A code that does not fit an int becomes 0, for example 3000000000.
    collection.code = value >= INT32_MIN && value <= INT32_MAX ? static_cast<int>(value) : 0;
  }
  const auto result = root.find("result");
  if (result == root.end() || result->is_null()) return collection;
  if (!result->is_array()) return std::nullopt;
  // Makes the list present even when the array is empty.
  collection.result.emplace();
  for (const json& entry : *result) {
    if (!entry.is_object()) continue;
    AdsCampaign campaign;
    if (!ReadText(entry, "id", campaign.id) || !ReadText(entry, "pknId", campaign.pknId) ||
        !ReadText(entry, "targetUrl", campaign.targetUrl)) {
      continue;
    }
    if (const auto time = entry.find("time"); time != entry.end()) {
      // Unsigned values also count as integers in nlohmann's library, so those above the signed
      // 64-bit limit are sorted out before the conversion. Unlike the text fields, a null time
      // drops the campaign.
      if (!time->is_number_integer() || (time->is_number_unsigned() && time->get<std::uint64_t>() > INT64_MAX))
        continue;
      campaign.time = time->get<std::int64_t>();
    }
    if (const auto images = entry.find("arrImages"); images != entry.end() && images->is_array()) {
      for (const json& item : *images) {
        if (!item.is_object()) continue;
        AdsElement element;
        // A field of the wrong type costs only this element; the campaign keeps its others.
        if (ReadText(item, "type", element.type) && ReadText(item, "url", element.url) &&
            ReadText(item, "name", element.name) && ReadText(item, "targetUrl", element.targetUrl) &&
            ReadText(item, "id", element.id)) {
          campaign.arrImages.push_back(std::move(element));
        }
      }
    }
    collection.result->push_back(std::move(campaign));
  }
  return collection;
}

std::string WriteAdsCampaignCollection(const AdsCampaignCollection& collection) {
  json root = {{"code", collection.code}};
  if (collection.result) {
    json list = json::array();
    for (const AdsCampaign& campaign : *collection.result) {
      json images = json::array();
      for (const AdsElement& e : campaign.arrImages) {
        images.push_back(
            {{"type", e.type}, {"url", e.url}, {"name", e.name}, {"targetUrl", e.targetUrl}, {"id", e.id}});
      }
      list.push_back({{"id", campaign.id},
                      {"pknId", campaign.pknId},
                      {"targetUrl", campaign.targetUrl},
                      {"arrImages", std::move(images)},
                      {"time", campaign.time}});
    }
    root["result"] = std::move(list);
  }
  // Invalid UTF-8 in a field is written as the replacement character; the default handler would
  // throw.
  return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string AdsCampaignStatusBody(const std::string& appId, const std::string& deviceId, const std::string& campId,
                                  int os, int act, const std::string& type) {
  int kind = 0;
  const auto [end, error] = std::from_chars(type.data(), type.data() + type.size(), kind);
  // The parse may stop half-way with a value already stored: "4x" leaves 4 in kind, so it is set
  // back to 0 here.
  if (error != std::errc() || end != type.data() + type.size()) kind = 0;
  // nlohmann's objects sort their keys; the report's order is fixed, so it is written by hand.
  return "{\"appId\":" + json(appId).dump(-1, ' ', false, json::error_handler_t::replace) +
         ",\"deviceId\":" + json(deviceId).dump(-1, ' ', false, json::error_handler_t::replace) +
         ",\"campId\":" + json(campId).dump(-1, ' ', false, json::error_handler_t::replace) +
         ",\"os\":" + std::to_string(os) + ",\"act\":" + std::to_string(act) + ",\"type\":" + std::to_string(kind) +
         "}";
}

}  // namespace lumidell::shell
