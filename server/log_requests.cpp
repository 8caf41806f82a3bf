/*
 * Turns request bodies into typed records and store answers into JSON text. Each parser first
 * passes the body through ReadRecord, which settles syntax, key names and types, and only then
 * checks the values themselves; the first failed check decides the error returned. Nothing here
 * keeps state or calls a store, so the functions can run on several threads at once.
 */
#include "server/log_requests.h"

#include <initializer_list>
#include <optional>

#include "platform/json/json_value.h"

namespace lumidell::server {
namespace {

using nlohmann::json;
using platform::Error;
using platform::ErrorKind;

// Gift-code answers: 0 grants, any other code refuses with a message the panel shows.
constexpr int kGranted = 0;
constexpr int kUnknownCode = 1;
constexpr int kUsedCode = 2;

enum class Type { String, Integer };

struct Key {
  const char* name;
  Type type;
};

Error Invalid(std::string message) { return Error{std::move(message), ErrorKind::Invalid}; }

// The body as an object holding exactly `keys`, each of its type.
Result<json> ReadRecord(std::string_view body, std::initializer_list<Key> keys) {
  // The `false` turns exceptions off: malformed text comes back as a discarded value, which must
  // be tested before anything else is asked of it.
  json record = json::parse(body, nullptr, false);
  if (record.is_discarded()) return Invalid("the body is not valid JSON");
  if (!record.is_object()) return Invalid("the body is not a JSON object");
  for (const Key& key : keys) {
    const auto it = record.find(key.name);
    if (it == record.end()) return Invalid(std::string("the body has no \"") + key.name + "\"");
    // A whole number means one written as an integer: 3 and -3 pass, while 3.0 is held as floating
    // point and is refused.
    const bool right = key.type == Type::String ? it->is_string() : it->is_number_integer();
    if (!right) {
      return Invalid(std::string("\"") + key.name + "\" must be " +
                     (key.type == Type::String ? "a string" : "a whole number"));
    }
  }
  // Every wanted key has been found by now, so an equal count proves there is no other. This needs
  // the names in `keys` to be distinct. A key repeated in the body is one entry in the object and
  // counts once.
  if (record.size() != keys.size()) return Invalid("the body has keys that are not part of the record");
  return record;
}

// Throws when the key is missing or not a string, so call it only on a record that ReadRecord
// accepted with this key as Type::String.
std::string Text(const json& record, const char* key) { return record.at(key).get<std::string>(); }

}  // namespace

bool IsAppId(std::string_view text) {
  if (text.size() != 24) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

Result<store::TaskEvent> ParseTaskEvent(std::string_view body) {
  auto record = ReadRecord(body, {{"name", Type::String},
                                  {"value", Type::String},
                                  {"appId", Type::String},
                                  {"deviceId", Type::String},
                                  {"version", Type::String},
                                  {"os", Type::String},
                                  {"deviceName", Type::String},
                                  {kSocialIdKey, Type::String},
                                  {kCloudUserIdKey, Type::String},
                                  {"iapType", Type::Integer}});
  if (!record) return record.error();
  // The values are matched to the fields of TaskEvent by position. Nearly all are strings, so two
  // swapped lines would still compile and put texts in the wrong fields. The final 0 stands in
  // until `iapType` has been range-checked below.
  store::TaskEvent event{Text(*record, "name"),          Text(*record, "value"),
                         Text(*record, "appId"),         Text(*record, "deviceId"),
                         Text(*record, "version"),       Text(*record, "os"),
                         Text(*record, "deviceName"),    Text(*record, kSocialIdKey),
                         Text(*record, kCloudUserIdKey), 0};
  const json& tier = record->at("iapType");
  // The JSON library holds non-negative integers as unsigned 64-bit, and converting one above
  // INT64_MAX would turn it negative: 9223372036854775808 would become -9223372036854775808.
  // Negative input is held as signed and passes as it is.
  if (tier.is_number_unsigned() && tier.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
    return Invalid("\"iapType\" is out of range");
  }
  event.iapType = tier.get<std::int64_t>();
  if (!IsAppId(event.appId)) return Invalid("\"appId\" is not an application id");
  return event;
}

// Only the app id's form and an empty device id are checked here; `os` and `code` are handed on as
// they came, even when empty.
Result<GiftCodeCheck> ParseGiftCodeCheck(std::string_view body) {
  auto record = ReadRecord(
      body, {{"appId", Type::String}, {"deviceId", Type::String}, {"os", Type::String}, {"code", Type::String}});
  if (!record) return record.error();
  GiftCodeCheck check{Text(*record, "appId"), Text(*record, "deviceId"), Text(*record, "os"), Text(*record, "code")};
  if (!IsAppId(check.appId)) return Invalid("\"appId\" is not an application id");
  if (check.deviceId.empty()) return Invalid("\"deviceId\" is empty");
  return check;
}

std::string GiftCodeReply(const store::GiftCodeAnswer& answer) {
  // Starting from an explicit array makes an answer without gifts print "gift":[]; a default json
  // value would print null.
  json gifts = json::array();
  for (const store::Gift& gift : answer.gifts) gifts.push_back({{"Key", gift.key}, {"Value", gift.value}});
  int code = kGranted;
  std::string message;
  // The outcome sets only the code and the message. The gift type and gifts are copied from the
  // answer in every case, so a refusal shows no gifts only if the store left the list empty.
  switch (answer.outcome) {
    case store::GiftCodeOutcome::Granted: break;
    case store::GiftCodeOutcome::Unknown:
      code = kUnknownCode;
      message = "This gift code does not exist.";
      break;
    case store::GiftCodeOutcome::AlreadyUsed:
      code = kUsedCode;
      message = "This gift code has already been used on this device.";
      break;
  }
  json reply = {{"code", code}, {"result", {{"giftType", answer.giftType}, {"gift", gifts}, {"message", message}}}};
  return reply.dump();
}

std::string ServerTimeReply(std::int64_t nowMs) { return json{{"code", 0}, {"result", {{"time", nowMs}}}}.dump(); }

}  // namespace lumidell::server

namespace lumidell::server {

Result<store::CampaignReport> ParseCampaignReport(std::string_view body) {
  auto record = ReadRecord(body, {{"appId", Type::String},
                                  {"deviceId", Type::String},
                                  {"campId", Type::String},
                                  {"os", Type::Integer},
                                  {"act", Type::Integer},
                                  {"type", Type::Integer}});
  if (!record) return record.error();
  // Reads an integer within low..high, or nullopt. The unsigned comparison comes before the
  // conversion, so 18446744073709551615 is refused as too large instead of being read as -1.
  // `high` must not be negative, or its cast would become a huge bound.
  auto small = [&](const char* key, std::int64_t low, std::int64_t high) -> std::optional<std::int64_t> {
    const json& value = record->at(key);
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
      return std::nullopt;
    const std::int64_t number = value.get<std::int64_t>();
    if (number < low || number > high) return std::nullopt;
    return number;
  };
  store::CampaignReport report{Text(*record, "appId"), Text(*record, "deviceId"), Text(*record, "campId"), 0, 0, 0};
  if (!IsAppId(report.appId)) return Invalid("\"appId\" is not an application id");
  // The size is in bytes; the loop below admits only single-byte characters, so for an accepted id
  // it is also the number of characters.
  if (report.deviceId.empty() || report.deviceId.size() > 64) return Invalid("\"deviceId\" is 1 to 64 characters");
  for (char c : report.deviceId) {
    // Leaves '!' to '~', so a space is refused too. Bytes from 0x80 up are negative where char is
    // signed and fail the first test; where it is unsigned they fail the second.
    if (c <= ' ' || c >= 0x7f) return Invalid("\"deviceId\" is printable ASCII");
  }
  if (!store::IsCampaignId(report.campId)) return Invalid("\"campId\" is not a campaign id");
  const auto os = small("os", 1, 2);
  const auto act = small("act", 1, 2);
  const auto type = small("type", 1, 7);
  // One message covers the three numbers. Past this line each optional holds a value, which the
  // dereferences below rely on.
  if (!os || !act || !type) return Invalid("\"os\" is 1 or 2, \"act\" 1 or 2, \"type\" a medium kind from 1 to 7");
  report.os = *os;
  report.act = *act;
  report.type = *type;
  return report;
}

}  // namespace lumidell::server
