// The account and log-server store on a real SQLite file in a temporary folder.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "store/secrets.h"
#include "store/sqlite_db.h"
#include "store/sqlite_store.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::store {
namespace {

using platform::ErrorKind;
using testkit::ReadFile;
using testkit::TempDir;

// The conversion to milliseconds matters, as count() is later added to and compared with clock
// values in that unit: one hour gives 3600000.
constexpr std::chrono::milliseconds kLifetime = std::chrono::hours(1);

// Builds the smallest node these tests store, with the three keys the store asks for. The text is
// put together by hand, so a test can compare what comes back byte for byte.
std::string NodeOf(const std::string& userId, int saveTime = 1000) {
  return R"({"ClientID":")" + userId + R"(","DateTime":)" + std::to_string(saveTime) +
         R"(.0,"GameData":{"Gold":100,"userID":")" + userId + R"("}})";
}

// Each test gets its own folder, file, clock and store. The order of the members matters: file_ is
// built from dir_, and since members are destroyed in reverse, the store closes before the clock
// and the folder go.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  void Reopen() {
    // The old store is closed first, so the new one has to read everything from the file and
    // cannot share the old one's memory.
    store_.reset();
    auto opened = SqliteStore::Open(file_, clock_, StoreOptions{1000, kLifetime});
    ASSERT_TRUE(opened) << opened.message();
    store_ = std::move(*opened);
  }
  Session SignIn(const std::string& name, const std::string& password = "secret-pw") {
    auto session = store_->SignIn(name, password);
    EXPECT_TRUE(session) << session.message();
    // A gtest ASSERT can only be used in a function returning void, so this helper records the
    // failure and returns an empty session. The test then carries on with an empty token and user
    // id.
    return session ? *session : Session{};
  }

  TempDir dir_;
  std::filesystem::path file_ = dir_ / "store.db";
  ManualUtcClock clock_;
  std::unique_ptr<SqliteStore> store_;
};

TEST_F(StoreTest, FirstSignInMakesTheAccountLaterOnesNeedItsPassword) {
  const Session first = SignIn("ann", "correct horse");
  EXPECT_TRUE(IsUserId(first.userId)) << first.userId;
  EXPECT_TRUE(IsLowerHex(first.token, 64)) << first.token;
  EXPECT_EQ(first.expiresAtMs, clock_.NowMs() + kLifetime.count());

  // Signing in again leads to the same account but issues a token of its own.
  const Session again = SignIn("ann", "correct horse");
  EXPECT_EQ(again.userId, first.userId);
  EXPECT_NE(again.token, first.token);

  // A single capital at the end is enough to be refused, so passwords are compared exactly, unlike
  // names.
  auto wrong = store_->SignIn("ann", "correct horsE");
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().kind, ErrorKind::Unauthorized);

  // Neither the password nor a token is kept in a form that opens the account.
  store_.reset();
  // SQLite may keep recent writes in the write-ahead log beside the main file, so both are
  // searched.
  std::string bytes = ReadFile(file_) + ReadFile(dir_ / "store.db-wal");
  EXPECT_EQ(bytes.find("correct horse"), std::string::npos);
  EXPECT_EQ(bytes.find(first.token), std::string::npos);
  // Finding the hash prefix shows that the search really covered the account row; without it the
  // two checks above would also pass on an empty read. The 1000 is the cost given in StoreOptions.
  EXPECT_NE(bytes.find("pbkdf2-sha256$1000$"), std::string::npos);
}

