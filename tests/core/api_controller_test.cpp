// The log-server client: the exact bodies it sends, how it reads the gift-code and server-time
// answers (including empty, damaged and refused ones and requests that never end), and the same
// requests answered by the store of this machine.

#include <gtest/gtest.h>

#include <functional>

#include <chrono>
#include <nlohmann/json.hpp>

#include "core/services/api_controller.h"
#include "core/services/cloud_backend.h"
#include "core/services/database_controller.h"
#include "core/services/log_server_link.h"
#include "platform/base/device_info.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "store/sqlite_store.h"
#include "tests/core/core_fakes.h"
#include "tests/testkit/fake_http_client.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

// The base carries no closing slash because the tests expect base plus path as the full address,
// and the canned replies are looked up under that same joined string.
constexpr const char* kBase = "https://log.test";
// Several expected bodies and one reply address spell this id out as text, so a change here has to
// be repeated there.
constexpr const char* kAppId = "6c756d6964656c6c67616d65";

// Fixed answers make whole request bodies comparable as text. The id, model and version appear in
// the expected bodies word for word; the platform name does not, the bodies carry "os":"2" there.
class FixedDevice final : public platform::IDeviceInfo {
 public:
  const std::string& UniqueId() const override { return id_; }
  const std::string& Model() const override { return model_; }
  const std::string& Platform() const override { return platform_; }
  const std::string& AppVersion() const override { return version_; }

 private:
  std::string id_ = "0123456789abcdef0123456789abcdef";
  std::string model_ = "Test Box";
  std::string platform_ = "Linux";
  std::string version_ = "0.1.0";
};

// Level 3 is what the expected bodies show as "iapType":3, in the records that have that key.
class FixedTier final : public IPlayerClassify {
 public:
  void LoadData() override {}
  int GetPlayerClassifyLevel() override { return 3; }
  AdsSettings GetAdsSettings() override { return {}; }
  AdsFullCondition GetAdsFullCondition() override { return {}; }
  const PlayerClassifyData& playerClassifyData() const override { return data_; }

 private:
  PlayerClassifyData data_;
};

// One API controller in a world of its own. The clock is declared before the world because members
// are built in declaration order and the world takes the clock. The link comes from outside, so a
// test declares it ahead of the Client and it outlives the controller.
struct Client {
  explicit Client(ILogServerLink& link) : world(clock) {
    // The controller receives the addresses of device and tier, so a Client has to stay where it
    // was built; a copy would point back into the old object.
    api = &world.CreateGameObject("APIController")
               .AddComponent<APIController>(APIControllerSettings{kAppId}, APIControllerServices{link, &device, &tier});
    // At 0.05 seconds a frame this is about two frames, so the component has been through its
    // first frames before a test asks anything of it.
    Run(0.1);
  }
  // The loop is a temporary, while world and clock are members: time goes on from where the
  // previous Run stopped.
  void Run(double seconds) { platform::MainLoop(world, clock, 0.05).RunFor(seconds); }

  platform::ManualClock clock;
  platform::World world;
  FixedDevice device;
  FixedTier tier;
  APIController* api = nullptr;
};

