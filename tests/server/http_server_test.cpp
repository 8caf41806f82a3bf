// The HTTP front-end on a loopback port, with a real store in a temporary folder.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <thread>

#include "server/http_server.h"
#include "store/sqlite_store.h"
#include "tests/server/db_snapshot.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::server {
namespace {

using nlohmann::json;
using testkit::DumpStoreTables;
using testkit::TempDir;

// How long a token lasts. The refusal test advances the clock by exactly this much to make one run
// out.
constexpr std::chrono::milliseconds kLifetime = std::chrono::hours(1);
constexpr const char* kAppId = "0123456789abcdef01234567";

struct Account {
  std::string userId;
  std::string token;
};

// Runs the server with its default limits, and keeps the store's path at hand so that tests can
// dump the file while the server is using it.
class HttpServerTest : public ::testing::Test {
 protected:
  // The port is chosen by the system in Bind, so it must be stored before the thread starts and
  // any client connects.
  void SetUp() override {
    auto opened = store::SqliteStore::Open(file_, clock_, store::StoreOptions{1000, kLifetime});
    ASSERT_TRUE(opened) << opened.message();
    store_ = std::move(*opened);
    server_ = std::make_unique<HttpServer>(*store_, *store_, clock_);
    auto port = server_->Bind("127.0.0.1", 0);
    ASSERT_TRUE(port) << port.message();
    port_ = *port;
    thread_ = std::thread([this] { server_->Run(); });
  }
  // Stop first, so that Run returns and join can finish. Both checks matter when SetUp failed
  // partway.
  void TearDown() override {
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    return client;
  }
  // The first sign-in with a name makes the account, so tests need no separate registration. A
  // failure is recorded and gives empty strings, and the test carries on.
  Account SignIn(const std::string& name, const std::string& password = "password") {
    auto res = Client().Post("/auth/signin", json{{"name", name}, {"password", password}}.dump(), "application/json");
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
    if (!res || res->status != 200) return {};
    const json body = json::parse(res->body);
    return {body["userId"].get<std::string>(), body["token"].get<std::string>()};
  }
  static httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }
  // Built as text so the test knows the exact bytes it sends. The save time goes through json to
  // stay a decimal number: 2000.0 is written as 2000.0 and not as 2000.
  static std::string NodeOf(const std::string& userId, double saveTime = 1000.5) {
    return R"({"ClientID":")" + userId + R"(","DateTime":)" + json(saveTime).dump() +
           R"(,"GameData":{"Gold":100,"userID":")" + userId + R"("}})";
  }

  TempDir dir_;
  // Initialised from dir_, so it must be declared after it.
  std::filesystem::path file_ = dir_ / "store.db";
  store::ManualUtcClock clock_;
  // Declared after the clock and before the server, so it is destroyed after the server and before
  // the clock it was opened with.
  std::unique_ptr<store::SqliteStore> store_;
  std::unique_ptr<HttpServer> server_;
  std::thread thread_;
  int port_ = 0;
};

TEST_F(HttpServerTest, SignedInUsersReadAndReplaceOnlyTheirOwnNode) {
  const Account ann = SignIn("ann", "password1");
  const Account bob = SignIn("bob", "password2");
  auto client = Client();

  // A user who has saved nothing gets 200 with the JSON text null, not a 404, so the game can tell
  // an empty account from a wrong path.
  auto none = client.Get(("/db/" + ann.userId).c_str(), Bearer(ann.token));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 200);
  EXPECT_EQ(none->body, "null");

  const std::string node = NodeOf(ann.userId);
  auto put = client.Put(("/db/" + ann.userId).c_str(), Bearer(ann.token), node, "application/json");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 204);
  auto got = client.Get(("/db/" + ann.userId).c_str(), Bearer(ann.token));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  // Compared as text, not as parsed JSON: a server that parsed and rewrote the node with other
  // spacing or number forms would fail here.
  EXPECT_EQ(got->body, node) << "the node comes back byte for byte";

  auto stolenRead = client.Get(("/db/" + ann.userId).c_str(), Bearer(bob.token));
  ASSERT_TRUE(stolenRead);
  // Bob's token is live, so this is 403 and not 401. The body is searched for "Gold", which Ann's
  // node contains, to show that the refusal carries none of her data.
  EXPECT_EQ(stolenRead->status, 403);
  EXPECT_EQ(stolenRead->body.find("Gold"), std::string::npos);

  // Bob's password with Ann's name: a known name is never registered again, and the next line
  // shows that her own password and id are unchanged.
  auto again = Client().Post("/auth/signin", R"({"name":"ann","password":"password2"})", "application/json");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 401);
  EXPECT_EQ(SignIn("ann", "password1").userId, ann.userId);
}