TEST_F(StoreTest, SignInRefusesNamesAndPasswordsOfTheWrongForm) {
  // Each row breaks one rule: an empty name or password, one byte over a limit, a control
  // character, bytes that are not UTF-8, or too few characters. The last password is 14 bytes long
  // but has 7 characters, so the minimum of 8 is counted in characters, not bytes.
  const struct {
    std::string name;
    std::string password;
  } cases[] = {
      {"", "pw"},
      {std::string(kMaxNameBytes + 1, 'a'), "pw"},
      {"tab\there", "pw"},
      {"bad\xff"
       "utf8",
       "pw"},
      {"overlong\xc0\xaf", "pw"},
      {"ann", ""},
      {"ann", std::string(kMaxPasswordBytes + 1, 'p')},
      {"ann", "seven!!"},                                                 // too short for a new account
      {"zo\xc3\xab", "s\xc3\xafx\xe2\x82\xac\xe2\x82\xac\xe2\x82\xacx"},  // 7 characters in more bytes
  };
  for (const auto& c : cases) {
    auto session = store_->SignIn(c.name, c.password);
    ASSERT_FALSE(session) << c.name;
    EXPECT_EQ(session.error().kind, ErrorKind::Invalid) << c.name;
  }
  // The longest name and the longest password are still accepted, and so is a password of exactly
  // 8 characters, which pins the limits from the other side.
  EXPECT_TRUE(store_->SignIn(std::string(kMaxNameBytes, 'a'), "password"));
  EXPECT_TRUE(store_->SignIn("Zoë 🌷", std::string(kMaxPasswordBytes, 'p')));
}

TEST_F(StoreTest, TokensExpireAfterTheirLifetime) {
  const Session ann = SignIn("ann");
  ASSERT_TRUE(store_->WriteNode(ann.token, ann.userId, NodeOf(ann.userId)));

  // At 3599999 ms the token still works, and at 3600000 it does not: the moment of expiry already
  // counts as expired.
  clock_.AdvanceMs(kLifetime.count() - 1);
  EXPECT_TRUE(store_->UserOfToken(ann.token));
  clock_.AdvanceMs(1);
  // The braces make all three calls before the loop body runs, so one dead token is tried for
  // looking up the user, reading and writing.
  for (const auto& kind :
       {store_->UserOfToken(ann.token).error().kind, store_->ReadNode(ann.token, ann.userId).error().kind,
        store_->WriteNode(ann.token, ann.userId, NodeOf(ann.userId, 2000)).error().kind}) {
    EXPECT_EQ(kind, ErrorKind::Unauthorized);
  }
  // The node belongs to the account and not to the token, so a new sign-in reaches what the
  // expired one had written.
  const Session fresh = SignIn("ann");
  auto node = store_->ReadNode(fresh.token, fresh.userId);
  // There are two layers to check: whether the read succeeded, and whether the account has a node
  // at all.
  ASSERT_TRUE(node && node->has_value());
  EXPECT_EQ(**node, NodeOf(ann.userId)) << "the refused write changed nothing";
}

TEST_F(StoreTest, ANodeOpensOnlyWithItsOwnUsersToken) {
  const Session ann = SignIn("ann");
  const Session bob = SignIn("bob");
  const std::string annNode = NodeOf(ann.userId);
  ASSERT_TRUE(store_->WriteNode(ann.token, ann.userId, annNode));

  auto own = store_->ReadNode(ann.token, ann.userId);
  ASSERT_TRUE(own && own->has_value());
  EXPECT_EQ(**own, annNode) << "kept byte for byte";
  // An account that has saved nothing reads as a success holding no value, so a caller can tell a
  // new player from a failure.
  auto empty = store_->ReadNode(bob.token, bob.userId);
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->has_value());

  // The token is good but belongs to somebody else, hence Forbidden. A token the store does not
  // know, well formed or not, gives Unauthorized instead.
  EXPECT_EQ(store_->ReadNode(bob.token, ann.userId).error().kind, ErrorKind::Forbidden);
  EXPECT_EQ(store_->WriteNode(bob.token, ann.userId, NodeOf(ann.userId, 5)).error().kind, ErrorKind::Forbidden);
  EXPECT_EQ(store_->ReadNode(std::string(64, '0'), ann.userId).error().kind, ErrorKind::Unauthorized);
  EXPECT_EQ(store_->ReadNode("not a token", ann.userId).error().kind, ErrorKind::Unauthorized);
  EXPECT_EQ(**store_->ReadNode(ann.token, ann.userId), annNode);
}

