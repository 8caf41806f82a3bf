// Cross-promotion campaigns: what the operator may store, and the list, media and status
// reports the game reads and sends, on a loopback port with a real store.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <thread>

#include "server/http_server.h"
#include "store/sqlite_db.h"
#include "store/sqlite_store.h"
#include "tests/testkit/campaign_media.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::server {
namespace {

using nlohmann::json;
using store::Campaign;
using store::CampaignMedium;

// Every accepted request in these tests carries this id: 24 lower-case hex digits.
constexpr const char* kCampaignAppId = "0123456789abcdef01234567";

// Each test gets its own store file, port and server thread, so nothing stored by one test is seen
// by another.
class CampaignServerTest : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port. Bind runs before the thread starts, so port_ is
  // settled before a client can be made. A failed ASSERT leaves SetUp early, possibly with server_
  // empty or thread_ not started.
  void SetUp() override {
    auto opened = store::SqliteStore::Open(dir_ / "store.db", clock_, store::StoreOptions{1000, std::chrono::hours(1)});
    ASSERT_TRUE(opened) << opened.message();
    store_ = std::move(*opened);
    server_ =
        std::make_unique<HttpServer>(*store_, *store_, clock_, ServerLimits{}, std::filesystem::path{}, store_.get());
    auto port = server_->Bind("127.0.0.1", 0);
    ASSERT_TRUE(port) << port.message();
    port_ = *port;
    // Run blocks until Stop, hence the thread. The lambda uses the fixture through this, so it
    // must be joined before the fixture goes away.
    thread_ = std::thread([this] { server_->Run(); });
  }
  // Stop has to come before join, or join would wait for a Run that does not return. The two
  // checks cover a SetUp that ended early. A thread still joinable when destroyed would terminate
  // the whole test program.
  void TearDown() override {
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
  }
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10);
    return client;
  }
  // Returns a value, so it can only use EXPECT, not ASSERT. With no answer it returns a null
  // value, and text that is not JSON becomes a discarded value instead of an exception.
  json List() {
    auto res = Client().Get(std::string("/api/camp/get?appId=") + kCampaignAppId + "&os=2");
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
    return res ? json::parse(res->body, nullptr, false) : json();
  }

  // Members are destroyed in reverse order: the server goes before the store it works on, and the
  // folder goes last, once the database is closed.
  testkit::TempDir dir_;
  // Moves only when a test advances it, so the times in the list can be compared exactly.
  store::ManualUtcClock clock_;
  std::unique_ptr<store::SqliteStore> store_;
  std::unique_ptr<HttpServer> server_;
  std::thread thread_;
  int port_ = 0;
  const std::string png_ = testkit::MakePng(16, 16, 0x3366cc);
  const std::string video_ = testkit::MakeAnimatedWebp(32, 18, {0xff0000, 0x00ff00});
};

TEST_F(CampaignServerTest, TheOperatorsCampaignIsListedInOrderAndItsMediaServed) {
  // Kind "1" is given a picture and "7" a video. The refusal test below shows that swapping the
  // two contents is not accepted.
  ASSERT_TRUE(store_->AddCampaign(Campaign{
      "garden", "", "https://example.org/garden", 0, {{"1", "garden-1.png", png_}, {"7", "garden-2.webp", video_}}}));
  ASSERT_TRUE(
      store_->AddCampaign(Campaign{"bakery", "", "market://details?id=bakery", 0, {{"5", "bakery-1.png", png_}}}));
  const json list = List();
  ASSERT_EQ(list["code"], 0);
  // The size is asserted, not just expected, because indexing a const json array past its end is
  // undefined behaviour.
  ASSERT_EQ(list["result"].size(), 2u);
  const json& garden = list["result"][0];
  EXPECT_EQ(garden["id"], "garden");
  EXPECT_EQ(garden["targetUrl"], "https://example.org/garden");
  EXPECT_EQ(garden["time"], 1'767'225'600'000);
  ASSERT_EQ(garden["arrImages"].size(), 2u);
  // The whole object is compared, so a missing or an additional member fails too. The url is the
  // media path, the campaign id and the file name joined, and each medium repeats its campaign's
  // link and id.
  EXPECT_EQ(garden["arrImages"][1], (json{{"type", "7"},
                                          {"url", "/api/camp/media/garden/garden-2.webp"},
                                          {"name", "garden-2.webp"},
                                          {"targetUrl", "https://example.org/garden"},
                                          {"id", "garden"}}));
  EXPECT_EQ(list["result"][1]["id"], "bakery");

  auto video = Client().Get("/api/camp/media/garden/garden-2.webp");
  ASSERT_TRUE(video && video->status == 200);
  EXPECT_EQ(video->body, video_);
  EXPECT_EQ(video->get_header_value("Content-Type"), "image/webp");
  // In turn: an unknown name, a climb towards the store file, a path with no file name, and a
  // picture that exists but belongs to the other campaign.
  for (const char* missing : {"/api/camp/media/garden/nothing.png", "/api/camp/media/garden/../store.db",
                              "/api/camp/media/garden", "/api/camp/media/bakery/garden-1.png"}) {
    auto res = Client().Get(missing);
    ASSERT_TRUE(res) << missing;
    EXPECT_EQ(res->status, 404) << missing;
  }

  // Added again: replaced whole, in its place, with a newer time even on the same millisecond.
  ASSERT_TRUE(
      store_->AddCampaign(Campaign{"garden", "", "https://example.org/garden2", 0, {{"4", "garden-1.png", png_}}}));
  const json again = List();
  ASSERT_EQ(again["result"].size(), 2u);
  // The clock has not moved since the first add, which gave ...600'000, so the replacement takes
  // that time plus one.
  EXPECT_EQ(again["result"][0]["time"], 1'767'225'600'001);
  EXPECT_EQ(again["result"][0]["arrImages"].size(), 1u);
  EXPECT_EQ(again["result"][0]["arrImages"][0]["type"], "4");
}