TEST_F(HttpServerTest, LogServerRequestsGetTheAnswersTheGameReads) {
  // A task record as the game writes it.
  const std::string task = std::string(R"({"name":"ta_0_1_1","value":"tastart","appId":")") + kAppId +
                           R"(","deviceId":"dev-1","version":"0.1.0","os":"2","deviceName":"PC","socialId":"null",)"
                           R"("cloudUserId":"null","iapType":0})";
  auto tracked = Client().Post("/api/user/event", task, "application/json");
  ASSERT_TRUE(tracked);
  EXPECT_EQ(tracked->status, 200);
  EXPECT_EQ(json::parse(tracked->body), json::parse(R"({"code":0})"));
  // The dump joins columns with bars, so this one string checks the values of the row and their
  // order, with the number iapType last.
  EXPECT_NE(DumpStoreTables(file_).find("ta_0_1_1|tastart|" + std::string(kAppId) + "|dev-1|0.1.0|2|PC|null|null|0"),
            std::string::npos);

  auto time = Client().Get((std::string("/api/user/utctime?appId=") + kAppId).c_str());
  ASSERT_TRUE(time);
  EXPECT_EQ(time->status, 200);
  // The time comes from the manual clock, which stands still here, so it can be compared exactly.
  EXPECT_EQ(json::parse(time->body), (json{{"code", 0}, {"result", {{"time", clock_.NowMs()}}}}));

  // The gifts are given in an order that sorting by key would reverse, so the answer below also
  // shows that the operator's order is kept.
  ASSERT_TRUE(store_->AddGiftCode("SPRING", {{"35_4_1", "20"}, {"12_1_4", "1"}}));
  // Every outcome of a look-up is a 200; what happened is in the code: 0 granted, 1 unknown, 2
  // already used. Text that is not JSON gives a discarded value, not an exception.
  auto check = [&](const std::string& code, const std::string& device) {
    auto res = Client().Post("/api/giftcodev2/check",
                             json{{"appId", kAppId}, {"deviceId", device}, {"os", "2"}, {"code", code}}.dump(),
                             "application/json");
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
    return res ? json::parse(res->body, nullptr, false) : json();
  };
  EXPECT_EQ(check("SPRING", "dev-1"),
            json::parse(R"({"code":0,"result":{"giftType":0,"message":"",)"
                        R"("gift":[{"Key":"35_4_1","Value":"20"},{"Key":"12_1_4","Value":"1"}]}})"));
  const json used = check("SPRING", "dev-1");
  EXPECT_EQ(used["code"], 2);
  // An empty array, not null or a missing member, so the game can read the list in the same way in
  // every case.
  EXPECT_EQ(used["result"]["gift"], json::array());
  EXPECT_EQ(used["result"]["message"], "This gift code has already been used on this device.");
  // The quote, backslash and line break must pass through JSON escaping and the look-up as plain
  // characters, and simply match no code.
  const json unknown = check("SPR\"ING\\\n", "dev-1");
  EXPECT_EQ(unknown["code"], 1);
  EXPECT_EQ(unknown["result"]["message"], "This gift code does not exist.");
  // No token is sent, so use is counted per device and a second device gets the gift. With a token
  // it is counted per account, whatever the device id.
  EXPECT_EQ(check("SPRING", "dev-2")["code"], 0);
}