TEST_F(StoreTest, NodesOfTheWrongShapeAreRefusedAndChangeNothing) {
  const Session ann = SignIn("ann");
  const std::string id = ann.userId;
  const std::string good = NodeOf(id);
  // A good node is stored first, so that a refused write which still changed something would be
  // noticed at the end.
  ASSERT_TRUE(store_->WriteNode(ann.token, id, good));
  // The rows cover text that is not an object, a missing or an extra key, another user's id, wrong
  // value types and an oversized node. Inside a raw literal \xff stays four plain characters,
  // which JSON refuses as an unknown escape. The last row goes over the limit because the padding
  // alone already fills kMaxNodeBytes.
  const std::string cases[] = {
      "",
      "{",
      "[]",
      R"({"ClientID":")" + id + R"(","DateTime":1.0})",
      R"({"ClientID":")" + id + R"(","DateTime":1.0,"GameData":{},"Extra":1})",
      R"({"ClientID":"0123456789abcdef0123456789abcdef","DateTime":1.0,"GameData":{}})",
      R"({"ClientID":")" + id + R"(","DateTime":"1.0","GameData":{}})",
      R"({"ClientID":")" + id + R"(","DateTime":1.0,"GameData":"{}"})",
      R"({"ClientID":")" + id + R"(","DateTime":1.0,"GameData":{"name":"bad \xff"}})",
      R"({"ClientID":")" + id + R"(","DateTime":1.0,"GameData":{"pad":")" + std::string(kMaxNodeBytes, 'x') + R"("}})",
  };
  for (const std::string& text : cases) {
    auto status = store_->WriteNode(ann.token, id, text);
    // The text is cut to 120 characters so that the oversized row does not flood the failure
    // message.
    ASSERT_FALSE(status) << text.substr(0, 120);
    EXPECT_EQ(status.error().kind, ErrorKind::Invalid) << text.substr(0, 120);
  }
  EXPECT_EQ(**store_->ReadNode(ann.token, id), good);
}

TEST_F(StoreTest, SimultaneousFirstSignInsOfOneNameMakeOneAccount) {
  // The vector has its full size before the threads start, and each thread writes its own element,
  // so no lock is needed. A failed sign-in leaves its element empty.
  std::vector<std::string> ids(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    threads.emplace_back([&, i] {
      auto session = store_->SignIn("same", "password");
      if (session) ids[i] = session->userId;
    });
  }
  for (auto& t : threads) t.join();
  // One failure makes an element differ from the rest. If all eight failed they would be equal but
  // empty, which the check after the loop catches.
  for (const auto& id : ids) EXPECT_EQ(id, ids[0]);
  EXPECT_TRUE(IsUserId(ids[0]));
}

TEST_F(StoreTest, AGiftCodeIsGrantedOncePerDevice) {
  const std::vector<Gift> gifts{{"35_4_1", "20"}, {"20_4_2", "1"}, {"4_1_3", "2"}};
  ASSERT_TRUE(store_->AddGiftCode("SPRING-24", gifts));

  auto first = store_->RedeemGiftCode("SPRING-24", "device-a");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->outcome, GiftCodeOutcome::Granted);
  EXPECT_EQ(first->gifts, gifts) << "in the order they were added";

  // A used code is an outcome and not an error: the call succeeds and the gift list is empty.
  auto again = store_->RedeemGiftCode("SPRING-24", "device-a");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->outcome, GiftCodeOutcome::AlreadyUsed);
  EXPECT_TRUE(again->gifts.empty());

  EXPECT_EQ(store_->RedeemGiftCode("SPRING-24", "device-b")->outcome, GiftCodeOutcome::Granted);
  // Codes match exactly, including case and a trailing space, and SQL in a code is taken as plain
  // text. The redemption by the same device at the end shows that these misses used nothing up and
  // that the table is still there.
  for (const char* unknown : {"spring-24", "SPRING-24 ", "", "\"; DROP TABLE gift_codes; --"}) {
    EXPECT_EQ(store_->RedeemGiftCode(unknown, "device-c")->outcome, GiftCodeOutcome::Unknown) << unknown;
  }

  // Adding a code twice keeps what it grants.
  EXPECT_FALSE(store_->AddGiftCode("SPRING-24", {{"35_4_1", "9999"}}));
  EXPECT_EQ(store_->RedeemGiftCode("SPRING-24", "device-c")->gifts, gifts);
}