TEST_F(CampaignServerTest, CampaignsThatAreNotSafeToServeAreRefused) {
  // One byte over the limit by itself. The oversize case puts a real PNG in front of it, so the
  // contents still begin as the picture that kind "1" expects.
  const std::string big(store::kMaxCampaignMediumBytes + 1, 'x');
  // Each case departs in one respect from a plain campaign: id "c", an https link and a single
  // picture of kind "1".
  const struct {
    const char* why;
    Campaign campaign;
  } cases[] = {
      {"id with a slash", {"a/b", "", "https://x.org", 0, {{"1", "a.png", png_}}}},
      {"empty id", {"", "", "https://x.org", 0, {{"1", "a.png", png_}}}},
      {"http link", {"c", "", "http://x.org", 0, {{"1", "a.png", png_}}}},
      {"script link", {"c", "", "javascript:alert(1)", 0, {{"1", "a.png", png_}}}},
      {"link with a space", {"c", "", "https://x.org/a b", 0, {{"1", "a.png", png_}}}},
      {"no media", {"c", "", "https://x.org", 0, {}}},
      {"parent in a name", {"c", "", "https://x.org", 0, {{"1", "..", png_}}}},
      {"folder in a name", {"c", "", "https://x.org", 0, {{"1", "a/b.png", png_}}}},
      {"empty name", {"c", "", "https://x.org", 0, {{"1", "", png_}}}},
      {"video as a picture", {"c", "", "https://x.org", 0, {{"1", "a.png", video_}}}},
      {"picture as a video", {"c", "", "https://x.org", 0, {{"7", "a.webp", png_}}}},
      {"unknown kind", {"c", "", "https://x.org", 0, {{"3", "a.png", png_}}}},
      {"oversize", {"c", "", "https://x.org", 0, {{"1", "a.png", std::string(png_) + big}}}},
      {"two media of one name", {"c", "", "https://x.org", 0, {{"1", "a.png", png_}, {"5", "a.png", png_}}}},
  };
  for (const auto& c : cases) {
    auto added = store_->AddCampaign(c.campaign);
    EXPECT_FALSE(added) << c.why;
    EXPECT_EQ(added.error().kind, platform::ErrorKind::Invalid) << c.why;
  }
  // Checked once after all the cases: a campaign row left behind by a refused medium would show up
  // here.
  EXPECT_EQ(List()["result"], json::array()) << "nothing half-stored";
}

TEST_F(CampaignServerTest, StatusReportsAreStoredWhenWellFormed) {
  // Gives 0 when there is no answer, which matches no expected status, so a lost connection fails
  // the check without reading an empty result.
  const auto post = [&](const json& body) {
    auto res = Client().Post("/api/camp/update", body.dump(), "application/json");
    return res ? res->status : 0;
  };
  // os, act and type are JSON numbers here, while the gift-code and task requests send os as the
  // text "2".
  const json good = {
      {"appId", kCampaignAppId}, {"deviceId", "0123abcd"}, {"campId", "garden"}, {"os", 2}, {"act", 2}, {"type", 7}};
  EXPECT_EQ(post(good), 200);
  {
    // A second connection to the same file, used while the server is running, proves that the row
    // was really written. The block closes the statement and then the database before the next
    // posts.
    auto db = store::SqliteDb::Open(dir_ / "store.db");
    ASSERT_TRUE(db);
    auto row = (*db)->Prepare("SELECT app_id, device_id, camp_id, os, act, type FROM campaign_reports");
    ASSERT_TRUE(row);
    ASSERT_TRUE(*row->Step());
    EXPECT_EQ(row->Text(0) + " " + row->Text(1) + " " + row->Text(2), std::string(kCampaignAppId) + " 0123abcd garden");
    // The three numbers joined as text: os 2, act 2 and type 7 give "227".
    EXPECT_EQ(std::to_string(row->Int(3)) + std::to_string(row->Int(4)) + std::to_string(row->Int(5)), "227");
  }
  // Five copies of the good report, each with one change: a member missing, act out of range, a
  // path as the campaign id, a number sent as text, and an unknown member.
  json noKind = good;
  noKind.erase("type");
  json badAct = good;
  badAct["act"] = 3;
  json badCamp = good;
  badCamp["campId"] = "../x";
  json textOs = good;
  textOs["os"] = "2";
  json extra = good;
  extra["more"] = 1;
  for (const json& bad : {noKind, badAct, badCamp, textOs, extra}) EXPECT_EQ(post(bad), 400) << bad.dump();
  // The path is known but takes only POST here, so the answer is 405 and not 404.
  auto getIt = Client().Get("/api/camp/update");
  ASSERT_TRUE(getIt);
  EXPECT_EQ(getIt->status, 405);
  auto noApp = Client().Get("/api/camp/get?os=2");
  ASSERT_TRUE(noApp);
  EXPECT_EQ(noApp->status, 400);
}

}  // namespace
}  // namespace lumidell::server