TEST_F(HttpServerTest, MalformedRequestsAreRefusedAndStoreNothing) {
  // A token that has run out, and two live users.
  const Account old = SignIn("old");
  clock_.AdvanceMs(kLifetime.count());
  const Account ann = SignIn("ann");
  const Account bob = SignIn("bob");
  const std::string annNode = "/db/" + ann.userId;
  // Written straight to the store so that there is something to overwrite.
  ASSERT_TRUE(store_->WriteNode(ann.token, ann.userId, NodeOf(ann.userId)));
  // Left without iapType and the closing brace on purpose: as it stands it is cut-off JSON, with
  // "}" added it lacks a member, and other cases append their own ending. The gift text below
  // works the same way, lacking its code.
  const std::string task = std::string(R"({"name":"ta_0_1_1","value":"tastart","appId":")") + kAppId +
                           R"(","deviceId":"d","version":"1","os":"2","deviceName":"PC","socialId":"null",)"
                           R"("cloudUserId":"null")";
  const std::string gift = std::string(R"({"appId":")") + kAppId + R"(","deviceId":"d","os":"2")";
  const httplib::Headers annAuth = Bearer(ann.token);
  // Valid, but with save time 2000.0 where the stored node has 1000.5, so a PUT that wrongly got
  // through would change the dump.
  const std::string newNode = NodeOf(ann.userId, 2000.0);

  // Refusals sort out by status: 400 for a bad body or query, 401 for no live token, 403 for
  // another user's node, 404 for an unknown path, 405 for a known path with the wrong method, and
  // 413 for size. In the huge record bodies the padding alone equals the limit, so the JSON around
  // it takes them over. Two Authorization headers are refused even though both tokens are live.
  const struct {
    const char* what;
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;
    int status;
  } cases[] = {
      {"sign-in, cut-off JSON", "POST", "/auth/signin", {}, R"({"name":"eve","password":)", 400},
      {"sign-in, not an object", "POST", "/auth/signin", {}, R"(["eve","pw"])", 400},
      {"sign-in, extra key", "POST", "/auth/signin", {}, R"({"name":"eve","password":"pw","admin":true})", 400},
      {"sign-in, name a number", "POST", "/auth/signin", {}, R"({"name":7,"password":"pw"})", 400},
      {"sign-in, bad UTF-8", "POST", "/auth/signin", {}, "{\"name\":\"e\xffve\",\"password\":\"pw\"}", 400},
      {"sign-in, empty password", "POST", "/auth/signin", {}, R"({"name":"eve","password":""})", 400},
      {"sign-in, huge body",
       "POST",
       "/auth/signin",
       {},
       R"({"name":"eve","password":")" + std::string(kMaxRecordBodyBytes, 'p') + "\"}",
       413},
      {"sign-in, GET", "GET", "/auth/signin", {}, "", 405},
      {"node, no token", "PUT", annNode, {}, newNode, 401},
      {"node, token not hex", "PUT", annNode, Bearer("xyz"), newNode, 401},
      {"node, unknown token", "PUT", annNode, Bearer(std::string(64, 'a')), newNode, 401},
      {"node, expired token", "PUT", annNode, Bearer(old.token), newNode, 401},
      {"node, wrong scheme", "PUT", annNode, {{"Authorization", "Basic " + ann.token}}, newNode, 401},
      {"node, two tokens",
       "PUT",
       annNode,
       {{"Authorization", "Bearer " + bob.token}, {"Authorization", "Bearer " + ann.token}},
       newNode,
       401},
      {"node, another user's token", "PUT", annNode, Bearer(bob.token), newNode, 403},
      {"node, another user's token reading", "GET", annNode, Bearer(bob.token), "", 403},
      {"node, cut-off JSON", "PUT", annNode, annAuth, newNode.substr(0, newNode.size() - 1), 400},
      {"node, another user's ClientID", "PUT", annNode, annAuth, NodeOf(bob.userId), 400},
      {"node, GameData as a string", "PUT", annNode, annAuth,
       R"({"ClientID":")" + ann.userId + R"(","DateTime":1.0,"GameData":"{}"})", 400},
      {"node, huge body", "PUT", annNode, annAuth, std::string(store::kMaxNodeBytes + 1, ' '), 413},
      {"node, DELETE", "DELETE", annNode, annAuth, "", 405},
      {"node, POST", "POST", annNode, annAuth, newNode, 405},
      {"path, dot-dot", "PUT", "/db/../db/" + ann.userId, annAuth, newNode, 404},
      {"path, encoded dot-dot", "PUT", "/db/%2e%2e%2f" + ann.userId, annAuth, newNode, 404},
      {"path, extra part", "PUT", annNode + "/GameData", annAuth, newNode, 404},
      {"path, encoded NUL", "PUT", annNode + "%00", annAuth, newNode, 404},
      {"path, upper-case id", "GET", "/db/" + std::string(32, 'A'), annAuth, "", 404},
      {"path, no id", "GET", "/db/", annAuth, "", 404},
      {"path, unknown", "GET", "/admin", {}, "", 404},
      {"task, cut-off JSON", "POST", "/api/user/event", {}, task, 400},
      {"task, no iapType", "POST", "/api/user/event", {}, task + "}", 400},
      {"task, iapType a string", "POST", "/api/user/event", {}, task + R"(,"iapType":"0"})", 400},
      {"task, extra key", "POST", "/api/user/event", {}, task + R"(,"iapType":0,"x":"y"})", 400},
      {"task, bad appId",
       "POST",
       "/api/user/event",
       {},
       R"({"name":"n","value":"v","appId":"X","deviceId":"d","version":"1","os":"2","deviceName":"PC",)"
       R"("socialId":"null","cloudUserId":"null","iapType":0})",
       400},
      {"task, huge body",
       "POST",
       "/api/user/event",
       {},
       task + R"(,"iapType":0,"pad":")" + std::string(kMaxRecordBodyBytes, 'x') + "\"}",
       413},
      {"task, GET", "GET", "/api/user/event", {}, "", 405},
      {"gift, no code", "POST", "/api/giftcodev2/check", {}, gift + "}", 400},
      {"gift, code a number", "POST", "/api/giftcodev2/check", {}, gift + R"(,"code":5})", 400},
      {"gift, not JSON", "POST", "/api/giftcodev2/check", {}, "code=SPRING", 400},
      {"time, no appId", "GET", "/api/user/utctime", {}, "", 400},
      {"time, bad appId", "GET", "/api/user/utctime?appId=0123456789ABCDEF01234567", {}, "", 400},
      {"time, POST", "POST", "/api/user/utctime", {}, "{}", 405},
  };

  // Taken after the accounts and Ann's node exist, so the only thing that can alter a later dump
  // is one of the cases.
  const std::string before = DumpStoreTables(file_);
  for (const auto& c : cases) {
    // A new client for each case, so a connection the server closes after one refusal cannot spoil
    // the next.
    httplib::Client client = Client();
    // The table names only four methods; whatever is not GET, PUT or POST is sent as DELETE.
    httplib::Result res = c.method == "GET"    ? client.Get(c.path.c_str(), c.headers)
                          : c.method == "PUT"  ? client.Put(c.path.c_str(), c.headers, c.body, "application/json")
                          : c.method == "POST" ? client.Post(c.path.c_str(), c.headers, c.body, "application/json")
                                               : client.Delete(c.path.c_str(), c.headers);
    ASSERT_TRUE(res) << c.what << ": no answer";
    EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
    const json body = json::parse(res->body, nullptr, false);
    // Every refusal, whatever its status, must be a JSON object with an error member, so clients
    // can read them all alike.
    EXPECT_TRUE(body.is_object() && body.contains("error")) << c.what << ": " << res->body;
  }
  // One comparison covers all the cases, including those whose status was right but which might
  // still have written something.
  EXPECT_EQ(DumpStoreTables(file_), before);
}

}  // namespace
}  // namespace lumidell::server
