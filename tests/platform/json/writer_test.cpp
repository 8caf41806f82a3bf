/*
 * Pins the exact JSON text the writer gives, first for single numbers and strings, then for whole
 * records. The scalar tests run tables of a value and its expected text through the Text helpers.
 * The record tests share one filled record and one string with its fields, which stops before the
 * closing brace so that each writer can be checked with its own ending. The remaining tests tell a
 * null list from an empty one and write a list as the root value.
 */
#include "platform/json/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "tests/platform/json/sample_records.h"

namespace lumidell::platform::json {
namespace {

using testing::Item;
using testing::Mark;
using testing::Pair;
using testing::Sample;

std::string Text(double value) {
  std::string out;
  WriteValue(out, value);
  return out;
}

// Keeps a float a float on its way to WriteValue. Widened to double, 0.1f would need 17 digits and
// come out as 0.10000000149011612.
std::string Text(float value) {
  std::string out;
  WriteValue(out, value);
  return out;
}

std::string Text(std::string_view value) {
  std::string out;
  WriteValue(out, value);
  return out;
}

// Numbers take 15 digits if those read back to the same value, else 17. Whole numbers keep a ".0",
// and values that JSON has no number for become quoted words.
TEST(JsonWriter, Doubles) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {86400.0, "86400.0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1.0 / 3.0, "0.33333333333333331"},  // 15 digits don't read back
      {123456789012345.0, "123456789012345.0"},
      {1e15, "1E+15"},  // exponent not below the 15 digits: exponent form
      {1e300, "1E+300"},
      {123456789012345680.0, "1.2345678901234568E+17"},
      {0.0001, "0.0001"},
      {1e-5, "1E-05"},  // exponent below -4: exponent form, as the G format does
      {1e-7, "1E-07"},
      {std::nan(""), "\"NaN\""},
      {kInf, "\"Infinity\""},
      {-kInf, "\"-Infinity\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;
}

// Same scheme with 7 and then 9 digits. 1e10f fits 7 digits and its exponent 10 is not below 7, so
// it takes the exponent form. 16777216 has exponent 7 but needs the 9 digits, and 7 is below 9, so
// it stays plain.
TEST(JsonWriter, Floats) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0.0"},
      {0.1f, "0.1"},
      {-1.5f, "-1.5"},
      {1e10f, "1E+10"},
      {std::nextafter(1.0f, 2.0f), "1.00000012"},  // needs 9 digits
      {16777216.0f, "16777216.0"},                 // 7 digits round to 16777220
      {std::numeric_limits<float>::max(), "3.40282347E+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;
}

// The slash and U+007F stay as they are. Each byte that is not part of valid UTF-8 gets its own
// U+FFFD: three for the surrogate, two for the cut sequence. The view with the explicit length 3
// is needed because a plain literal would end at its NUL.
TEST(JsonWriter, Strings) {
  const struct {
    std::string_view value;
    const char* text;
  } cases[] = {
      {"plain", R"("plain")"},
      {"", R"("")"},
      {R"(a"b\c/)", R"("a\"b\\c/")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string_view("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
      {"\x7f", "\"\x7f\""},
      {"a\xC2\x85z", R"("a\u0085z")"},                    // U+0085
      {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},  // line and paragraph separators
      {"\xC3\xA9\xE2\x80\xA7\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x80\xA7\xF0\x9F\x98\x80\""},  // pass through
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},                                                       // not UTF-8: replaced
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
      {"\xE2\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // cut short
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;
}

// Leaves Owner, Shared and Tags unset so the expected text holds nulls beside real values, and
// adds a null entry to Items to show that it keeps its place in the list.
Sample FilledSample() {
  Sample sample;
  sample.Big = 9007199254740993;  // 2^53 + 1: must not pass through a double
  sample.Flag = true;
  sample.Stamp = 86400;
  sample.Ratio = 0.1f;
  sample.Status = Mark::Cobweb;
  sample.Name = "n";
  sample.Unique = std::make_unique<Pair>(Pair{"k", std::nullopt});
  auto item = std::make_shared<Item>();
  item->Id = "1_1_1";
  item->Status = Mark::Bubble;
  item->Drops.push_back({"a", "50"});
  sample.Items.push_back(item);
  sample.Items.push_back(nullptr);
  return sample;
}

constexpr const char* kFilledFields =
    R"({"Count":7,"Big":9007199254740993,"Flag":true,"Stamp":86400.0,"Ratio":0.1,"Status":2,"Name":"n",)"
    R"("Owner":null,"Where":{"X":3,"Y":4},"Shared":null,"Unique":{"Key":"k","Value":null},"Numbers":[1,2],)"
    R"("Tags":null,"Items":[{"Id":"1_1_1","Status":1,"Drops":[{"Key":"a","Value":"50"}]},null])";

// Total is 9 because Count is 7 and Numbers has two entries. IsEmpty is false because the null
// item counts too.
TEST(JsonWriter, RecordFieldsInOrderThenProperties) {
  const Sample sample = FilledSample();
  EXPECT_EQ(Write(sample), std::string(kFilledFields) + R"(,"IsEmpty":false,"Total":9})");
}

TEST(JsonWriter, EngineWriterLeavesOutProperties) {
  EXPECT_EQ(WriteEngine(FilledSample()), std::string(kFilledFields) + "}");
}

TEST(JsonWriter, NullableListNullDiffersFromEmpty) {
  Sample sample;
  const std::string nullTags = Write(sample);
  // Gives Tags an empty vector to hold; until here the optional held nothing.
  sample.Tags.emplace();
  const std::string emptyTags = Write(sample);
  EXPECT_NE(nullTags.find(R"("Tags":null)"), std::string::npos);
  EXPECT_NE(emptyTags.find(R"("Tags":[])"), std::string::npos);
}

TEST(JsonWriter, ListAtTheRoot) {
  const std::vector<Pair> pairs{{"a", "1"}, {std::nullopt, "2"}};
  EXPECT_EQ(Write(pairs), R"([{"Key":"a","Value":"1"},{"Key":null,"Value":"2"}])");
  EXPECT_EQ(Write(std::vector<int>{}), "[]");
}

}  // namespace
}  // namespace lumidell::platform::json