TEST_F(StoreTest, GiftCodesAndGiftsOfTheWrongFormAreNotAdded) {
  // A gift is an id of three numeric parts, then an equals sign and an amount from 1 to 1000000
  // without a leading zero. 1000001 is refused here and 1000000 accepted below, so the upper end
  // is included.
  for (const char* text : {"35_4_1", "35_4=20", "35_4_1_2=20", "a_4_1=20", "35__1=20", "35_4_1=0", "35_4_1=-3",
                           "35_4_1=012", "35_4_1=1000001", "35_4_1=2x", "=20"}) {
    EXPECT_FALSE(ParseGift(text)) << text;
  }
  auto gift = ParseGift("35_4_1=1000000");
  ASSERT_TRUE(gift);
  EXPECT_EQ(*gift, (Gift{"35_4_1", "1000000"}));

  for (const std::string& code :
       {std::string(), std::string("two words"), std::string("tab\t"), std::string(kMaxGiftCodeBytes + 1, 'C')}) {
    EXPECT_FALSE(store_->AddGiftCode(code, {{"35_4_1", "20"}})) << code;
  }
  EXPECT_FALSE(store_->AddGiftCode("EMPTY", {}));
  // The first gift is good and the second is not. The code must then be unknown afterwards, for a
  // half-stored one would grant an incomplete list.
  EXPECT_FALSE(store_->AddGiftCode("BADGIFT", {{"35_4_1", "20"}, {"x", "1"}}));
  EXPECT_EQ(store_->RedeemGiftCode("BADGIFT", "d")->outcome, GiftCodeOutcome::Unknown) << "nothing half-added";
}

TEST_F(StoreTest, ReopeningTheFileKeepsAccountsTokensNodesAndRedemptions) {
  const Session ann = SignIn("ann", "password");
  ASSERT_TRUE(store_->WriteNode(ann.token, ann.userId, NodeOf(ann.userId)));
  ASSERT_TRUE(store_->AddGiftCode("ONCE", {{"35_4_1", "5"}}));
  ASSERT_TRUE(store_->RedeemGiftCode("ONCE", "dev"));
  ASSERT_TRUE(store_->RecordTaskEvent(
      TaskEvent{"ta_0_1_1", "tastart", std::string(24, 'a'), "dev", "1.0", "2", "PC", "null", "null", 0}));

  // The clock is a member of the fixture and does not move here, so the token is still within its
  // lifetime after the reopening.
  Reopen();
  EXPECT_EQ(*store_->UserOfToken(ann.token), ann.userId);
  EXPECT_EQ(**store_->ReadNode(ann.token, ann.userId), NodeOf(ann.userId));
  EXPECT_EQ(SignIn("ann", "password").userId, ann.userId);
  EXPECT_FALSE(store_->SignIn("ann", "other"));
  EXPECT_EQ(store_->RedeemGiftCode("ONCE", "dev")->outcome, GiftCodeOutcome::AlreadyUsed);
}

