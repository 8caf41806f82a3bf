/*
 * Runs the HTTP client against a server on the loopback and against file addresses, and checks the
 * body blocks, the progress and the outcome. The fixture registers its routes and starts the
 * server before each test. Requests made directly go through Fetch, which polls the transfer until
 * it ends and gathers what it saw in an Answer. Two tests stop the server partway to get a failed
 * connection, so the requests that need a reply come before that.
 */
#include "platform/net/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/time/tool_helper_web.h"
#include "tests/testkit/loopback_server.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::platform {
namespace {

using namespace std::chrono_literals;

// blocks holds the size of each block the receiver was given. progress holds one reading per
// unfinished poll and one after the end, so it has at least one entry.
struct Answer {
  HttpOutcome outcome;
  std::string body;
  std::vector<std::size_t> blocks;
  std::vector<double> progress;
};

// A negative stopAfterBlocks takes the whole body. With 2, the receiver says true to the first
// block (1 < 2) and false to the second (2 < 2 fails), so the refused block is still counted in
// the answer.
Answer Fetch(IHttpClient& http, HttpRequest request, int stopAfterBlocks = -1) {
  Answer answer;
  auto transfer = http.Get(std::move(request), [&](std::string_view block) {
    answer.body += block;
    answer.blocks.push_back(block.size());
    return stopAfterBlocks < 0 || static_cast<int>(answer.blocks.size()) < stopAfterBlocks;
  });
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!transfer->Poll()) {
    answer.progress.push_back(transfer->progress());
    if (std::chrono::steady_clock::now() > deadline) ADD_FAILURE() << "the transfer never ended";
    std::this_thread::sleep_for(1ms);
  }
  // Read once more after the end, since the loop only records unfinished polls and the last entry
  // is expected to be the final progress.
  answer.progress.push_back(transfer->progress());
  answer.outcome = transfer->outcome();
  return answer;
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server.server();
    s.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(big, "application/octet-stream");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    // Answers with whatever status the address names, and a body longer than the 80 bytes that
    // GetHtmlFromUri keeps.
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content(std::string(100, 'p'), "text/plain");
    });
    // Sleeps well past the half second that the time-out test allows.
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(3s);
      res.set_content("late", "text/plain");
    });
    server.Start();
  }

  // Declared before the server, so it is destroyed after it and the "/big" handler can read it for
  // as long as the server exists. The letters repeat every 26 bytes, which does not divide 2000,
  // so full blocks swapped with their neighbours would not compare equal.
  std::string big = [] {
    std::string b;
    for (int i = 0; i < 50000; ++i) b.push_back(static_cast<char>('a' + i % 26));
    return b;
  }();
  testkit::LoopbackServer server;
  CurlHttpClient http;
};

TEST_F(HttpClientTest, ABodyArrivesInBlocksOfAtMostTheAskedSizeWithProgressToTheEnd) {
  const Answer answer = Fetch(http, {.url = server.Url("/big"), .blockBytes = 2000});
  EXPECT_FALSE(answer.outcome.transportError) << answer.outcome.error;
  EXPECT_EQ(answer.outcome.status, 200);
  EXPECT_EQ(answer.body, big);
  // 50000 bytes in blocks of at most 2000 need at least 25; smaller blocks may make it more.
  EXPECT_GE(answer.blocks.size(), 25u);
  for (std::size_t size : answer.blocks) EXPECT_LE(size, 2000u);
  EXPECT_DOUBLE_EQ(answer.progress.back(), 1.0);
  for (std::size_t i = 1; i < answer.progress.size(); ++i) EXPECT_GE(answer.progress[i], answer.progress[i - 1]);
}

TEST_F(HttpClientTest, FailuresAreToldApartFromErrorStatuses) {
  const Answer missing = Fetch(http, {.url = server.Url("/missing")});
  EXPECT_FALSE(missing.outcome.transportError);
  EXPECT_EQ(missing.outcome.status, 404);

  // With the server stopped no answer arrives, so the status stays 0 and the error text tells why.
  // The 404 above was an answer and is not a transport error.
  server.Stop();
  const Answer refused = Fetch(http, {.url = server.Url("/big")});
  EXPECT_TRUE(refused.outcome.transportError);
  EXPECT_EQ(refused.outcome.status, 0);
  EXPECT_FALSE(refused.outcome.error.empty());

  const Answer badAddress = Fetch(http, {.url = "nonsense://x"});
  EXPECT_TRUE(badAddress.outcome.transportError);
}

TEST_F(HttpClientTest, ATimeOutAndAStoppingReceiverEndTheTransferAsFailures) {
  const Answer late = Fetch(http, {.url = server.Url("/slow"), .timeoutSeconds = 0.5});
  EXPECT_TRUE(late.outcome.transportError);

  const Answer stopped = Fetch(http, {.url = server.Url("/big"), .blockBytes = 2000}, 2);
  EXPECT_TRUE(stopped.outcome.transportError);
  // No further block may be delivered once the receiver has returned false.
  EXPECT_EQ(stopped.blocks.size(), 2u);
  EXPECT_EQ(stopped.outcome.error, "stopped by the receiver");
}

TEST_F(HttpClientTest, AFileAddressReadsLikeADownload) {
  testkit::TempDir dir;
  testkit::WriteFile(dir / "room", big);
  const Answer read = Fetch(http, {.url = "file://" + (dir / "room").string()});
  EXPECT_FALSE(read.outcome.transportError) << read.outcome.error;
  // A file that was read reports 200, so callers can use the same test as for a download. A
  // missing file is a transport error, not a 404.
  EXPECT_EQ(read.outcome.status, 200);
  EXPECT_EQ(read.body, big);

  const Answer missing = Fetch(http, {.url = "file://" + (dir / "gone").string()});
  EXPECT_TRUE(missing.outcome.transportError);
}

// The cases fix the upper edge of a good status: 298 still gives text and 299 does not. Every
// failure, with or without a status, gives an empty string.
TEST_F(HttpClientTest, GetHtmlFromUriReadsTheFirstEightyBytesOfAGoodAnswer) {
  struct Case {
    std::string url;
    std::string expected;
  };
  const Case cases[] = {
      {server.Url("/big"), big.substr(0, 80)},
      {server.Url("/status/200"), std::string(80, 'p')},
      {server.Url("/status/298"), std::string(80, 'p')},
      {server.Url("/status/299"), ""},
      {server.Url("/status/500"), ""},
      {server.Url("/missing"), ""},
      {"nonsense://x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToolHelper::GetHtmlFromUri(http, c.url), c.expected) << c.url;
  server.Stop();
  EXPECT_EQ(ToolHelper::GetHtmlFromUri(http, server.Url("/big")), "");
}

}  // namespace
}  // namespace lumidell::platform