TEST(APIControllerTest, TaskTrackingBodyIsExact) {
  testkit::FakeHttpClient http;
  HttpLogServerLink link(http, kBase);
  Client c(link);
  http.replies[std::string(kBase) + "/api/user/event"] = {.body = R"({"code":0})"};
  c.api->TaskTracking("ta_0_1_1", "tastart");
  // The request is looked at after some frames, so the test does not depend on whether it leaves
  // inside the call or in a later frame.
  c.Run(0.1);
  ASSERT_EQ(http.sent.size(), 1u);
  const platform::HttpRequest& sent = http.sent[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, "https://log.test/api/user/event");
  // Comparing the text, not parsed JSON, pins the key order too. An absent social or cloud id goes
  // out as the string "null", while iapType is a bare number.
  EXPECT_EQ(sent.body,
            R"({"name":"ta_0_1_1","value":"tastart","appId":"6c756d6964656c6c67616d65",)"
            R"("deviceId":"0123456789abcdef0123456789abcdef","version":"0.1.0","os":"2","deviceName":"Test Box",)"
            R"("socialId":"null","cloudUserId":"null","iapType":3})");
  EXPECT_EQ(sent.headers, (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json"}}));
}

// The other tracking operations: each to its path, its own keys first, then the shared part, and
// the tier where the record has one.
TEST(APIControllerTest, EveryTrackingRecordGoesToItsPathInItsKeyOrder) {
  // The shared part has no comma at either end. A row puts its own keys and a comma in front, then
  // closes with the tier or with a plain brace, as the screen and advert rows do.
  const std::string common =
      R"("appId":"6c756d6964656c6c67616d65","deviceId":"0123456789abcdef0123456789abcdef","version":"0.1.0",)"
      R"("os":"2","deviceName":"Test Box","socialId":"null","cloudUserId":"null")";
  struct Case {
    const char* what;
    // The row takes the controller as an argument because the loop builds a new one for it.
    std::function<void(APIController&)> send;
    std::string url;
    std::string body;
  } cases[] = {
      {"a finished room", [](APIController& a) { a.DecorTracking("CH0_ROOM0"); }, "/api/user/event",
       R"({"value":"complete","name":"CH0_ROOM0",)" + common + R"(,"iapType":3})"},
      {"a download", [](APIController& a) { a.DownloadAssetTracking("room_0_1", "start"); }, "/api/user/event",
       R"({"value":"start","name":"room_0_1",)" + common + R"(,"iapType":3})"},
      {"a log line", [](APIController& a) { a.LogEvent("load", "took \"long\""); }, "/api/user/log",
       R"({"log":"took \"long\"","name":"load",)" + common + R"(,"iapType":3})"},
      {"a screen", [](APIController& a) { a.ScreenTracking("GamePlay"); }, "/api/user/trackscreen",
       R"({"screenName":"GamePlay",)" + common + "}"},
      {"an advert", [](APIController& a) { a.AdsTracking(2, 1, "Ad_Energy"); }, "/api/user/trackads",
       R"({"nw":2,"state":1,"name":"Ad_Energy",)" + common + "}"},
  };
  // A new client and a new fake per row keep sent[0] the request of that row. No reply is
  // registered, as what goes out is all that is compared.
  for (const Case& c : cases) {
    testkit::FakeHttpClient http;
    HttpLogServerLink link(http, kBase);
    Client client(link);
    c.send(*client.api);
    client.Run(0.1);
    // A fatal check, since the lines after it index into the list.
    ASSERT_EQ(http.sent.size(), 1u) << c.what;
    EXPECT_EQ(http.sent[0].method, "POST") << c.what;
    EXPECT_EQ(http.sent[0].url, std::string(kBase) + c.url) << c.what;
    EXPECT_EQ(http.sent[0].body, c.body) << c.what;
  }
}

// No back-end call is ever made here.
class IdleBackend final : public ICloudBackend {
 public:
  std::unique_ptr<ICloudCall> SignIn(const std::string&, const std::string&) override { return Idle(); }
  std::unique_ptr<ICloudCall> CheckSession(const CloudSession&) override { return Idle(); }
  std::unique_ptr<ICloudCall> ReadNode(const CloudSession&, const std::string&) override { return Idle(); }
  std::unique_ptr<ICloudCall> WriteNode(const CloudSession&, const std::string&, const std::string&) override {
    return Idle();
  }

 private:
  // The call is already finished and holds a default reply, so nothing stays pending in the
  // DatabaseController.
  static std::unique_ptr<ICloudCall> Idle() { return FinishedCloudCall({}); }
};

TEST(APIControllerTest, IdentityKeysNameTheDownloadedCopy) {
  testkit::FakeHttpClient http;
  HttpLogServerLink link(http, kBase);
  Client c(link);
  IdleBackend backend;
  platform::MemoryPreferences preferences;
  // The API controller is not handed this one; the two just live in the same world.
  DatabaseController& cloud =
      c.world.CreateGameObject("DatabaseController")
          .AddComponent<DatabaseController>(DatabaseControllerServices{.backend = backend, .preferences = preferences});
  c.Run(0.1);
  // A DatabaseController without data gives the same "null" as no controller at all, which is the
  // case in the body test above.
  EXPECT_EQ(c.api->MakeTaskEvent("ta_0_1_1", "tastart").common.socialId, "null");
  DatabaseClient copy;
  copy.ClientID = "dddddddddddddddddddddddddddddddd";
  // The record made before this line had "null" and the one made after it has the ClientID, so the
  // shared part is put together anew for a record and not kept from the first.
  cloud.data = copy;
  const APITaskEvent record = c.api->MakeTaskEvent("ta_0_1_1", "tastart");
  EXPECT_EQ(record.common.socialId, "dddddddddddddddddddddddddddddddd");
  EXPECT_EQ(record.common.cloudUserId, "null") << "no user is signed in";
}

TEST(APIControllerTest, GiftCodeStaysOneStringWhateverIsTyped) {
  testkit::FakeHttpClient http;
  HttpLogServerLink link(http, kBase);
  Client c(link);
  // A quote, a backslash, a line break, a control byte and a closing brace: characters that would
  // end or damage a JSON string if they were pasted in unescaped. The brace is no hex digit, so
  // the \x01 escape stops before it.
  const std::string typed = "A\"B\\C\n\x01}";
  c.api->CheckGiftCode(typed, {}, {});
  c.Run(0.1);
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(http.sent[0].url, "https://log.test/api/giftcodev2/check");
  EXPECT_EQ(http.sent[0].body,
            R"({"appId":"6c756d6964656c6c67616d65","deviceId":"0123456789abcdef0123456789abcdef","os":"2",)"
            R"("code":"A\"B\\C\n\u0001}"})");
  // Reading the body back shows two things the text comparison leaves implicit: the typed quote
  // opened no fifth key, and the code comes back byte for byte.
  const auto parsed = nlohmann::json::parse(http.sent[0].body);
  EXPECT_EQ(parsed.size(), 4u);
  EXPECT_EQ(parsed["code"], typed);
}

