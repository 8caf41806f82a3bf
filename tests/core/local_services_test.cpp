// The local services the game runs on: the remote configuration from "remote_config.json" and
// the analytics lines of "analytics.jsonl".

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/services/local_analytics.h"
#include "core/services/local_remote_config.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using testkit::TempDir;

// One state of the file and what must follow from it. Success and value are separate: with no file
// the fetch still succeeds, but no value becomes active.
struct FileCase {
  const char* name;
  std::optional<std::string> file;  // nullopt: no file
  bool fetchSucceeds;
  std::optional<std::string> itemData;  // the active "Item_Data" after activation
};

TEST(LocalRemoteConfigTest, ValuesComeFromTheFileOnceFetchedAndActivated) {
  // A hundred nested arrays are well-formed JSON, so this row fails on its depth and not on its
  // syntax.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  const FileCase cases[] = {
      {"no file", std::nullopt, true, std::nullopt},
      {"a text value", R"({"Item_Data":"[1,2]","Other":"x"})", true, "[1,2]"},
      {"a JSON value is taken as its text", R"({"Item_Data":[{"ID":"1_1_1"}]})", true, R"([{"ID":"1_1_1"}])"},
      {"not JSON", "{\"Item_Data\":", false, std::nullopt},
      {"not an object", R"(["Item_Data"])", false, std::nullopt},
      {"nested too deep", R"({"Item_Data":)" + deep + "}", false, std::nullopt},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.file) testkit::WriteFile(dir / "remote_config.json", *c.file);
    platform::ManualClock clock;
    platform::World world(clock);
    auto& remote = world.CreateGameObject("remote").AddComponent<LocalRemoteConfig>(
        dir.path(), RemoteFetchBehaviour{RemoteFetchBehaviour::Fetch::Succeed, 0.5});
    platform::LogCapture log;

    std::vector<FetchResult> results;
    remote.FetchAsync(0, [&](const FetchResult& r) { results.push_back(r); });
    platform::MainLoop loop(world, clock, 0.1);
    // Three frames of 0.1 s make 0.3 s, short of the 0.5 s delay, and four more make 0.7 s. Both
    // counts stay clear of 0.5 s, so rounding in the summed time cannot change the outcome.
    loop.RunFrames(3);
    EXPECT_TRUE(results.empty()) << "not before its delay";
    loop.RunFrames(4);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(!results[0].failed(), c.fetchSucceeds) << results[0].error;

    // Fetching only stages the values; ActivateAsync makes them readable, and despite its name
    // they can be read on the very next line.
    EXPECT_EQ(remote.GetString("Item_Data"), std::nullopt) << "nothing is active before the activation";
    remote.ActivateAsync();
    EXPECT_EQ(remote.GetString("Item_Data"), c.itemData);
  }
}

TEST(LocalRemoteConfigTest, AFetchSetToFailOrNeverEndsSo) {
  TempDir dir;
  testkit::WriteFile(dir / "remote_config.json", R"({"Item_Data":"x"})");
  platform::ManualClock clock;
  platform::World world(clock);
  // The file is valid and holds a value, so the failure comes from the set behaviour alone.
  auto& failing = world.CreateGameObject("failing").AddComponent<LocalRemoteConfig>(
      dir.path(), RemoteFetchBehaviour{RemoteFetchBehaviour::Fetch::Fail, 1.0});
  auto& silent = world.CreateGameObject("silent").AddComponent<LocalRemoteConfig>(
      dir.path(), RemoteFetchBehaviour{RemoteFetchBehaviour::Fetch::Never, 1.0});
  std::vector<FetchResult> failed;
  int silentAnswers = 0;
  failing.FetchAsync(0, [&](const FetchResult& r) { failed.push_back(r); });
  silent.FetchAsync(0, [&](const FetchResult&) { ++silentAnswers; });
  // Thirty simulated seconds are far beyond both delays of 1 s, so an answer that was merely late
  // would show up here.
  platform::MainLoop(world, clock, 0.1).RunFor(30);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_TRUE(failed[0].failed());
  EXPECT_FALSE(failed[0].error.empty());
  EXPECT_EQ(silentAnswers, 0);
  // Activating after a failed fetch must not bring in the value that lies in the file.
  failing.ActivateAsync();
  EXPECT_EQ(failing.GetString("Item_Data"), std::nullopt);
}

// Parses each line by itself; nlohmann's parse throws on a blank or broken line, which fails the
// calling test.
std::vector<nlohmann::json> Lines(const std::string& text) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(LocalAnalyticsTest, EventsAndPropertiesAreAppendedAsJsonLines) {
  TempDir dir;
  platform::ManualCalendarClock clock({2026, 3, 4, 5, 6, 7, 8});
  {
    // The block ends this instance before the next one opens the same folder, as one run of the
    // game follows another.
    LocalAnalytics analytics(dir.path(), clock);
    analytics.LogEvent("spend_virtual_currency", {{"virtual_currency_name", std::string("coin")},
                                                  {"value", std::int64_t{5}},
                                                  {"item_name", std::string("bad \xff text")}});
  }
  LocalAnalytics again(dir.path(), clock);  // a later run adds to the same file
  again.LogEvent("user_using_cheat_time", {});
  again.SetUserProperty("days_played", "2");

  // One line comes from the first instance and two from the second, so a file truncated on opening
  // would fall short. Key order is checked on the raw text further down, since nlohmann::json
  // keeps object keys sorted and would hide it.
  const auto lines = Lines(testkit::ReadFile(dir / "analytics.jsonl"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["time"], "2026-03-04T05:06:07.008");
  EXPECT_EQ(lines[0]["event"], "spend_virtual_currency");
  EXPECT_EQ(lines[0]["params"]["virtual_currency_name"], "coin");
  EXPECT_EQ(lines[0]["params"]["value"], 5);
  // 0xFF never occurs in UTF-8; it becomes U+FFFD, three bytes long, and the line stays valid
  // JSON.
  EXPECT_EQ(lines[0]["params"]["item_name"], "bad \xEF\xBF\xBD text") << "bad UTF-8 is replaced, not fatal";
  // The parameters keep the order they were given in.
  EXPECT_NE(testkit::ReadFile(dir / "analytics.jsonl").find(R"("virtual_currency_name":"coin","value":5,"item_name")"),
            std::string::npos);
  EXPECT_EQ(lines[1]["event"], "user_using_cheat_time");
  EXPECT_TRUE(lines[1]["params"].empty());
  EXPECT_EQ(lines[2]["user_property"], "days_played");
  EXPECT_EQ(lines[2]["value"], "2");
}

TEST(LocalAnalyticsTest, AnUnwritableFileIsReportedOnceAndTheGameGoesOn) {
  TempDir dir;
  platform::ManualCalendarClock clock;
  LocalAnalytics analytics(dir / "no such folder", clock);
  // The capture starts after the service is built, so the warning counted here comes from the two
  // writes and not from the constructor.
  platform::LogCapture log;
  analytics.LogEvent("a", {});
  analytics.SetUserProperty("b", "c");
  int warnings = 0;
  for (const auto& entry : log.Entries()) {
    if (entry.text.find("Analytics are not recorded this run") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace lumidell