TEST(StoreFile, AVersionTwoFileGetsTheCampaignTablesAndKeepsItsAccounts) {
  TempDir dir;
  ManualUtcClock clock;
  std::string userId;
  {
    // The block closes this store before the file is opened directly below, and the next block
    // closes the direct connection before the store comes back.
    auto store = SqliteStore::Open(dir / "s.db", clock, StoreOptions{1000, kLifetime});
    ASSERT_TRUE(store);
    userId = (*store)->SignIn("ann", "password")->userId;
  }
  {
    auto db = SqliteDb::Open(dir / "s.db");
    ASSERT_TRUE(db);
    // A version 2 file is made from a current one by dropping the campaign tables and lowering the
    // stored version, which is what tells the store to add them again.
    ASSERT_TRUE(
        (*db)->Exec("DROP TABLE campaign_media; DROP TABLE campaigns; DROP TABLE campaign_reports; "
                    "PRAGMA user_version = 2"));
  }
  auto reopened = SqliteStore::Open(dir / "s.db", clock, StoreOptions{1000, kLifetime});
  ASSERT_TRUE(reopened) << reopened.message();
  EXPECT_EQ((*reopened)->SignIn("ann", "password")->userId, userId);
  // The literal has 16 bytes, so a length of 17 takes in its closing zero. The picture read back
  // must therefore keep a zero byte as well, which treating it as a C string would lose.
  const std::string png("\x89PNG\r\n\x1a\n-picture", 17);
  // Adding, listing and reading a campaign shows that the dropped tables are back and can be used.
  ASSERT_TRUE((*reopened)->AddCampaign(Campaign{"garden", "", "https://example.org", 0, {{"1", "g.png", png}}}));
  EXPECT_EQ((*reopened)->ListCampaigns()->size(), 1u);
  EXPECT_EQ((**(*reopened)->ReadCampaignMedium("garden", "g.png")).bytes, png);
}

TEST(StoreFile, AFileOfANewerSchemaIsRefused) {
  TempDir dir;
  ManualUtcClock clock;
  {
    auto store = SqliteStore::Open(dir / "s.db", clock, StoreOptions{1000, kLifetime});
    ASSERT_TRUE(store);
  }
  {
    auto db = SqliteDb::Open(dir / "s.db");
    ASSERT_TRUE(db);
    // Only the version number is raised and the tables stay as they were, so the refusal rests on
    // the number alone.
    ASSERT_TRUE((*db)->Exec("PRAGMA user_version = 4"));
  }
  auto reopened = SqliteStore::Open(dir / "s.db", clock, StoreOptions{1000, kLifetime});
  ASSERT_FALSE(reopened);
  EXPECT_NE(reopened.message().find("schema version is 4"), std::string::npos) << reopened.message();
}

// Names are compared in a folded form: case, outer spaces, fullwidth letters and the Cyrillic
// letter that looks like a Latin a all lead to the account made as "Alice".
TEST_F(StoreTest, LookAlikeNamesFindOneAccountAndInvisibleOnesAreRefused) {
  const Session alice = SignIn("Alice", "correct horse");
  for (const char* same :
       {"alice", "ALICE", "  alice ", "\xef\xbd\x81\xef\xbd\x8c\xef\xbd\x89\xef\xbd\x83\xef\xbd\x85" /* fullwidth */,
        "\xd0\xb0lice" /* Cyrillic a */}) {
    auto again = store_->SignIn(same, "correct horse");
    ASSERT_TRUE(again) << same << ": " << again.message();
    EXPECT_EQ(again->userId, alice.userId) << same;
  }
  // Composed and decomposed forms are one name.
  EXPECT_EQ(SignIn("Zo\xc3\xab", "correct horse").userId, SignIn("zoe\xcc\x88", "correct horse").userId);
  // The names hold zero-width, direction-changing or filler characters, nothing but spaces, or a
  // wide space in the middle. Some literals are split because a hex escape takes in every hex
  // digit after it: in one piece, \x8b followed by "ce" would be read as a single number.
  for (const char* hidden : {"ali\xe2\x80\x8b"
                             "ce",
                             "alice\xe2\x80\x8d",
                             "\xe2\x80\xae"
                             "ecila",
                             "ali\xc2\xad"
                             "ce",
                             "alice\xef\xb8\x8f", "\xe3\x85\xa4", "   ",
                             "ali\xe2\x80\x83"
                             "ce"}) {
    auto refused = store_->SignIn(hidden, "correct horse");
    ASSERT_FALSE(refused) << hidden;
    EXPECT_EQ(refused.error().kind, ErrorKind::Invalid) << hidden;
  }
  auto wrong = store_->SignIn("ALICE", "wrong horse!");
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().kind, ErrorKind::Unauthorized) << "a look-alike is the same account, not a new one";
  // With mayCreate false an unknown name is refused and no account is made for it, while a known
  // one signs in as before.
  EXPECT_EQ(store_->SignIn("nobody", "correct horse", /*mayCreate=*/false).error().kind, ErrorKind::Forbidden);
  EXPECT_TRUE(store_->SignIn("alice", "correct horse", /*mayCreate=*/false)) << "a known name signs in";
}