TEST(APIControllerTest, GiftCodeReplies) {
  // A row sets one of gifts and failure. Gifts in an answer do not count without a code: the "no
  // code" row holds a gift of 99 and still fails. For an error status the message is the status
  // line, not the body.
  struct Case {
    const char* what;
    testkit::FakeHttpClient::Reply reply;
    // An empty list differs from an unset one: code 0 with no gifts still has to reach the success
    // callback.
    std::optional<std::vector<KeyValue>> gifts;  // success with these
    std::optional<std::string> failure;          // or failure with this
  } cases[] = {
      {"granted",
       {.body =
            R"({"code":0,"result":{"giftType":1,"gift":[{"Key":"35_4_1","Value":"20"},{"Key":"1_1_3","Value":"1"}],"message":""}})"},
       std::vector<KeyValue>{{"35_4_1", "20"}, {"1_1_3", "1"}},
       std::nullopt},
      {"granted, nothing in it", {.body = R"({"code":0,"result":{"gift":[]}})"}, std::vector<KeyValue>{}, std::nullopt},
      {"refused",
       {.body = R"({"code":3,"result":{"gift":[],"message":"Code expired"}})"},
       std::nullopt,
       "Code expired"},
      {"empty answer", {.body = ""}, std::nullopt, "The server did not answer."},
      {"not JSON", {.body = "<html>"}, std::nullopt, "The server's answer could not be read."},
      {"no code",
       {.body = R"({"result":{"gift":[{"Key":"35_4_1","Value":"99"}]}})"},
       std::nullopt,
       "The server's answer could not be read."},
      {"error status", {.status = 500, .body = R"({"error":"x"})"}, std::nullopt, "HTTP/1.1 500"},
      {"no connection", {.transportError = true}, std::nullopt, "unreachable"},
      {"never answers", {.hang = true}, std::nullopt, "no answer in time"},
  };
  for (const Case& c : cases) {
    testkit::FakeHttpClient http;
    HttpLogServerLink link(http, kBase);
    Client client(link);
    http.replies[std::string(kBase) + "/api/giftcodev2/check"] = c.reply;
    std::optional<std::vector<KeyValue>> gotGifts;
    std::optional<std::string> gotFailure;
    // Both callbacks add to the same counter, so a request that reports twice, or reports success
    // and failure, is caught.
    int calls = 0;
    client.api->CheckGiftCode(
        "CODE",
        [&](const std::vector<KeyValue>& gifts) {
          ++calls;
          gotGifts = gifts;
        },
        [&](const std::string& message) {
          ++calls;
          gotFailure = message;
        });
    // Running past the request limit lets the row that hangs reach its time-out. The rows that
    // answer at once run equally long, which would expose a late second callback.
    client.Run(APIController::kRequestSeconds + 1.0);
    EXPECT_EQ(calls, 1) << c.what;
    EXPECT_EQ(gotGifts, c.gifts) << c.what;
    EXPECT_EQ(gotFailure, c.failure) << c.what;
    // A request given up on must be dropped as well, not just reported.
    EXPECT_EQ(client.api->RequestsRunning(), 0u) << c.what;
  }
}

