// The built lumidell-server as a process: started on a temporary data folder, stopped with
// SIGTERM and started again.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using nlohmann::json;
using testkit::BackgroundProcess;
using testkit::RunProcess;
using testkit::TempDir;

constexpr const char* kAppId = "0123456789abcdef01234567";
constexpr auto kStartTime = std::chrono::seconds(30);

// Starts the server on port 0, so the system picks a free port and test runs do not collide, then
// learns the number from the output. A failed start leaves port() at 0; tests assert that it is
// above 0 before sending requests.
class RunningServer {
 public:
  explicit RunningServer(const std::string& dataDir)
      : process_(LUMIDELL_SERVER_EXE, {"--data", dataDir, "--port", "0"}) {
    // If this text does not come within kStartTime, the constructor returns with port_ still 0 and
    // leaves the failure to the test, which can print what the process said.
    if (!process_.WaitForOutput(", data in ", kStartTime)) return;
    std::smatch match;
    const std::string output = process_.Output();
    // match holds iterators into output, so the string has to stay in a named variable until stoi
    // has read the group. The pattern also pins the loopback address, as no --host was passed.
    if (std::regex_search(output, match, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) {
      port_ = std::stoi(match[1]);
    }
  }
  int port() const { return port_; }
  BackgroundProcess& process() { return process_; }

  httplib::Result Post(const std::string& path, const json& body) {
    return Client().Post(path.c_str(), body.dump(), "application/json");
  }
  httplib::Result Get(const std::string& path, const std::string& token) {
    return Client().Get(path.c_str(), {{"Authorization", "Bearer " + token}});
  }
  // Takes the body as text and not as json, so the bytes sent are exactly those the test compares
  // later; dump() would sort the keys.
  httplib::Result Put(const std::string& path, const std::string& token, const std::string& body) {
    return Client().Put(path.c_str(), {{"Authorization", "Bearer " + token}}, body, "application/json");
  }
  // Returns the code field of the server's answer, or -1 when there was no reply or a status other
  // than 200, which keeps a transport failure apart from a verdict. These tests expect 0 for a
  // device's first use and 2 for a repeat.
  int GiftCode(const std::string& code, const std::string& device) {
    auto res = Post("/api/giftcodev2/check", {{"appId", kAppId}, {"deviceId", device}, {"os", "2"}, {"code", code}});
    if (!res || res->status != 200) return -1;
    return json::parse(res->body)["code"].get<int>();
  }

 private:
  // Each request gets its own client, so none depends on a connection left open by the one before.
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(30);
    return client;
  }

  BackgroundProcess process_;
  int port_ = 0;
};

// Two server lifetimes share one folder. dir, session and node are declared outside the inner
// block because the second lifetime needs them.
TEST(ServerProcess, KeepsAccountsNodesAndGiftCodesAcrossARestart) {
  TempDir dir;
  const std::string password = "long-Secret-pw";
  json session;
  std::string node;
  {
    RunningServer server(dir.str());
    ASSERT_GT(server.port(), 0) << server.process().Output();
    auto signIn = server.Post("/auth/signin", {{"name", "ann"}, {"password", password}});
    ASSERT_TRUE(signIn && signIn->status == 200);
    session = json::parse(signIn->body);
    // Written by hand because the stored node must come back byte for byte, fraction included.
    const std::string userId = session["userId"];
    node = R"({"ClientID":")" + userId + R"(","DateTime":812345678.125,"GameData":{"Gold":250,"userID":")" + userId +
           R"("}})";
    auto put = server.Put("/db/" + userId, session["token"], node);
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 204);

    // The operator adds a code while the server runs.
    auto add = RunProcess(LUMIDELL_SERVER_EXE, {"--data", dir.str(), "gift-code", "add", "SPRING", "35_4_1=20"});
    EXPECT_EQ(add.exitCode, 0) << add.output;
    EXPECT_EQ(server.GiftCode("SPRING", "dev-1"), 0);
    EXPECT_EQ(server.GiftCode("SPRING", "dev-1"), 2);

    // Exit code 0 shows that SIGTERM was handled as a normal end. The log is read after Stop
    // because the closing lines are written during shutdown.
    EXPECT_EQ(server.process().Stop(SIGTERM, std::chrono::seconds(20)), 0);
    const std::string log = server.process().Output();
    EXPECT_NE(log.find("POST /auth/signin 200"), std::string::npos) << log;
    EXPECT_NE(log.find("PUT /db/" + userId + " 204"), std::string::npos) << log;
    EXPECT_NE(log.find("lumidell-server stopping on SIGTERM"), std::string::npos) << log;
    EXPECT_NE(log.find("lumidell-server stopped"), std::string::npos) << log;
    EXPECT_EQ(log.find(session["token"].get<std::string>()), std::string::npos) << "a token reached the log";
    EXPECT_EQ(log.find(password), std::string::npos) << "a password reached the log";
  }

  // Nothing is set up again here: the token, the account, the node and the gift code have to come
  // from the folder.
  RunningServer server(dir.str());
  ASSERT_GT(server.port(), 0) << server.process().Output();
  const std::string userId = session["userId"];
  auto kept = server.Get("/db/" + userId, session["token"]);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->status, 200) << "the token from before the restart still opens the node";
  EXPECT_EQ(kept->body, node);

  auto again = server.Post("/auth/signin", {{"name", "ann"}, {"password", password}});
  ASSERT_TRUE(again && again->status == 200);
  EXPECT_EQ(json::parse(again->body)["userId"], userId);
  auto wrong = server.Post("/auth/signin", {{"name", "ann"}, {"password", "guess"}});
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->status, 401);

  // dev-1 gets 2 and dev-2 gets 0, so the use was stored per device and the code itself survived
  // too.
  EXPECT_EQ(server.GiftCode("SPRING", "dev-1"), 2) << "still used after the restart";
  EXPECT_EQ(server.GiftCode("SPRING", "dev-2"), 0);
  EXPECT_EQ(server.process().Stop(SIGTERM, std::chrono::seconds(20)), 0);
}

