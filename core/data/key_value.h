#pragma once
// The general pair of texts that most configuration lists and the save record are made of:
// an item id and a count, a cost type and a price, a requirement code and its value.

#include <optional>
#include <string>

#include "platform/base/result.h"

namespace lumidell {

class KeyValue {
 public:
  KeyValue() = default;  // both texts null
  KeyValue(std::string strKey, std::string strValue) : Key(std::move(strKey)), Value(std::move(strValue)) {}

  std::optional<std::string> Key;
  std::optional<std::string> Value;

  // The texts read as numbers; a text that is not one (or null) is an error.
  platform::Result<int> GetKeyToInt() const;
  platform::Result<int> GetValueToInt() const;
  platform::Result<float> GetKeyToFloat() const;
  platform::Result<float> GetValueToFloat() const;

  bool operator==(const KeyValue&) const = default;

  template <class V>
  void Fields(V& v) {
    v("Key", Key);
    v("Value", Value);
  }
};

// One row of "Info_Max_Level": a merge chain. `Key` is the chain id, `Value` its item ids in
// level order and `Source` the ids of the items that produce it, both joined by ",".
class KeyValueMaxLevel {
 public:
  KeyValueMaxLevel() = default;
  KeyValueMaxLevel(std::string strKey, std::string strValue) : Key(std::move(strKey)), Value(std::move(strValue)) {}

  std::optional<std::string> Key;
  std::optional<std::string> Value;
  std::optional<std::string> Source;

  platform::Result<int> GetKeyToInt() const;
  platform::Result<int> GetValueToInt() const;
  platform::Result<float> GetKeyToFloat() const;
  platform::Result<float> GetValueToFloat() const;

  template <class V>
  void Fields(V& v) {
    v("Key", Key);
    v("Value", Value);
    v("Source", Source);
  }
};

}  // namespace lumidell
