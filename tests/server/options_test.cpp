/*
 * Hands argument lists straight to ParseCommandLine, so no server process is started. One test
 * reads back the fields of the three accepted forms: serving, adding a gift code and adding a
 * campaign. The other walks a table of command lines and expects a false result for each row.
 */
#include <gtest/gtest.h>

#include "server/options.h"

namespace lumidell::server {
namespace {

using Args = std::vector<std::string>;

TEST(ServerOptions, ServeAndGiftCodeCommandsAreRead) {
  // No command word stands here, and that is what selects Serve. Port 0 lies inside the accepted
  // range.
  auto serve = ParseCommandLine({"--data", "/srv/lumidell", "--port", "0"});
  ASSERT_TRUE(serve) << serve.message();
  EXPECT_EQ(serve->kind, ServerCommand::Kind::Serve);
  EXPECT_EQ(serve->dataDir, "/srv/lumidell");
  EXPECT_EQ(serve->port, 0);
  EXPECT_EQ(serve->host, "127.0.0.1") << "loopback unless told otherwise";
  EXPECT_EQ(ParseCommandLine({"--data", "d"})->port, kDefaultPort);

  // Options may stand between a command's words: --data splits the two gifts, yet both reach gifts
  // in the order typed.
  auto add = ParseCommandLine({"gift-code", "add", "SPRING", "35_4_1=20", "--data", "d", "20_4_2=1"});
  ASSERT_TRUE(add) << add.message();
  EXPECT_EQ(add->kind, ServerCommand::Kind::AddGiftCode);
  EXPECT_EQ(add->giftCode, "SPRING");
  EXPECT_EQ(add->gifts, (std::vector<store::Gift>{{"35_4_1", "20"}, {"20_4_2", "1"}}));

  auto campaign = ParseCommandLine(
      {"--data", "d", "campaign", "add", "garden", "https://example.org/g", "1=icon.png", "7=wide.webp"});
  ASSERT_TRUE(campaign) << campaign.message();
  EXPECT_EQ(campaign->kind, ServerCommand::Kind::AddCampaign);
  EXPECT_EQ(campaign->campaignId, "garden");
  EXPECT_EQ(campaign->campaignLink, "https://example.org/g");
  EXPECT_EQ(campaign->campaignMedia,
            (std::vector<std::pair<std::string, std::string>>{{"1", "icon.png"}, {"7", "wide.webp"}}));
}

TEST(ServerOptions, BadCommandLinesAreRefused) {
  // Some rows sit just past a limit: 65536 is one above the highest port, and 80x shows that
  // trailing characters are not ignored.
  const Args cases[] = {
      {},
      {"--port", "80"},
      {"--data"},
      {"--data", "d", "--port", "65536"},
      {"--data", "d", "--port", "-1"},
      {"--data", "d", "--port", "80x"},
      {"--data", "d", "--host", ""},
      {"--data", "d", "--verbose"},
      {"--data", "d", "serve"},
      {"--data", "d", "gift-code", "add", "SPRING"},
      {"--data", "d", "gift-code", "add", "SPRING", "35_4_1"},
      {"--data", "d", "gift-code", "remove", "SPRING", "35_4_1=1"},
      {"--data", "d", "campaign", "add", "garden", "https://example.org/g"},
      {"--data", "d", "campaign", "add", "garden", "https://example.org/g", "icon.png"},
      {"--data", "d", "campaign", "add", "garden", "https://example.org/g", "1="},
  };
  // The joined arguments label a failure, which would otherwise not tell which row was accepted.
  for (const Args& args : cases) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_FALSE(ParseCommandLine(args)) << line;
  }
}

}  // namespace
}  // namespace lumidell::server
