#pragma once
// The JSON readers. Both start from the record as its constructor made it and set only the
// fields whose keys are present; unknown keys are ignored.
//
// The full reader (configuration texts, the save file):
//   - a key sets the field of exactly that name; when no field has that name, a field whose name
//     differs only in ASCII letter case is taken. An exact key wins over a case variant, and among
//     several case variants the first in byte order is used.
//   - an array for a list is appended to what the constructor put there; an object for a record
//     already there is read into it, so its keys that are absent keep their constructor values.
//   - null: see fields.h (std::string reads "", nullable types become nullopt/null).
//   - integer fields take JSON integers in range, and numbers with a fraction only when it is
//     zero (5.0 reads as 5; 5.5 is an error); strings are never numbers.
//   - float and double fields take any number, and the strings "NaN", "Infinity" and "-Infinity"
//     that the writer uses for them.
// The engine reader (small service records): the root must be an object, keys must equal field
// names exactly, and an array replaces the list instead of adding to it.
//
// Errors name the field path, e.g. "IIDOnBoard[3].Status: expected a number". On an error the
// target may be partly filled; callers throw it away. Nesting deeper than kMaxDepth is refused
// so hostile text can't exhaust the stack.

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/result.h"
#include "platform/json/fields.h"

namespace lumidell::platform::json {

inline constexpr int kMaxDepth = 256;

namespace detail {

using Json = nlohmann::json;

struct ReadPolicy {
  bool caseInsensitiveKeys;
  bool appendLists;
};
inline constexpr ReadPolicy kFullRead{true, true};
inline constexpr ReadPolicy kEngineRead{false, false};

// Parses `text`; on failure the message says why ("invalid JSON: ...").
Status ParseText(std::string_view text, Json& out);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Logs a failed read and hands the status on.
Status Reported(Status status);

class ReadContext {
 public:
  explicit ReadContext(ReadPolicy policy) : policy_(policy) {}

  const std::string& error() const { return error_; }
  // Records `what` with the current field path; always false, to be returned.
  bool Fail(std::string_view what);

  bool ReadBool(const Json& j, bool& value);
  bool ReadString(const Json& j, std::string& value);

  template <std::integral T>
  bool ReadInteger(const Json& j, T& value) {
    if constexpr (std::is_signed_v<T>) {
      std::int64_t raw = 0;
      if (!ReadSigned(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), raw)) return false;
      value = static_cast<T>(raw);
    } else {
      std::uint64_t raw = 0;
      if (!ReadUnsigned(j, std::numeric_limits<T>::max(), raw)) return false;
      value = static_cast<T>(raw);
    }
    return true;
  }

  template <std::floating_point T>
  bool ReadFloating(const Json& j, T& value) {
    double raw = 0;
    if (!ReadDouble(j, RoundingLimit<T>(), raw)) return false;
    value = static_cast<T>(raw);
    return true;
  }

  template <class E>
  bool ReadArray(const Json& j, std::vector<E>& list) {
    if (!j.is_array()) return Fail("expected an array");
    if (!Enter()) return false;
    if (!policy_.appendLists) list.clear();
    list.reserve(list.size() + j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      path_.push_back({nullptr, i});
      E item{};
      if (!FieldTraits<E>::Read(j[i], item, *this)) return false;
      list.push_back(std::move(item));
      path_.pop_back();
    }
    Leave();
    return true;
  }

  template <Record R>
  bool ReadObject(const Json& j, R& record) {
    if (!j.is_object()) return Fail("expected an object");
    if (!Enter()) return false;
    bool ok = true;
    auto field = [&](const char* name, auto& target) {
      if (!ok) return;
      const Json* value = Member(j, name, record);
      if (value == nullptr) return;
      path_.push_back({name, 0});
      ok = FieldTraits<std::remove_cvref_t<decltype(target)>>::Read(*value, target, *this);
      if (ok) path_.pop_back();
    };
    record.Fields(field);
    if (ok) Leave();
    return ok;
  }