TEST_F(StoreTest, SignOutAndPasswordChangeEndTokensAndAccountsKeepFewLiveOnes) {
  const Session phone = SignIn("ann", "correct horse");
  const Session tablet = SignIn("ann", "correct horse");
  ASSERT_TRUE(store_->SignOut(phone.token));
  EXPECT_EQ(store_->UserOfToken(phone.token).error().kind, ErrorKind::Unauthorized);
  EXPECT_EQ(store_->SignOut(phone.token).error().kind, ErrorKind::Unauthorized) << "once";
  EXPECT_TRUE(store_->UserOfToken(tablet.token)) << "the other device stays signed in";

  const Session laptop = SignIn("ann", "correct horse");
  // Both failed changes must leave the session alive, since the same token is used for the change
  // that succeeds.
  EXPECT_EQ(store_->ChangePassword(laptop.token, "wrong horse!", "battery staple").error().kind,
            ErrorKind::Unauthorized);
  EXPECT_EQ(store_->ChangePassword(laptop.token, "correct horse", "short").error().kind, ErrorKind::Invalid);
  auto changed = store_->ChangePassword(laptop.token, "correct horse", "battery staple");
  ASSERT_TRUE(changed) << changed.message();
  // The change ends every earlier token, including the one it was made with, so the caller has to
  // go on with the session it returns.
  for (const Session& old : {tablet, laptop}) EXPECT_FALSE(store_->UserOfToken(old.token));
  EXPECT_EQ(*store_->UserOfToken(changed->token), laptop.userId);
  EXPECT_FALSE(store_->SignIn("ann", "correct horse"));
  EXPECT_TRUE(store_->SignIn("ann", "battery staple"));

  std::vector<Session> many;
  for (std::size_t i = 0; i < kMaxLiveTokens + 3; ++i) {
    // Moving the clock by a millisecond gives each session its own time, so it is clear which ones
    // are the oldest.
    clock_.AdvanceMs(1);
    many.push_back(SignIn("ann", "battery staple"));
  }
  for (std::size_t i = 0; i < many.size(); ++i) {
    // With three sign-ins more than the limit, the tokens at 0, 1 and 2 have been pushed out and
    // the newest kMaxLiveTokens still work.
    EXPECT_EQ(store_->UserOfToken(many[i].token).ok(), i >= many.size() - kMaxLiveTokens) << i;
  }
}

// A redemption made while signed in is held against both the account and the device. Changing the
// device name does not give ann a second grant, and leaving out the account does not free the
// device she used.
TEST_F(StoreTest, ASignedInAccountGetsAGiftCodeOnceWhateverDeviceItNames) {
  ASSERT_TRUE(store_->AddGiftCode("ONCE", {{"35_4_1", "5"}}));
  const Session ann = SignIn("ann");
  EXPECT_EQ(store_->RedeemGiftCode("ONCE", "made-up-1", ann.userId)->outcome, GiftCodeOutcome::Granted);
  for (const char* device : {"made-up-2", "made-up-3"}) {
    EXPECT_EQ(store_->RedeemGiftCode("ONCE", device, ann.userId)->outcome, GiftCodeOutcome::AlreadyUsed) << device;
  }
  EXPECT_EQ(store_->RedeemGiftCode("ONCE", "made-up-1")->outcome, GiftCodeOutcome::AlreadyUsed)
      << "the device is used up too";
  // A refused redemption used up nothing: that device is still free for another account.
  const Session bob = SignIn("bob");
  EXPECT_EQ(store_->RedeemGiftCode("ONCE", "made-up-2", bob.userId)->outcome, GiftCodeOutcome::Granted);
  // This fails as an error and not as an outcome such as AlreadyUsed: a device id in this form is
  // refused outright.
  EXPECT_FALSE(store_->RedeemGiftCode("ONCE", "account:" + ann.userId)) << "no device id may pose as an account";
}