TEST(APIControllerTest, ServerTime) {
  struct Case {
    const char* what;
    testkit::FakeHttpClient::Reply reply;
    // Unset when the request fails. The refused row carries a time of 5, which must not get
    // through to the callback.
    std::optional<std::int64_t> time;
    bool failed;
  } cases[] = {
      {"answered", {.body = R"({"code":0,"result":{"time":3661999}})"}, 3661999, false},
      {"refused", {.body = R"({"code":1,"result":{"time":5}})"}, std::nullopt, true},
      {"empty", {.body = ""}, std::nullopt, true},
      {"no connection", {.transportError = true}, std::nullopt, true},
      {"slower than 2 s", {.hang = true}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    testkit::FakeHttpClient http;
    HttpLogServerLink link(http, kBase);
    Client client(link);
    // The app id travels in the query, so the reply is registered under the address including it.
    http.replies["https://log.test/api/user/utctime?appId=6c756d6964656c6c67616d65"] = c.reply;
    std::optional<std::int64_t> time;
    bool failed = false;
    client.api->GetServerUTCTime([&](std::int64_t ms) { time = ms; }, [&] { failed = true; });
    // The margin of 0.2 seconds is four frames, enough for the hanging row to be reported after
    // its limit.
    client.Run(APIController::kTimeRequestSeconds + 0.2);
    EXPECT_EQ(time, c.time) << c.what;
    EXPECT_EQ(failed, c.failed) << c.what;
    // The count is one for the failing rows too: the fake records a request even when it then
    // reports a lost connection or no answer.
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent[0].method, "GET");
  }
}

TEST(APIControllerTest, TheStoreOfThisMachineAnswersTheSameRequests) {
  testkit::TempDir dir;
  // Store and link share this clock, and the last expectation wants the value back unchanged to
  // the millisecond.
  store::ManualUtcClock utc{1'800'000'000'123};
  auto db = store::SqliteStore::Open(dir / "log.db", utc, store::StoreOptions{1000, std::chrono::hours(1)});
  ASSERT_TRUE(db.ok());
  ASSERT_TRUE((*db)->AddGiftCode("WELCOME", {{"35_4_1", "20"}, {"1_1_3", "1"}}).ok());
  EmbeddedLogServerLink link(**db, utc);
  Client c(link);

  std::vector<std::vector<KeyValue>> granted;
  std::vector<std::string> refused;
  // The same code is entered twice from one device. The frames run inside the loop, so the first
  // request is settled before the second goes out: one grant, then one refusal.
  for (int i = 0; i < 2; ++i) {
    c.api->CheckGiftCode(
        "WELCOME", [&](const std::vector<KeyValue>& gifts) { granted.push_back(gifts); },
        [&](const std::string& message) { refused.push_back(message); });
    c.Run(0.1);
  }
  ASSERT_EQ(granted.size(), 1u);
  EXPECT_EQ(granted[0], (std::vector<KeyValue>{{"35_4_1", "20"}, {"1_1_3", "1"}}));
  EXPECT_EQ(refused, (std::vector<std::string>{"This gift code has already been used on this device."}));

  std::optional<std::int64_t> time;
  c.api->GetServerUTCTime([&](std::int64_t ms) { time = ms; }, {});
  // A tracking record goes through the store in the same frames as the time request, and the time
  // must still arrive.
  c.api->TaskTracking("ta_0_1_1", "tadone");
  c.Run(0.1);
  EXPECT_EQ(time, 1'800'000'000'123);
}

