/*
 * Checks the two JSON readers, which fill an existing record and report trouble through a returned
 * status. The full reader matches keys regardless of case and appends to lists, while the engine
 * reader wants exact keys and replaces lists. Most results are compared by writing the record back
 * as JSON and laying the expected changes over an untouched one. Failures must name the path to
 * the bad value, and the full reader must also log them.
 */
#include "platform/json/reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/json/writer.h"
#include "tests/platform/json/sample_records.h"

namespace lumidell::platform::json {
namespace {

using ::testing::HasSubstr;
using testing::Item;
using testing::Mark;
using testing::Node;
using testing::Sample;
using ::testing::StartsWith;

// What a read gave, as comparable JSON: the untouched record with `changes` laid over it.
nlohmann::json Expected(const char* changes) {
  // The untouched record supplies the constructor values, so a case lists only what differs. The
  // overlay replaces whole top-level values and does not merge nested objects, so a change to
  // Where.X has to spell out Where.Y too.
  nlohmann::json expected = nlohmann::json::parse(WriteEngine(Sample{}));
  expected.update(nlohmann::json::parse(changes));
  return expected;
}

TEST(JsonFullReader, Reads) {
  // Several inputs in one case show how a read treats what is already there. Numbers starts as 1,
  // 2, so reading [3] gives 1, 2, 3. Where starts as X 3, Y 4, so reading only Y 9 keeps X at 3,
  // while null after X was set to 1 brings back the constructor's 3.
  const struct {
    const char* name;
    std::vector<const char*> inputs;  // read one after the other into the same record
    const char* changes;
  } cases[] = {
      {"absent keys keep constructor values", {"{}"}, "{}"},
      {"exact keys", {R"({"Count":1,"Name":"x","Flag":true})"}, R"({"Count":1,"Name":"x","Flag":true})"},
      {"case variants",
       {R"({"count":5,"NAME":"y","wHeRe":{"x":1}})"},
       R"({"Count":5,"Name":"y","Where":{"X":1,"Y":4}})"},
      {"exact key wins over variants", {R"({"name":"l","Name":"exact","NAME":"u"})"}, R"({"Name":"exact"})"},
      {"first variant in byte order", {R"({"count":6,"COUNT":5})"}, R"({"Count":5})"},
      {"unknown keys skipped", {R"({"Nope":1,"Deep":{"x":[[{}]]},"Count":2})"}, R"({"Count":2})"},
      {"null into each kind",
       {R"({"Owner":"o","Where":{"X":1},"Shared":{},"Unique":{},"Tags":[],"Items":[{}]})",
        R"({"Name":null,"Owner":null,"Where":null,"Shared":null,"Unique":null,"Numbers":null,"Tags":null,)"
        R"("Items":null})"},
       R"({"Name":"","Numbers":[]})"},
      {"null list entries", {R"({"Items":[null,{"Id":"a"}]})"}, R"({"Items":[null,{"Id":"a","Status":0,"Drops":[]}]})"},
      {"arrays are appended",
       {R"({"Numbers":[3],"Tags":["a"]})", R"({"Tags":["b"],"Items":[{"Id":"x"}]})", R"({"Items":[{"Id":"y"}]})"},
       R"({"Numbers":[1,2,3],"Tags":["a","b"],)"
       R"("Items":[{"Id":"x","Status":0,"Drops":[]},{"Id":"y","Status":0,"Drops":[]}]})"},
      {"objects read into the existing record",
       {R"({"Where":{"Y":9},"Shared":{"Key":"k","Value":"v"}})", R"({"Shared":{"Value":"w"},"Unique":{"Key":"u"}})"},
       R"({"Where":{"X":3,"Y":9},"Shared":{"Key":"k","Value":"w"},"Unique":{"Key":"u","Value":null}})"},
      {"enums from integers",
       {R"({"Status":2,"Items":[{"Status":1,"Drops":[{"Key":"a"}]}]})"},
       R"({"Status":2,"Items":[{"Id":"","Status":1,"Drops":[{"Key":"a","Value":null}]}]})"},
      {"numbers",
       {R"({"Count":-5.0,"Big":-9223372036854775808,"Stamp":1,"Ratio":3.40282347E+38})"},
       R"({"Count":-5,"Big":-9223372036854775808,"Stamp":1.0,"Ratio":3.40282347E+38})"},
      {"largest int64", {R"({"Big":9223372036854775807})"}, R"({"Big":9223372036854775807})"},
      {"non-finite doubles", {R"({"Stamp":"-Infinity","Ratio":"NaN"})"}, R"({"Stamp":"-Infinity","Ratio":"NaN"})"},
  };
  for (const auto& c : cases) {
    Sample sample;
    // One record takes all inputs of a case in turn. A fresh one per input would hide appending
    // and the effect of null on filled fields.
    for (const char* input : c.inputs) ASSERT_TRUE(ReadFull(input, sample)) << c.name << ": " << input;
    // Both sides are compared as parsed JSON, so key order and number spelling do not matter.
    EXPECT_EQ(nlohmann::json::parse(WriteEngine(sample)), Expected(c.changes)) << c.name;
  }
}

TEST(JsonFullReader, RefusesWhatDoesNotFit) {
  // The range cases sit right at the edge: 2147483648 is one above the largest int and -2147483649
  // one below the smallest. 1e39 fits a double but not a float, and 1e400 fits neither, so it
  // already fails in the parser. A fraction is refused for an int, though -5.0 is accepted above
  // because it is whole.
  const struct {
    const char* input;
    const char* message;
  } cases[] = {
      {R"({"Items":[{"Id":"a"},{"Status":"x"}]})", "Items[1].Status: expected a number"},
      {R"({"Items":[{"Drops":[{"Key":5}]}]})", "Items[0].Drops[0].Key: expected a string"},
      {R"({"Count":2147483648})", "Count: number 2147483648 is out of range"},
      {R"({"Count":-2147483649})", "Count: number -2147483649 is out of range"},
      {R"({"Big":9223372036854775808})", "Big: number 9223372036854775808 is out of range"},
      {R"({"Count":1e300})", "Count: number is out of range"},
      {R"({"Count":1.5})", "Count: expected a whole number"},
      {R"({"Count":"5"})", "Count: expected a number"},
      {R"({"Flag":1})", "Flag: expected true or false"},
      {R"({"Ratio":1e39})", "Ratio: number is out of range"},
      {R"({"Stamp":"inf"})", "Stamp: expected a number"},
      {R"({"Name":["x"]})", "Name: expected a string"},
      {R"({"Numbers":{}})", "Numbers: expected an array"},
      {R"({"Where":[1]})", "Where: expected an object"},
      {R"({"Shared":"x"})", "Shared: expected an object"},
      {"[1,2]", "root: expected an object"},
      {"5", "root: expected an object"},
      {R"({"Count":1,})", "invalid JSON: parse error"},
      {"", "invalid JSON: parse error"},
      {R"({"Stamp":1e400})", "invalid JSON: number overflow"},
      {"{\"Name\":\"\xFF\"}", "invalid JSON: parse error"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so a message logged by an earlier case cannot satisfy this one.
    LogCapture log;
    Sample sample;
    const Status status = ReadFull(c.input, sample);
    ASSERT_FALSE(status) << c.input;
    // Only the start is compared, since syntax errors carry further detail from the parser after
    // it.
    EXPECT_THAT(status.message(), StartsWith(c.message)) << c.input;
    EXPECT_TRUE(log.ContainsFragment(status.message())) << c.input;
  }
}

TEST(JsonFullReader, RefusesHostileNesting) {
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += R"({"Children":[)";
  deep += std::string(300, ']') + "}";  // wrong closers: deliberately not even valid
  Node node;
  // The text is broken, so the answer has to be a syntax error. The depth must do no harm before
  // that is noticed.
  EXPECT_THAT(ReadFull(deep, node).message(), StartsWith("invalid JSON"));

  std::string valid;
  // Each round opens one more Node inside Children, so the record itself would nest 300 deep, past
  // the limit of 256. The JSON is valid this time, so the refusal comes from the limit.
  for (int i = 0; i < 300; ++i) valid += R"({"Children":[)";
  for (int i = 0; i < 300; ++i) valid += "]}";
  EXPECT_THAT(ReadFull(valid, node).message(), HasSubstr("nested deeper than 256 levels"));

  // Depth the record never reaches costs nothing; the parser itself does not recurse.
  const std::string ignored = R"({"Value":1,"x":)" + std::string(20000, '[') + std::string(20000, ']') + "}";
  Node shallow;
  // The 20000 brackets belong to a key the record does not have. They are skipped and never
  // counted against the limit.
  ASSERT_TRUE(ReadFull(ignored, shallow));
  EXPECT_EQ(shallow.Value, 1);
  // Brackets left open are a syntax error, and reaching it must not exhaust the stack at 100000
  // levels.
  EXPECT_FALSE(ReadFull(std::string(100000, '['), shallow));
}

// Fields whose names differ only in case: a key that is exactly one field's name is that field's.
struct Twins {
  int Id = 0;
  int ID = 0;
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("ID", ID);
  }
};

TEST(JsonFullReader, CaseVariantNamingAnotherFieldIsThatFields) {
  Twins twins;
  ASSERT_TRUE(ReadFull(R"({"ID":2})", twins));
  // "ID" is also a case variant of Id, but it exactly names the other field, so Id keeps its 0.
  EXPECT_EQ(twins.Id, 0);
  EXPECT_EQ(twins.ID, 2);
  // "id" names neither field exactly. Id has no exact key here and takes it as a variant, while ID
  // has its own key and keeps 3.
  ASSERT_TRUE(ReadFull(R"({"ID":3,"id":1})", twins));
  EXPECT_EQ(twins.Id, 1);
  EXPECT_EQ(twins.ID, 3);
}

TEST(JsonFullReader, RootArrayAppends) {
  // Starts with one entry, so the two that are read land at positions 1 and 2.
  std::vector<Item> items(1);
  ASSERT_TRUE(ReadFullList(R"([{"id":"a"},{"Id":"b","Status":2}])", items));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].Id, "a");
  EXPECT_EQ(items[2].Status, Mark::Cobweb);

