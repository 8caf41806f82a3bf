// Which links leave the game: only https, the store's market links and mail links with an
// address, as one printable word; everything else is refused before any program is started.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/url_opener.h"

namespace lumidell::platform {
namespace {

TEST(UrlOpenerTest, OnlyWebStoreAndMailLinksAreOpenable) {
  struct Case {
    std::string link;
    bool openable;
  };
  const Case cases[] = {
      {"https://lumidell.example/privacy", true},
      {"market://details?id=com.lumidell.game", true},
      {"mailto:feedback@lumidell.example?subject=Hi%20there&body=x", true},
      {"https://", false},
      {"mailto:", false},
      {"mailto:?subject=x", false},  // fields without an address
      {"http://lumidell.example", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://host/file", false},
      {"HTTPS://lumidell.example", false},
      {"lumidell.example", false},
      {"", false},
      {"https://lumidell.example/a b", false},
      {"mailto:a@b?subject=line\nbreak", false},
      {"https://lumidell.example/\x01", false},
      {"https://lumidell.example/caf\xC3\xA9", false},
      {"-https://lumidell.example", false},
      {"https://" + std::string(2041, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableLink(c.link), c.openable) << c.link;
  EXPECT_TRUE(IsOpenableLink("https://" + std::string(2040, 'a'))) << "2,048 bytes are still one link";
}

TEST(UrlOpenerTest, RefusedLinksStartNothing) {
  RecordingUrlOpener recording;
  EXPECT_FALSE(recording.Open("file:///etc/passwd").ok());
  EXPECT_FALSE(recording.Open("mailto:a@b?subject=two words").ok());
  EXPECT_TRUE(recording.Open("mailto:a@b?subject=one%20word").ok());
  EXPECT_EQ(recording.opened, std::vector<std::string>{"mailto:a@b?subject=one%20word"});

  // A program that does not exist: a refused link fails as refused, before any start is tried.
  DesktopUrlOpener desktop("/nonexistent/opener");
  const Status refused = desktop.Open("ssh://host");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind, ErrorKind::Invalid);
  const Status tried = desktop.Open("https://lumidell.example");
  ASSERT_FALSE(tried.ok());
  EXPECT_NE(tried.message().find("cannot start"), std::string::npos) << tried.message();
}

}  // namespace
}  // namespace lumidell::platform
