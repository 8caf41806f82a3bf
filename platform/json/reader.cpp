/*
 * Turns JSON text into a parsed value and reads single values out of it with type and range
 * checks, on behalf of the record and list templates in the header. Those templates push a path
 * step before they read a member or element and pop it only on success, so when a reader here
 * fails, path_ still leads to the bad value and Fail can name it. The first failure ends the whole
 * read: false passes up through the callers, and the context is then dropped.
 */
#include "platform/json/reader.h"

#include <cmath>
#include <exception>

#include "platform/base/log.h"

namespace lumidell::platform::json::detail {

// The library throws on bad text, and both handlers turn that into a Status. Json::exception
// derives from std::exception, so it has to be caught first for its tag to be removed.
Status ParseText(std::string_view text, Json& out) {
  try {
    out = Json::parse(text.begin(), text.end());
    return Status::Ok();
  } catch (const Json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and why.
    std::string_view what = e.what();
    if (auto tagEnd = what.find("] "); what.starts_with("[json.exception.") && tagEnd != std::string_view::npos) {
      what.remove_prefix(tagEnd + 2);
    }
    return Error{"invalid JSON: " + std::string(what)};
  } catch (const std::exception& e) {
    return Error{"invalid JSON: " + std::string(e.what())};
  }
}

// Folds only A to Z, independent of locale: "Name" equals "NAME", while the bytes of a non-ASCII
// letter must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

Status Reported(Status status) {
  if (!status) Log::Warning("JSON read failed: " + status.message());
  return status;
}

bool ReadContext::Fail(std::string_view what) {
  std::string path;
  // The steps "Rooms", 2, "Name" give "Rooms[2].Name": a name gets a dot unless it comes first, an
  // index never does.
  for (const Step& step : path_) {
    if (step.name != nullptr) {
      if (!path.empty()) path += '.';
      path += step.name;
    } else {
      path += '[';
      path += std::to_string(step.index);
      path += ']';
    }
  }
  error_ = (path.empty() ? std::string("root") : path) + ": " + std::string(what);
  return false;
}

bool ReadContext::Enter() {
  // Arrays and objects both count, so the 257th open container is refused. A failed read leaves
  // depth_ raised, which is harmless because the context is not used again.
  if (++depth_ > kMaxDepth) return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
  return true;
}

bool ReadContext::ReadBool(const Json& j, bool& value) {
  if (!j.is_boolean()) return Fail("expected true or false");
  value = j.get<bool>();
  return true;
}

bool ReadContext::ReadString(const Json& j, std::string& value) {
  if (!j.is_string()) return Fail("expected a string");
  value = j.get_ref<const std::string&>();
  return true;
}

bool ReadContext::ReadSigned(const Json& j, std::int64_t min, std::int64_t max, std::int64_t& out) {
  // This test comes first because is_number_integer() is also true for unsigned values, and one
  // above the int64 range would be misread as signed.
  if (j.is_number_unsigned()) {
    const auto raw = j.get<std::uint64_t>();
    if (raw > static_cast<std::uint64_t>(max)) return Fail("number " + std::to_string(raw) + " is out of range");
    out = static_cast<std::int64_t>(raw);
    return true;
  }
  if (j.is_number_integer()) {
    const auto raw = j.get<std::int64_t>();
    if (raw < min || raw > max) return Fail("number " + std::to_string(raw) + " is out of range");
    out = raw;
    return true;
  }
  if (!j.is_number_float()) return Fail("expected a number");
  const double raw = j.get<double>();
  if (std::trunc(raw) != raw) return Fail("expected a whole number");
  // 2^63 is exact in a double; anything at or beyond it can't be an int64.
  if (raw < -9223372036854775808.0 || raw >= 9223372036854775808.0) return Fail("number is out of range");
  // The cast is undefined for a double outside the int64 range, so the range test has to come
  // before it.
  const auto whole = static_cast<std::int64_t>(raw);
  if (whole < min || whole > max) return Fail("number " + std::to_string(whole) + " is out of range");
  out = whole;
  return true;
}

bool ReadContext::ReadUnsigned(const Json& j, std::uint64_t max, std::uint64_t& out) {
  if (j.is_number_unsigned()) {
    const auto raw = j.get<std::uint64_t>();
    if (raw > max) return Fail("number " + std::to_string(raw) + " is out of range");
    out = raw;
    return true;
  }
  // Parsed text holds non-negative integers as unsigned, so a signed one here is negative, such as
  // -1.
  if (j.is_number_integer()) return Fail("number " + std::to_string(j.get<std::int64_t>()) + " is out of range");
  if (!j.is_number_float()) return Fail("expected a number");
  const double raw = j.get<double>();
  if (std::trunc(raw) != raw) return Fail("expected a whole number");
  if (raw < 0 || raw >= 18446744073709551616.0) return Fail("number is out of range");
  const auto whole = static_cast<std::uint64_t>(raw);
  if (whole > max) return Fail("number " + std::to_string(whole) + " is out of range");
  out = whole;
  return true;
}

bool ReadContext::ReadDouble(const Json& j, double limit, double& out) {
  if (j.is_string()) {
    const auto& text = j.get_ref<const std::string&>();
    if (text == "NaN") {
      out = std::numeric_limits<double>::quiet_NaN();
    } else if (text == "Infinity") {
      out = std::numeric_limits<double>::infinity();
    } else if (text == "-Infinity") {
      out = -std::numeric_limits<double>::infinity();
    } else {
      return Fail("expected a number");
    }
    return true;
  }
  if (!j.is_number()) return Fail("expected a number");
  const double raw = j.get<double>();
  // Written as a negated "less than" so that NaN fails too. For double the limit is infinity,
  // which refuses only non-finite numbers; for float, 1e39 is refused.
  if (!(std::fabs(raw) < limit)) return Fail("number is out of range");
  out = raw;
  return true;
}

}  // namespace lumidell::platform::json::detail
