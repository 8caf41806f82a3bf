/*
 * Checks how the texts of a key and value pair turn into numbers. White space around the text is
 * dropped, and what remains must be one whole number text that fits the type; anything else comes
 * back as a failed result. The same text goes in as key and as value, which holds both getters to
 * the same rules.
 */
#include "core/data/key_value.h"

#include <gtest/gtest.h>

#include <optional>

namespace lumidell {
namespace {

TEST(KeyValueTest, IntegerTexts) {
  struct Case {
    std::optional<std::string> text;
    std::optional<int> expected;  // nullopt: an error
  };
  const Case cases[] = {
      {"12", 12},
      {" 12 ", 12},
      {"\t-3\n", -3},
      {"+7", 7},
      {"0", 0},
      {"1_2", {}},
      {"", {}},
      {"  ", {}},
      {"12a", {}},
      {"2.5", {}},
      {"99999999999", {}},
      {"+-1", {}},
      {std::nullopt, {}},
      {"2147483647", 2147483647},
  };
  for (const Case& c : cases) {
    KeyValue probe;
    probe.Key = c.text;
    probe.Value = c.text;
    auto key = probe.GetKeyToInt();
    auto value = probe.GetValueToInt();
    ASSERT_EQ(key.ok(), c.expected.has_value()) << c.text.value_or("null");
    EXPECT_EQ(value.ok(), c.expected.has_value());
    if (c.expected) {
      EXPECT_EQ(*key, *c.expected);
      EXPECT_EQ(*value, *c.expected);
    } else {
      // A failure must say something, null text included.
      EXPECT_FALSE(key.message().empty());
    }
  }
}

TEST(KeyValueTest, NumberTexts) {
  struct Case {
    const char* text;
    std::optional<float> expected;
  };
  // 1e99 is a proper number but too large for a float, and a comma does not serve as a decimal
  // point.
  const Case cases[] = {{"2.5", 2.5f}, {" -0.25 ", -0.25f}, {"3", 3.0f}, {"1e3", 1000.0f},
                        {"2,5", {}},   {"abc", {}},         {"", {}},    {"1e99", {}}};
  for (const Case& c : cases) {
    KeyValueMaxLevel row(c.text, c.text);
    auto key = row.GetKeyToFloat();
    ASSERT_EQ(key.ok(), c.expected.has_value()) << c.text;
    if (c.expected) {
      EXPECT_FLOAT_EQ(*key, *c.expected);
      EXPECT_FLOAT_EQ(*row.GetValueToFloat(), *c.expected);
    }
  }
}

}  // namespace
}  // namespace lumidell