  std::vector<int> prices{1};
  ASSERT_TRUE(ReadFullList("[5,6]", prices));
  EXPECT_EQ(prices, (std::vector<int>{1, 5, 6}));
  EXPECT_EQ(ReadFullList(R"({"a":1})", prices).message(), "root: expected an array");
  // The index in the message is the position in the input, not in the list, which already held
  // three numbers before this read.
  EXPECT_EQ(ReadFullList("[1,true]", prices).message(), "[1]: expected a number");
}

TEST(JsonFullReader, ReadsAnAlreadyParsedValue) {
  Sample sample;
  // A value parsed elsewhere goes through the same lenient key matching: "count" still fills
  // Count.
  ASSERT_TRUE(ReadFull(nlohmann::json::parse(R"({"count":3})"), sample));
  EXPECT_EQ(sample.Count, 3);
  std::vector<int> list;
  ASSERT_TRUE(ReadFullList(nlohmann::json::parse("[4]"), list));
  EXPECT_EQ(list, std::vector<int>{4});
}

TEST(JsonEngineReader, ExactKeysAndListsReplaced) {
  Sample sample;
  ASSERT_TRUE(ReadEngine(R"({"count":5,"Name":"x","Numbers":[9],"Where":{"y":1,"Y":2},"Other":0})", sample));
  // "count" is not an exact match and is ignored like an unknown key, so the constructor's 7
  // stays. In Where, "y" is passed over in the same way and "Y" gives 2.
  EXPECT_EQ(sample.Count, 7);
  EXPECT_EQ(sample.Name, "x");
  // The constructor's 1 and 2 are gone. The full reader would have given 1, 2, 9.
  EXPECT_EQ(sample.Numbers, std::vector<int>{9});
  EXPECT_EQ(sample.Where.Y, 2);

  EXPECT_EQ(ReadEngine("[]", sample).message(), "root: expected an object");
  EXPECT_THAT(ReadEngine("{", sample).message(), StartsWith("invalid JSON"));
  EXPECT_EQ(ReadEngine(R"({"Count":true})", sample).message(), "Count: expected a number");
}

}  // namespace
}  // namespace lumidell::platform::json