 private:
  // One step of the field path: a field name, or (name null) a list index.
  struct Step {
    const char* name;
    std::size_t index;
  };

  bool Enter();
  void Leave() { --depth_; }
  bool ReadSigned(const Json& j, std::int64_t min, std::int64_t max, std::int64_t& out);
  bool ReadUnsigned(const Json& j, std::uint64_t max, std::uint64_t& out);
  // Magnitudes from `limit` up would round to infinity in T.
  bool ReadDouble(const Json& j, double limit, double& out);
  template <std::floating_point T>
  static double RoundingLimit() {
    if constexpr (sizeof(T) < sizeof(double)) {
      // Half a unit in the last place above the largest value; exact in a double.
      constexpr int kUlpExponent = std::numeric_limits<T>::max_exponent - std::numeric_limits<T>::digits;
      return static_cast<double>(std::numeric_limits<T>::max()) + std::ldexp(1.0, kUlpExponent - 1);
    } else {
      return std::numeric_limits<double>::infinity();
    }
  }

  template <Record R>
  const Json* Member(const Json& object, const char* name, R& record) {
    const std::string_view key(name);
    if (auto it = object.find(key); it != object.end()) return &*it;
    if (!policy_.caseInsensitiveKeys) return nullptr;
    // The map is in byte order, so the first variant found is the first in that order. A variant
    // that is exactly another field's name belongs to that field.
    for (const auto& [other, value] : object.get_ref<const Json::object_t&>()) {
      if (EqualsIgnoreCase(other, key) && !NamesField(record, other)) return &value;
    }
    return nullptr;
  }

  template <Record R>
  static bool NamesField(R& record, std::string_view key) {
    bool found = false;
    auto probe = [&](const char* name, auto&) { found = found || key == name; };
    record.Fields(probe);
    return found;
  }

  ReadPolicy policy_;
  int depth_ = 0;
  std::vector<Step> path_;
  std::string error_;
};

}  // namespace detail

// From text. ReadFullList reads a root array, each element added to `appendTo`.
template <Record R>
Status ReadFull(std::string_view text, R& into);
template <class E>
Status ReadFullList(std::string_view text, std::vector<E>& appendTo);
template <Record R>
Status ReadEngine(std::string_view text, R& into);

// From an already parsed value. Templates on the exact type so that a string literal or a
// std::string picks the text overloads above instead of converting to a JSON string.
template <Record R, std::same_as<nlohmann::json> J>
Status ReadFull(const J& value, R& into) {
  detail::ReadContext context(detail::kFullRead);
  if (!context.ReadObject(value, into)) return detail::Reported(Error{context.error()});
  return Status::Ok();
}

template <class E, std::same_as<nlohmann::json> J>
Status ReadFullList(const J& value, std::vector<E>& appendTo) {
  detail::ReadContext context(detail::kFullRead);
  if (!context.ReadArray(value, appendTo)) return detail::Reported(Error{context.error()});
  return Status::Ok();
}

template <Record R, std::same_as<nlohmann::json> J>
Status ReadEngine(const J& value, R& into) {
  detail::ReadContext context(detail::kEngineRead);
  if (!context.ReadObject(value, into)) return detail::Reported(Error{context.error()});
  return Status::Ok();
}

template <Record R>
Status ReadFull(std::string_view text, R& into) {
  nlohmann::json value;
  if (Status parsed = detail::ParseText(text, value); !parsed) return detail::Reported(parsed);
  return ReadFull(value, into);
}

template <class E>
Status ReadFullList(std::string_view text, std::vector<E>& appendTo) {
  nlohmann::json value;
  if (Status parsed = detail::ParseText(text, value); !parsed) return detail::Reported(parsed);
  return ReadFullList(value, appendTo);
}

template <Record R>
Status ReadEngine(std::string_view text, R& into) {
  nlohmann::json value;
  if (Status parsed = detail::ParseText(text, value); !parsed) return detail::Reported(parsed);
  return ReadEngine(value, into);
}

}  // namespace lumidell::platform::json
