#pragma once
// The game's reader takes a key that differs from a field name only in letter case, and skips a
// key that names no field at all. Both hide typing mistakes in content ("MergID" is silently
// ignored and the chain ends there), so the checker wants every key to be a field name exactly.

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/json/fields.h"
#include "platform/json/json_value.h"
#include "platform/json/reader.h"

namespace lumidell::content_check {

namespace key_detail {

template <class T>
struct Inner {
  using type = void;
};
template <class E, class A>
struct Inner<std::vector<E, A>> {
  using type = E;
};
template <class E>
struct Inner<std::optional<E>> {
  using type = E;
};
template <class E>
struct Inner<std::shared_ptr<E>> {
  using type = E;
};
template <class E>
struct Inner<std::unique_ptr<E>> {
  using type = E;
};

template <class T>
void CheckValue(const nlohmann::json& value, const std::string& path, std::vector<std::string>& out);

template <platform::json::Record R>
void CheckObject(const nlohmann::json& object, const std::string& path, std::vector<std::string>& out) {
  if (!object.is_object()) return;
  R probe{};
  std::vector<std::string> names;
  auto visit = [&](const char* name, auto& field) {
    names.emplace_back(name);
    if (auto it = object.find(name); it != object.end()) {
      CheckValue<std::decay_t<decltype(field)>>(*it, path.empty() ? name : path + "." + name, out);
    }
  };
  probe.Fields(visit);
  for (const auto& [key, unused] : object.items()) {
    bool exact = false;
    std::string caseVariant;
    for (const std::string& name : names) {
      if (name == key) exact = true;
      if (platform::json::detail::EqualsIgnoreCase(name, key)) caseVariant = name;
    }
    if (exact) continue;
    std::string where = path.empty() ? "" : path + ": ";
    if (!caseVariant.empty()) {
      out.push_back(where + "key \"" + key + "\" should be written \"" + caseVariant + "\"");
    } else {
      out.push_back(where + "unknown key \"" + key + "\" (no field reads it)");
    }
  }
}

template <class T>
void CheckValue(const nlohmann::json& value, const std::string& path, std::vector<std::string>& out) {
  using E = typename Inner<T>::type;
  if constexpr (platform::json::Record<T>) {
    CheckObject<T>(value, path, out);
  } else if constexpr (!std::is_void_v<E>) {
    if constexpr (std::is_same_v<T, std::vector<E>>) {
      if (!value.is_array()) return;
      for (std::size_t i = 0; i < value.size(); ++i) {
        CheckValue<E>(value[i], path + "[" + std::to_string(i) + "]", out);
      }
    } else {
      CheckValue<E>(value, path, out);
    }
  }
}

}  // namespace key_detail

// The key problems of one record object, each as "path: message".
template <platform::json::Record R>
std::vector<std::string> CheckRecordKeys(const nlohmann::json& object) {
  std::vector<std::string> out;
  key_detail::CheckObject<R>(object, "", out);
  return out;
}

}  // namespace lumidell::content_check