// The rows depend on their order, as they share a folder. The refused amount must leave SPRING
// free, so that the fourth row can add it and the fifth then finds it taken. Exit code 2 marks a
// command line that could not be read, 1 a command that was read but failed.
TEST(ServerProcess, OperatorMistakesFailWithAMessage) {
  TempDir dir;
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{"--port", "8080"}, 2, "--data DIR is required"},
      {{"--data", dir.str(), "--port", "http"}, 2, "--port needs a number"},
      {{"--data", dir.str(), "gift-code", "add", "SPRING", "35_4_1=lots"}, 2, "not an amount"},
      {{"--data", dir.str(), "gift-code", "add", "SPRING", "35_4_1=20"}, 0, "gift code SPRING added"},
      {{"--data", dir.str(), "gift-code", "add", "SPRING", "35_4_1=99"}, 1, "exists already"},
  };
  for (const auto& c : cases) {
    auto run = RunProcess(LUMIDELL_SERVER_EXE, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.message << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

// Makes `file` unwritable also for root (whose file modes do not bind): the immutable flag.
class ReadOnly {
 public:
  // The mode is changed before the flag is set, because an immutable file refuses a mode change.
  // The destructor undoes the two in the opposite order. made() tells whether the lock took hold.
  explicit ReadOnly(std::filesystem::path file) : file_(std::move(file)) {
    std::filesystem::permissions(file_, std::filesystem::perms::owner_read);
    if (::geteuid() == 0)
      made_ = std::system(("chattr +i '" + file_.string() + "' 2>/dev/null").c_str()) == 0;
    else
      made_ = true;
  }
  // The flag has to go before the temporary folder is removed: even root cannot delete an
  // immutable file.
  ~ReadOnly() {
    if (::geteuid() == 0) (void)std::system(("chattr -i '" + file_.string() + "' 2>/dev/null").c_str());
    std::filesystem::permissions(file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  bool made() const { return made_; }

 private:
  std::filesystem::path file_;
  bool made_ = false;
};

TEST(ServerProcess, AReadOnlyStoreIsRefusedAtStartWithTheReason) {
  TempDir dir;
  // Adding a code first leaves a real store behind, so the later start meets an existing file it
  // cannot write.
  const auto added = RunProcess(LUMIDELL_SERVER_EXE, {"--data", dir.str(), "gift-code", "add", "ONE", "35_4_1=1"});
  ASSERT_EQ(added.exitCode, 0) << added.output;
  // SQLite's side files are separate from the .db file and not covered by its lock. The error_code
  // overload lets a missing one pass without an exception.
  for (const char* side : {"lumidell-server.db-wal", "lumidell-server.db-shm"}) {
    std::error_code ec;
    std::filesystem::remove(dir / side, ec);
  }
  // Declared after dir and so destroyed before it, which unlocks the file in time for the folder's
  // removal.
  ReadOnly locked(dir / "lumidell-server.db");
  if (!locked.made()) GTEST_SKIP() << "this file system cannot make a file read-only for root";
  const auto run = RunProcess(LUMIDELL_SERVER_EXE, {"--data", dir.str(), "--port", "0"});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("cannot"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("read-only"), std::string::npos) << run.output;
  // The refusal has to come before the server announces a port.
  EXPECT_EQ(run.output.find("listening"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace lumidell
