/*
 * Converts the texts of a pair to numbers on demand through the optional overloads of ParseIntText
 * and ParseFloatText, which turn null into an error instead of 0.
 */
#include "core/data/key_value.h"

#include "core/data/number_text.h"

namespace lumidell {

platform::Result<int> KeyValue::GetKeyToInt() const { return ParseIntText(Key); }
platform::Result<int> KeyValue::GetValueToInt() const { return ParseIntText(Value); }
platform::Result<float> KeyValue::GetKeyToFloat() const { return ParseFloatText(Key); }
platform::Result<float> KeyValue::GetValueToFloat() const { return ParseFloatText(Value); }

platform::Result<int> KeyValueMaxLevel::GetKeyToInt() const { return ParseIntText(Key); }
// An id such as "3_1_2" in Value is an error here: parsing stops at the first underscore.
platform::Result<int> KeyValueMaxLevel::GetValueToInt() const { return ParseIntText(Value); }
platform::Result<float> KeyValueMaxLevel::GetKeyToFloat() const { return ParseFloatText(Key); }
platform::Result<float> KeyValueMaxLevel::GetValueToFloat() const { return ParseFloatText(Value); }

}  // namespace lumidell