TEST(Secrets, AStoredHashOfAnUnboundedCostIsRefusedUnhashed) {
  const std::string good = *HashPassword("pw", 1000);
  EXPECT_TRUE(VerifyPassword("pw", good));
  // The same salt and hash under a cost of a hundred million rounds: refused at once.
  const std::string planted = "pbkdf2-sha256$100000000$" + good.substr(good.find('$', 14) + 1);
  // The steady clock is used because a change of the system time during the test cannot disturb
  // it.
  const auto began = std::chrono::steady_clock::now();
  EXPECT_FALSE(VerifyPassword("pw", planted));
  // A cost of zero is refused too, so the accepted range is bounded at both ends.
  EXPECT_FALSE(VerifyPassword("pw", "pbkdf2-sha256$0$" + good.substr(good.find('$', 14) + 1)));
  // Even a slow machine hashes nothing of the sort: 1e8 rounds take seconds anywhere.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), 2.0);
}

TEST(StoreFile, AVersion1FileKeepsItsAccountsUnderTheirNewKeys) {
  TempDir dir;
  ManualUtcClock clock;
  {
    auto db = SqliteDb::Open(dir / "s.db");
    ASSERT_TRUE(db);
    // The old layout is written out by hand, with accounts that have a name but no folded key to
    // look it up by.
    ASSERT_TRUE((*db)->Exec(R"sql(
      CREATE TABLE accounts (user_id TEXT PRIMARY KEY, name TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL,
                             created_at INTEGER NOT NULL);
      CREATE TABLE tokens (digest TEXT PRIMARY KEY, user_id TEXT NOT NULL, expires_at INTEGER NOT NULL);
      CREATE TABLE nodes (user_id TEXT PRIMARY KEY, json TEXT NOT NULL, updated_at INTEGER NOT NULL);
      CREATE TABLE gift_codes (code TEXT PRIMARY KEY, gift_type INTEGER NOT NULL, created_at INTEGER NOT NULL);
      CREATE TABLE gift_items (code TEXT NOT NULL, position INTEGER NOT NULL, reward_id TEXT NOT NULL,
                               amount TEXT NOT NULL, PRIMARY KEY (code, position));
      CREATE TABLE gift_redemptions (code TEXT NOT NULL, device_id TEXT NOT NULL, redeemed_at INTEGER NOT NULL,
                                     PRIMARY KEY (code, device_id));
      CREATE TABLE task_events (id INTEGER PRIMARY KEY, received_at INTEGER NOT NULL, name TEXT NOT NULL,
        value TEXT NOT NULL, app_id TEXT NOT NULL, device_id TEXT NOT NULL, version TEXT NOT NULL, os TEXT NOT NULL,
        device_name TEXT NOT NULL, social_id TEXT NOT NULL, cloud_user_id TEXT NOT NULL, iap_type INTEGER NOT NULL);
      PRAGMA user_version = 1;)sql"));
    // The password has two characters, fewer than a new account may have. The minimum length must
    // therefore be checked when an account is made and not at each sign-in, or old players would
    // be locked out.
    const std::string hash = *HashPassword("pw", 1000);
    const std::string insert =
        "INSERT INTO accounts VALUES ('0123456789abcdef0123456789abcdef', 'Ann', '" + hash + "', 1)";
    ASSERT_TRUE((*db)->Exec(insert.c_str()));
  }
  auto store = SqliteStore::Open(dir / "s.db", clock, StoreOptions{1000, kLifetime});
  ASSERT_TRUE(store) << store.message();
  // The row was stored as "Ann" and is asked for as "ann", so it can be found only if opening the
  // file gave it its folded key.
  auto ann = (*store)->SignIn("ann", "pw");
  ASSERT_TRUE(ann) << ann.message();
  // The id is the one put in by hand, which shows that the old row was opened and no second
  // account made.
  EXPECT_EQ(ann->userId, "0123456789abcdef0123456789abcdef") << "an old short password still opens its account";
}

}  // namespace
}  // namespace lumidell::store