// A signed-in account proves itself with its token: its gift code is granted once whatever device
// id is sent; a token that opens nothing is refused; over HTTP only a token of the server's form
// is sent.
TEST(APIControllerTest, AGiftCodeOfASignedInAccountIsGrantedOncePerAccount) {
  testkit::TempDir dir;
  store::ManualUtcClock utc;
  auto db = store::SqliteStore::Open(dir / "log.db", utc, store::StoreOptions{1000, std::chrono::hours(1)});
  ASSERT_TRUE(db.ok());
  ASSERT_TRUE((*db)->AddGiftCode("ONCE", {{"35_4_1", "5"}}).ok());
  // The database is new and holds no account "ann", yet signing in succeeds and yields a token.
  auto ann = (*db)->SignIn("ann", "a long password");
  ASSERT_TRUE(ann.ok());
  // The third argument, left out in the test above, hands the link the store that issued the
  // token.
  EmbeddedLogServerLink link(**db, utc, db->get());
  // Device and token vary while the code stays "ONCE", so the replies differ by those two alone.
  // The body is joined as plain text, which works because the ids used here hold no quotes.
  const auto check = [&](const std::string& device, const std::string& token) {
    auto sent =
        link.Send("POST", "/api/giftcodev2/check",
                  R"({"appId":")" + std::string(kAppId) + R"(","deviceId":")" + device + R"(","os":"2","code":"ONCE"})",
                  1.0, token);
    // The embedded link is done at the first Poll, without frames or waiting, so the reply can be
    // read straight away.
    EXPECT_TRUE(sent->Poll());
    return sent->reply();
  };
  // The gift's key in the body is the sign of a grant. The second call sends a new device id with
  // the same token and gets no gift, so the account is what the code is used up for.
  EXPECT_NE(check("made-up-1", ann->token).body.find("35_4_1"), std::string::npos);
  EXPECT_EQ(check("made-up-2", ann->token).body.find("35_4_1"), std::string::npos);
  EXPECT_TRUE(check("made-up-3", std::string(64, 'f')).failed) << "a token that opens nothing";

  testkit::FakeHttpClient http;
  HttpLogServerLink remote(http, "http://127.0.0.1:9");
  // The first token has the accepted form. The second holds a carriage return and line feed, which
  // end a header line in HTTP, so sending it as it is would start a header of its own. The third
  // is empty.
  for (const std::string& token : {std::string(64, 'a'), std::string("abc\r\nX-Injected: 1"), std::string()}) {
    (void)remote.Send("POST", "/api/giftcodev2/check", "{}", 1.0, token);
  }
  // A token of the wrong form holds back the header, not the request.
  ASSERT_EQ(http.sent.size(), 3u);
  // A missing header comes back as an empty string, so comparing with "" below means that none was
  // sent.
  const auto authorization = [](const platform::HttpRequest& sent) {
    for (const auto& [name, value] : sent.headers) {
      if (name == "Authorization") return value;
    }
    return std::string();
  };
  EXPECT_EQ(authorization(http.sent[0]), "Bearer " + std::string(64, 'a'));
  EXPECT_EQ(authorization(http.sent[1]), "");
  EXPECT_EQ(authorization(http.sent[2]), "");
}

}  // namespace
}  // namespace lumidell
