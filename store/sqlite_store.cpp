/*
 * Keeps accounts, sign-in tokens, one JSON node per user, gift codes, task events and campaigns in
 * one SQLite file. Open settles the connection, brings the schema up to date and tests that the
 * file can be written before it hands out a store. Calls on an open store take mutex_ around their
 * statements; it guards the one connection and also the Changes() count read after a statement.
 * Slow password hashing runs with the mutex free. Writes that must land together stand between
 * BEGIN IMMEDIATE and COMMIT, with a ROLLBACK when a step fails.
 */
#include "store/sqlite_store.h"

#include <sys/statvfs.h>
#include <charconv>

#include "platform/base/log.h"
#include "platform/json/json_value.h"
#include "store/names.h"
#include "store/secrets.h"
#include "store/sqlite_db.h"

namespace lumidell::store {
namespace {

using platform::Error;
using platform::ErrorKind;

// As hex these double: a user id is 32 characters and a token 64, the lengths that IsUserId and
// the token checks ask for. Changing either number makes ids or tokens already handed out fail
// those checks.
constexpr std::size_t kUserIdBytes = 16;
constexpr std::size_t kTokenBytes = 32;

// Times are UTC milliseconds since 1970; gift items keep their order through `position`.
// A fresh store is made as version 2 and then takes the same steps an older file takes.
constexpr const char* kSchema = R"sql(
CREATE TABLE accounts (
  user_id       TEXT PRIMARY KEY,
  name          TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  created_at    INTEGER NOT NULL,
  display_name  TEXT NOT NULL DEFAULT ''
);
CREATE TABLE tokens (
  digest     TEXT PRIMARY KEY,
  user_id    TEXT NOT NULL REFERENCES accounts(user_id),
  expires_at INTEGER NOT NULL
);
CREATE INDEX tokens_by_expiry ON tokens(expires_at);
CREATE TABLE nodes (
  user_id    TEXT PRIMARY KEY REFERENCES accounts(user_id),
  json       TEXT NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE gift_codes (
  code       TEXT PRIMARY KEY,
  gift_type  INTEGER NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE gift_items (
  code      TEXT NOT NULL REFERENCES gift_codes(code),
  position  INTEGER NOT NULL,
  reward_id TEXT NOT NULL,
  amount    TEXT NOT NULL,
  PRIMARY KEY (code, position)
);
CREATE TABLE gift_redemptions (
  code        TEXT NOT NULL REFERENCES gift_codes(code),
  device_id   TEXT NOT NULL,
  redeemed_at INTEGER NOT NULL,
  PRIMARY KEY (code, device_id)
);
CREATE TABLE task_events (
  id            INTEGER PRIMARY KEY,
  received_at   INTEGER NOT NULL,
  name          TEXT NOT NULL,
  value         TEXT NOT NULL,
  app_id        TEXT NOT NULL,
  device_id     TEXT NOT NULL,
  version       TEXT NOT NULL,
  os            TEXT NOT NULL,
  device_name   TEXT NOT NULL,
  social_id     TEXT NOT NULL,
  cloud_user_id TEXT NOT NULL,
  iap_type      INTEGER NOT NULL
);
PRAGMA user_version = 2;
)sql";

// Version 2 had no campaigns.
constexpr const char* kFromVersion2 = R"sql(
CREATE TABLE campaigns (
  id         TEXT PRIMARY KEY,
  package_id TEXT NOT NULL,
  target_url TEXT NOT NULL,
  time       INTEGER NOT NULL,
  position   INTEGER NOT NULL
);
CREATE TABLE campaign_media (
  camp_id  TEXT NOT NULL REFERENCES campaigns(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  type     TEXT NOT NULL,
  name     TEXT NOT NULL,
  bytes    BLOB NOT NULL,
  PRIMARY KEY (camp_id, position),
  UNIQUE (camp_id, name)
);
CREATE TABLE campaign_reports (
  id          INTEGER PRIMARY KEY,
  received_at INTEGER NOT NULL,
  app_id      TEXT NOT NULL,
  device_id   TEXT NOT NULL,
  camp_id     TEXT NOT NULL,
  os          INTEGER NOT NULL,
  act         INTEGER NOT NULL,
  type        INTEGER NOT NULL
);
PRAGMA user_version = 3;
)sql";

// Version 1 compared names byte for byte and had no display form.
constexpr const char* kFromVersion1 = R"sql(
ALTER TABLE accounts ADD COLUMN display_name TEXT NOT NULL DEFAULT '';
UPDATE accounts SET display_name = name;
)sql";

// Gift codes redeemed by a signed-in account are recorded under this prefix, which no device id
// may carry.
constexpr std::string_view kAccountRedeemer = "account:";

// For input the caller can correct; it is returned without a log line, unlike a failure of the
// store, which goes through Logged.
Error Invalid(std::string message) { return Error{std::move(message), ErrorKind::Invalid}; }

Error Logged(Error error) {
  platform::Log::Error("store: " + error.message);
  return error;
}

// Well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF) without control
// characters.
bool IsPrintableUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f) return false;
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The lead byte gives the length and the first bits of the code point: "é" is C3 A9, so the
    // length is 2, and the code starts as 3 and ends as 3 * 64 + 0x29 = 0xE9.
    if ((c & 0xe0) == 0xc0) {
      length = 2;
      code = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      length = 3;
      code = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused here, before the loop could read past
    // it.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // kSmallest is indexed by length; a code below its entry was written with too many bytes. C0
    // AF decodes to 0x2F, under the 0x80 where two bytes start, so it is refused.
    if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    if (code >= 0x80 && code < 0xa0) return false;  // C1 controls
    i += length;
  }
  return true;
}

// Counts the bytes that do not continue a sequence, so "é" is two bytes but one character. It does
// not check that the text is well formed.
std::size_t Utf8Chars(std::string_view text) {
  std::size_t chars = 0;
  for (char c : text) chars += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return chars;
}

// The reason to name when the store cannot be written.
std::string WhyNotWritable(const std::filesystem::path& file) {
  struct statvfs disk {};
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (::statvfs(folder.c_str(), &disk) == 0) {
    // Under 1 MiB free counts as full: 200 blocks of 4,096 bytes are 819,200, less than 1,048,576.
    if (static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize < (1u << 20)) return "the disk holding it is full";
    if (disk.f_flag & ST_RDONLY) return "it is on a read-only file system";
  }
  return "the file or its folder is read-only, or the disk is full";
}

// Counts the separators and the digits since the last one: "1_20_300" ends with two separators and
// three digits and passes. "1__2" fails at the second separator, "1_2_" at the end for want of
// digits, and a ten-digit number at its tenth.
bool IsRewardId(std::string_view text) {
  int parts = 0;
  std::size_t digits = 0;
  for (char c : text) {
    if (c == '_') {
      if (digits == 0) return false;
      ++parts;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 9) {
      ++digits;
    } else {
      return false;
    }
  }
  return digits > 0 && parts == 2;
}

// Allows one spelling per amount, since the text itself is what gets stored: "50" passes, while
// "050", "+50", "50x" and an empty text are refused. A number too large for 64 bits fails in
// from_chars.
std::optional<std::int64_t> ParseAmount(std::string_view text) {
  std::int64_t amount = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (text[0] == '0' || amount < 1 || amount > kMaxGiftAmount) return std::nullopt;
  return amount;
}

bool IsGiftCode(std::string_view code) {
  if (code.empty() || code.size() > kMaxGiftCodeBytes) return false;
  for (char c : code) {
    // Bytes from 0x80 up are refused whether char is signed or not: as negative values by the
    // first test, as positive ones by the second.
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  return true;
}

// Checks a node without changing it; WriteNode stores the text as it came. The size is tested
// first, so an oversized text is never parsed.
Status CheckNodeText(std::string_view json, std::string_view userId) {
  if (json.size() > kMaxNodeBytes)
    return Invalid("the node is larger than " + std::to_string(kMaxNodeBytes) + " bytes");
  const auto node = nlohmann::json::parse(json, nullptr, false);
  if (node.is_discarded()) return Invalid("the node is not valid JSON");
  // Three members in total, together with the three found below, mean that no other key is
  // present.
  if (!node.is_object() || node.size() != 3) {
    return Invalid("the node must be an object of \"ClientID\", \"DateTime\" and \"GameData\"");
  }
  const auto client = node.find("ClientID");
  const auto time = node.find("DateTime");
  const auto data = node.find("GameData");
  if (client == node.end() || !client->is_string() || time == node.end() || !time->is_number() || data == node.end() ||
      !data->is_object()) {
    return Invalid("the node must be an object of \"ClientID\", \"DateTime\" and \"GameData\"");
  }
  // Ties the content to its row, so a node naming one user cannot be stored under another's id.
  if (client->get_ref<const std::string&>() != userId) return Invalid("\"ClientID\" is not the node's user");
  return Status::Ok();
}

}  // namespace

bool IsUserId(std::string_view text) { return IsLowerHex(text, 2 * kUserIdBytes); }

// Splits at the first '=': "1_2_3=50" gives the id "1_2_3" and the amount "50", while "1_2_3=5=0"
// gives the amount "5=0", which is refused.
Result<Gift> ParseGift(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return Invalid("a gift is ID=AMOUNT: " + std::string(text));
  const std::string_view id = text.substr(0, equals);
  const std::string_view amount = text.substr(equals + 1);
  if (!IsRewardId(id)) return Invalid("not a reward id (three numbers joined by \"_\"): " + std::string(id));
  if (!ParseAmount(amount)) {
    return Invalid("not an amount from 1 to " + std::to_string(kMaxGiftAmount) + ": " + std::string(amount));
  }
  return Gift{std::string(id), std::string(amount)};
}

// A sign-in lasts thirty days, 2,592,000,000 ms, from the issue of its token; using the token does
// not extend it.
StoreOptions DefaultStoreOptions() { return StoreOptions{kDefaultPasswordIterations, std::chrono::hours(24 * 30)}; }

SqliteStore::SqliteStore(std::unique_ptr<SqliteDb> db, const IUtcClock& clock, StoreOptions options)
    : db_(std::move(db)), clock_(clock), options_(options) {}

SqliteStore::~SqliteStore() = default;

Result<std::unique_ptr<SqliteStore>> SqliteStore::Open(const std::filesystem::path& file, const IUtcClock& clock,
                                                       StoreOptions options) {
  auto db = SqliteDb::Open(file);
  if (!db) return Logged(db.error());
  // A file that is not a database shows only at the first read.
  if (auto probe = (*db)->Exec("SELECT count(*) FROM sqlite_master"); !probe) return Logged(probe.error());
  // WAL lets the operator's gift-code command write while the server reads; NORMAL syncing keeps
  // the file consistent through any crash and loses at most the last commits on a power cut.
  {
    auto mode = (*db)->Prepare("PRAGMA journal_mode = WAL");
    if (!mode) return Logged(mode.error());
    auto row = mode->Step();
    if (!row) return Logged(row.error());
    if (!*row || mode->Text(0) != "wal") {
      return Logged(Error{"cannot switch " + file.string() + " to WAL mode: " + WhyNotWritable(file)});
    }
  }
  // foreign_keys and busy_timeout belong to the connection, not the file, so they are set at every
  // open. foreign_keys has no effect inside a transaction, so it must come before CreateSchema.
  // The timeout lets a statement wait up to 5,000 ms for another process's lock.
  for (const char* pragma : {"PRAGMA synchronous = NORMAL", "PRAGMA foreign_keys = ON", "PRAGMA busy_timeout = 5000"}) {
    if (auto status = (*db)->Exec(pragma); !status) return Logged(status.error());
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(std::move(*db), clock, options));
  if (auto status = store->CreateSchema(); !status) return Logged(status.error());
  // A store that opens for reading but cannot write would answer every sign-in with a failure:
  // refuse it now, with the reason.
  if (auto status = store->db_->Exec("BEGIN IMMEDIATE; UPDATE accounts SET created_at = created_at WHERE rowid = "
                                     "(SELECT MIN(rowid) FROM accounts); CREATE TEMP TABLE IF NOT EXISTS probe (x); "
                                     "ROLLBACK");
      !status) {
    (void)store->db_->Exec("ROLLBACK");
    // Exec stops at the first failing statement and may leave the transaction open, hence the
    // ROLLBACK before this.
    return Logged(
        Error{"cannot write to " + file.string() + ": " + WhyNotWritable(file) + " (" + status.message() + ")"});
  }
  return store;
}

// Brings the file to kSchemaVersion from the user_version it carries: 0, which SQLite gives a new
// file, gets all tables, 1 takes both migrations, 2 the second, and a number not known here is
// refused with the file untouched. A further version needs its step on each of these paths, the
// fresh one included.
Status SqliteStore::CreateSchema() {
  // The statement is finalized when the lambda returns, so no open read stands in the way of the
  // BEGIN IMMEDIATE that follows.
  auto userVersion = [this]() -> Result<std::int64_t> {
    auto version = db_->Prepare("PRAGMA user_version");
    if (!version) return version.error();
    auto row = version->Step();
    if (!row) return row.error();
    return *row ? version->Int(0) : 0;
  };
  auto found = userVersion();
  if (!found) return found.error();
  if (*found == kSchemaVersion) return Status::Ok();
  if (*found == 1) {
    // Each migration commits by itself, so if the second fails the file stays a whole version 2
    // and the next open goes on from there.
    if (auto status = MigrateFromVersion1(); !status) return status;
    return MigrateFromVersion2();
  }
  if (*found == 2) return MigrateFromVersion2();
  if (*found != 0) {
    return Error{"the store's schema version is " + std::to_string(*found) + "; this program knows version " +
                 std::to_string(kSchemaVersion)};
  }
  // IMMEDIATE takes the write lock at once, so the version read next cannot change before the
  // tables are made.
  if (auto status = db_->Exec("BEGIN IMMEDIATE"); !status) return status;
  // Another process may have made the tables while this one waited for the write lock.
  found = userVersion();
  if (found && *found == kSchemaVersion) return db_->Exec("COMMIT");
  if (auto status = found ? db_->Exec(kSchema) : Status(found.error()); !status) {
    (void)db_->Exec("ROLLBACK");
    return status;
  }
  // kSchema leaves user_version at 2 and this script sets 3. The number is part of the
  // transaction, so a rollback puts it back to 0 along with the tables.
  if (auto status = db_->Exec(kFromVersion2); !status) {
    (void)db_->Exec("ROLLBACK");
    return status;
  }
  return db_->Exec("COMMIT");
}

// Replaces the names of version 1 with keys from NormalizeName, after the script has copied the
// old text to display_name. It is one transaction, so a failed step leaves the version 1 file as
// it was.
Status SqliteStore::MigrateFromVersion1() {
  if (auto status = db_->Exec("BEGIN IMMEDIATE"); !status) return status;
  auto fail = [this](Error error) -> Status {
    (void)db_->Exec("ROLLBACK");
    return error;
  };
  if (auto status = db_->Exec(kFromVersion1); !status) return fail(status.error());
  // Each name gets its key; one whose key another account has already keeps its old text (it can
  // no longer be typed, and its owner asks the operator).
  std::vector<std::pair<std::string, std::string>> accounts;
  {
    // The rows are read in full before the first update, since changing names under an open SELECT
    // could disturb what it still returns. The order settles clashes among names that need a new
    // key: of "Bob" and "BOB" the older account gets "bob".
    auto all = db_->Prepare("SELECT user_id, name FROM accounts ORDER BY created_at");
    if (!all) return fail(all.error());
    for (;;) {
      auto row = all->Step();
      if (!row) return fail(row.error());
      if (!*row) break;
      accounts.emplace_back(all->Text(0), all->Text(1));
    }
  }
  for (const auto& [userId, old] : accounts) {
    auto name = NormalizeName(old);
    // A name that NormalizeName refuses stays as it is. One equal to its own key needs no update,
    // and so keeps that key even against an older account.
    if (!name || name->key == old) continue;
    // OR IGNORE skips a row that would break the UNIQUE name instead of failing the whole
    // migration. The user id comes from the table, so zero changed rows means such a clash.
    auto rekey = db_->Prepare("UPDATE OR IGNORE accounts SET name = ?1 WHERE user_id = ?2");
    if (!rekey) return fail(rekey.error());
    if (auto status = rekey->Bind(1, name->key).Bind(2, userId).Run(); !status) return fail(status.error());
    if (db_->Changes() == 0) platform::Log::Warning("store: the account name of " + userId + " clashes with another");
  }
  if (auto status = db_->Exec("PRAGMA user_version = 2"); !status) return fail(status.error());
  return db_->Exec("COMMIT");
}

// The script sets user_version to 3 inside the transaction, so the campaign tables and the new
// number appear together or not at all.
Status SqliteStore::MigrateFromVersion2() {
  if (auto status = db_->Exec("BEGIN IMMEDIATE"); !status) return status;
  if (auto status = db_->Exec(kFromVersion2); !status) {
    (void)db_->Exec("ROLLBACK");
    return status;
  }
  return db_->Exec("COMMIT");
}

// `name` is the key from NormalizeName, not the typed text. An empty optional means there is no
// such account. It takes mutex_ itself, so SignIn calls it with the mutex free.
Result<std::optional<SqliteStore::Account>> SqliteStore::FindAccount(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto find = db_->Prepare("SELECT user_id, password_hash FROM accounts WHERE name = ?1");
  if (!find) return Logged(find.error());
  auto row = find->Bind(1, name).Step();
  if (!row) return Logged(row.error());
  if (!*row) return std::optional<Account>();
  return std::optional<Account>(Account{find->Text(0), find->Text(1)});
}

// Signs in to an account, or makes it when the name is new, and answers both with a fresh token.
// The key decides which account is meant; the display form is only stored with a new one.
// `mayCreate` is looked at only for an unknown name, so it never stops an existing account.
Result<Session> SqliteStore::SignIn(std::string_view typed, std::string_view password, bool mayCreate) {
  if (typed.empty() || typed.size() > kMaxNameBytes || !IsPrintableUtf8(typed)) {
    return Invalid("a name is 1 to " + std::to_string(kMaxNameBytes) + " bytes of text without control characters");
  }
  auto accountName = NormalizeName(typed);
  if (!accountName) return accountName.error();
  const std::string& name = accountName->key;
  if (password.empty() || password.size() > kMaxPasswordBytes) {
    return Invalid("a password is 1 to " + std::to_string(kMaxPasswordBytes) + " bytes");
  }
  auto account = FindAccount(name);
  if (!account) return account.error();
  if (!account->has_value()) {
    if (!mayCreate) return Error{"no more new accounts may be made from here today", ErrorKind::Forbidden};
    // The minimum applies to new accounts only; an existing one signs in even with a shorter
    // password.
    if (Utf8Chars(password) < kMinNewPasswordChars) {
      return Invalid("a new account's password has at least " + std::to_string(kMinNewPasswordChars) + " characters");
    }
    // With the default options this takes hundreds of thousands of rounds, so it runs before the
    // lock and other calls go on meanwhile.
    const auto hash = HashPassword(password, options_.passwordIterations);
    const auto userId = RandomHex(kUserIdBytes);
    if (!hash || !userId) return Logged(Error{"the random source failed"});
    {
      std::lock_guard lock(mutex_);
      // The mutex was free since FindAccount, so the name may be taken by now. The UNIQUE column
      // decides: one insert wins, and the other changes no row and raises no error.
      auto insert = db_->Prepare(
          "INSERT INTO accounts (user_id, name, password_hash, created_at, display_name) VALUES (?1, ?2, ?3, ?4, ?5) "
          "ON CONFLICT (name) DO NOTHING");
      if (!insert) return Logged(insert.error());
      if (auto status = insert->Bind(1, *userId)
                            .Bind(2, name)
                            .Bind(3, *hash)
                            .Bind(4, clock_.NowMs())
                            .Bind(5, accountName->display)
                            .Run();
          !status) {
        return Logged(status.error());
      }
      // One changed row means this call made the account. The insert has committed by itself, so
      // if issuing the token fails, the account stays and the same password signs in next time.
      if (db_->Changes() == 1) {
        auto session = IssueTokenLocked(*userId);
        if (session) session->created = true;
        return session;
      }
    }
    // Someone signed in with the same new name at the same moment and made the account first.
    account = FindAccount(name);
    if (!account) return account.error();
    if (!account->has_value()) return Logged(Error{"the account vanished while it was made"});
  }
  // The call that lost the race comes here too, so it gets in only if its password matches the
  // account the other one made.
  if (!VerifyPassword(password, (*account)->passwordHash)) {
    return Error{"wrong name or password", ErrorKind::Unauthorized};
  }
  std::lock_guard lock(mutex_);
  return IssueTokenLocked((*account)->userId);
}

// The caller must hold mutex_. It starts no transaction, so it works alone in SignIn and inside
// the one open in ChangePassword. The token's text leaves only in the returned Session; the table
// gets its digest, so a lost token cannot be read back.
Result<Session> SqliteStore::IssueTokenLocked(const std::string& userId) {
  const auto token = RandomHex(kTokenBytes);
  if (!token) return Logged(Error{"the random source failed"});
  const std::int64_t now = clock_.NowMs();
  // Dead tokens are of no use to anyone; clearing them here keeps the table at the live ones.
  auto purge = db_->Prepare("DELETE FROM tokens WHERE expires_at <= ?1");
  if (!purge) return Logged(purge.error());
  if (auto status = purge->Bind(1, now).Run(); !status) return Logged(status.error());
  // The lifetime's count is added to milliseconds, so it must be in that unit.
  Session session{userId, *token, now + options_.tokenLifetime.count()};
  auto insert = db_->Prepare("INSERT INTO tokens (digest, user_id, expires_at) VALUES (?1, ?2, ?3)");
  if (!insert) return Logged(insert.error());
  if (auto status = insert->Bind(1, TokenDigest(*token)).Bind(2, userId).Bind(3, session.expiresAtMs).Run(); !status) {
    return Logged(status.error());
  }
  // Past the cap the oldest tokens of the account end.
  auto trim = db_->Prepare(
      "DELETE FROM tokens WHERE user_id = ?1 AND digest NOT IN "
      "(SELECT digest FROM tokens WHERE user_id = ?1 ORDER BY expires_at DESC, rowid DESC LIMIT ?2)");
  // ?1 stands twice in the statement but is bound once. Of tokens with the same expiry the higher
  // rowid stays, which favours the one just inserted.
  if (!trim) return Logged(trim.error());
  if (auto status = trim->Bind(1, userId).Bind(2, static_cast<std::int64_t>(kMaxLiveTokens)).Run(); !status) {
    return Logged(status.error());
  }
  return session;
}

// The count of deleted rows tells whether the token was there, so of two sign-outs with the same
// token the second is refused.
Status SqliteStore::SignOut(std::string_view token) {
  const Error refused{"the sign-in token is unknown or expired", ErrorKind::Unauthorized};
  if (!IsLowerHex(token, 2 * kTokenBytes)) return refused;
  std::lock_guard lock(mutex_);
  auto end = db_->Prepare("DELETE FROM tokens WHERE digest = ?1");
  if (!end) return Logged(end.error());
  if (auto status = end->Bind(1, TokenDigest(token)).Run(); !status) return Logged(status.error());
  if (db_->Changes() == 0) return refused;
  return Status::Ok();
}

// Needs both a live token and the current password, so a token alone cannot take the account over.
// The two slow PBKDF2 runs, the check and the new hash, stand between two short holds of the
// mutex.
Result<Session> SqliteStore::ChangePassword(std::string_view token, std::string_view password,
                                            std::string_view newPassword) {
  auto userId = UserOfToken(token);
  if (!userId) return userId.error();
  if (newPassword.size() > kMaxPasswordBytes || Utf8Chars(newPassword) < kMinNewPasswordChars) {
    return Invalid("a new password has " + std::to_string(kMinNewPasswordChars) + " to " +
                   std::to_string(kMaxPasswordBytes) + " bytes");
  }
  std::string stored;
  {
    std::lock_guard lock(mutex_);
    auto find = db_->Prepare("SELECT password_hash FROM accounts WHERE user_id = ?1");
    if (!find) return Logged(find.error());
    auto row = find->Bind(1, *userId).Step();
    if (!row) return Logged(row.error());
    if (!*row) return Error{"the account is gone", ErrorKind::Unauthorized};
    stored = find->Text(0);
  }
  if (!VerifyPassword(password, stored)) return Error{"wrong password", ErrorKind::Unauthorized};
  const auto hash = HashPassword(newPassword, options_.passwordIterations);
  if (!hash) return Logged(Error{"the random source failed"});
  std::lock_guard lock(mutex_);
  // The new hash, the end of the old tokens and the new token share one transaction, so a failed
  // step cannot leave a new password beside old sign-ins.
  if (auto status = db_->Exec("BEGIN IMMEDIATE"); !status) return Logged(status.error());
  auto fail = [this](Error error) -> Error {
    (void)db_->Exec("ROLLBACK");
    return Logged(std::move(error));
  };
  auto update = db_->Prepare("UPDATE accounts SET password_hash = ?1 WHERE user_id = ?2");
  if (!update) return fail(update.error());
  if (auto status = update->Bind(1, *hash).Bind(2, *userId).Run(); !status) return fail(status.error());
  // This removes every token of the user, the caller's own too, so the new session must be issued
  // after it.
  auto revoke = db_->Prepare("DELETE FROM tokens WHERE user_id = ?1");
  if (!revoke) return fail(revoke.error());
  if (auto status = revoke->Bind(1, *userId).Run(); !status) return fail(status.error());
  auto session = IssueTokenLocked(*userId);
  if (!session) return fail(session.error());
  if (auto status = db_->Exec("COMMIT"); !status) return fail(status.error());
  return session;
}

// The row is found by the token's digest, since the table holds no token text. A token of the
// wrong shape is refused before it reaches the database, with the same answer as an unknown one.
Result<std::string> SqliteStore::UserOfToken(std::string_view token) {
  const Error refused{"the sign-in token is unknown or expired", ErrorKind::Unauthorized};
  if (!IsLowerHex(token, 2 * kTokenBytes)) return refused;
  std::lock_guard lock(mutex_);
  auto find = db_->Prepare("SELECT user_id, expires_at FROM tokens WHERE digest = ?1");
  if (!find) return Logged(find.error());
  auto row = find->Bind(1, TokenDigest(token)).Step();
  if (!row) return Logged(row.error());
  // Expired rows stay until the next token is issued, so the time is checked here too; a token
  // expiring at exactly this millisecond is dead, as in the purge.
  if (!*row || find->Int(1) <= clock_.NowMs()) return refused;
  return find->Text(0);
}

// The order shapes the answer: a bad token is Unauthorized before `userId` is looked at, a
// malformed id is Invalid, and another user's id is Forbidden. The mutex is free again when this
// returns, so ReadNode and WriteNode take it afterwards.
Status SqliteStore::CheckAccess(std::string_view token, std::string_view userId) {
  auto owner = UserOfToken(token);
  if (!owner) return owner.error();
  if (!IsUserId(userId)) return Invalid("not a user id");
  if (*owner != userId) return Error{"the token belongs to another user", ErrorKind::Forbidden};
  return Status::Ok();
}

Result<std::optional<std::string>> SqliteStore::ReadNode(std::string_view token, std::string_view userId) {
  if (auto access = CheckAccess(token, userId); !access) return access.error();
  std::lock_guard lock(mutex_);
  auto find = db_->Prepare("SELECT json FROM nodes WHERE user_id = ?1");
  if (!find) return Logged(find.error());
  auto row = find->Bind(1, userId).Step();
  if (!row) return Logged(row.error());
  // No row means the user has not stored a node yet, which is an answer and not an error.
  if (!*row) return std::optional<std::string>();
  return std::optional<std::string>(find->Text(0));
}

Status SqliteStore::WriteNode(std::string_view token, std::string_view userId, std::string_view json) {
  if (auto access = CheckAccess(token, userId); !access) return access;
  if (auto shape = CheckNodeText(json, userId); !shape) return shape;
  std::lock_guard lock(mutex_);
  // One row per user: the first write inserts, later ones replace the text and the time.
  auto write = db_->Prepare(
      "INSERT INTO nodes (user_id, json, updated_at) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (user_id) DO UPDATE SET json = excluded.json, updated_at = excluded.updated_at");
  if (!write) return Logged(write.error());
  if (auto status = write->Bind(1, userId).Bind(2, json).Bind(3, clock_.NowMs()).Run(); !status) {
    return Logged(status.error());
  }
  return Status::Ok();
}

Status SqliteStore::RecordTaskEvent(const TaskEvent& event) {
  std::lock_guard lock(mutex_);
  auto insert = db_->Prepare(
      "INSERT INTO task_events (received_at, name, value, app_id, device_id, version, os, device_name, social_id, "
      "cloud_user_id, iap_type) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
  if (!insert) return Logged(insert.error());
  // The binds need no checks here: the statement remembers a failed one and Run reports it.
  insert->Bind(1, clock_.NowMs())
      .Bind(2, event.name)
      .Bind(3, event.value)
      .Bind(4, event.appId)
      .Bind(5, event.deviceId)
      .Bind(6, event.version)
      .Bind(7, event.os)
      .Bind(8, event.deviceName)
      .Bind(9, event.socialId)
      .Bind(10, event.cloudUserId)
      .Bind(11, event.iapType);
  if (auto status = insert->Run(); !status) return Logged(status.error());
  return Status::Ok();
}

// Unknown and AlreadyUsed are ordinary answers; an error means a bad id or a failing store.
// gift_redemptions holds one row per redeemer, either the device id as it is or the account id
// behind kAccountRedeemer, and its primary key is what stops a second grant, even from another
// process.
Result<GiftCodeAnswer> SqliteStore::RedeemGiftCode(std::string_view code, std::string_view deviceId,
                                                   std::string_view userId) {
  GiftCodeAnswer answer;
  if (!IsGiftCode(code)) return answer;  // no such code can exist
  if (deviceId.empty()) return Invalid("a gift code needs the device id");
  // Such a device id could fill the row that belongs to an account and use up the code in its
  // place.
  if (deviceId.starts_with(kAccountRedeemer)) return Invalid("not a device id");
  if (!userId.empty() && !IsUserId(userId)) return Invalid("not a user id");
  std::lock_guard lock(mutex_);
  auto find = db_->Prepare("SELECT gift_type FROM gift_codes WHERE code = ?1");
  if (!find) return Logged(find.error());
  auto row = find->Bind(1, code).Step();
  if (!row) return Logged(row.error());
  if (!*row) return answer;
  // The type is set before the outcome is known, so an AlreadyUsed answer carries it too, without
  // gifts.
  answer.giftType = static_cast<int>(find->Int(0));
  // The gifts are read before the redemption is recorded, so a failed read never uses up a code.
  std::vector<Gift> gifts;
  auto items = db_->Prepare("SELECT reward_id, amount FROM gift_items WHERE code = ?1 ORDER BY position");
  if (!items) return Logged(items.error());
  items->Bind(1, code);
  for (;;) {
    auto item = items->Step();
    if (!item) return Logged(item.error());
    if (!*item) break;
    gifts.push_back(Gift{items->Text(0), items->Text(1)});
  }
  // The device and, when signed in, the account: both are used up, or neither.
  if (auto status = db_->Exec("BEGIN IMMEDIATE"); !status) return Logged(status.error());
  // True when this call added the row, false when the redeemer had one already; DO NOTHING makes
  // the second case a count of zero instead of an error.
  const auto redeem = [&](std::string_view redeemer) -> Result<bool> {
    auto insert = db_->Prepare(
        "INSERT INTO gift_redemptions (code, device_id, redeemed_at) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (code, device_id) DO NOTHING");
    if (!insert) return insert.error();
    if (auto status = insert->Bind(1, code).Bind(2, redeemer).Bind(3, clock_.NowMs()).Run(); !status) {
      return status.error();
    }
    return db_->Changes() == 1;
  };
  auto byDevice = redeem(deviceId);
  // Starts true so that a player who is not signed in passes the account test.
  Result<bool> byAccount = true;
  if (byDevice && *byDevice && !userId.empty()) byAccount = redeem(std::string(kAccountRedeemer) + std::string(userId));
  if (!byDevice || !byAccount) {
    (void)db_->Exec("ROLLBACK");
    return Logged(!byDevice ? byDevice.error() : byAccount.error());
  }
  // If the device is new but the account had the code on another device, byDevice is true and
  // byAccount false. The rollback takes the device's row out again, so the code is not used up for
  // it.
  if (!*byDevice || !*byAccount) {
    (void)db_->Exec("ROLLBACK");
    answer.outcome = GiftCodeOutcome::AlreadyUsed;
    return answer;
  }
  if (auto status = db_->Exec("COMMIT"); !status) {
    (void)db_->Exec("ROLLBACK");
    return Logged(status.error());
  }
  // The gifts go into the answer after the commit, so none are handed out for a redemption that
  // was not kept.
  answer.gifts = std::move(gifts);
  answer.outcome = GiftCodeOutcome::Granted;
  return answer;
}

// Writes the code and its gifts in one transaction, so a code cannot be found with only some of
// its gifts.
Status SqliteStore::AddGiftCode(std::string_view code, const std::vector<Gift>& gifts) {
  if (!IsGiftCode(code)) {
    return Invalid("a gift code is 1 to " + std::to_string(kMaxGiftCodeBytes) +
                   " printable ASCII characters without spaces");
  }
  if (gifts.empty()) return Invalid("a gift code needs at least one gift");
  for (const Gift& gift : gifts) {
    // Puts each gift back into the typed form for ParseGift to judge: key "1_2_3" and value "50"
    // become "1_2_3=50". A '=' inside the key moves the split, and the gift is refused.
    if (auto parsed = ParseGift(gift.key + "=" + gift.value); !parsed) return parsed.error();
  }
  std::lock_guard lock(mutex_);
  if (auto status = db_->Exec("BEGIN IMMEDIATE"); !status) return Logged(status.error());
  // Rolls back without logging, because a code that exists already is the operator's to correct;
  // store failures are wrapped in Logged at the call.
  auto fail = [this](Error error) -> Status {
    (void)db_->Exec("ROLLBACK");
    return error;
  };
  auto insert = db_->Prepare(
      "INSERT INTO gift_codes (code, gift_type, created_at) VALUES (?1, 0, ?2) ON CONFLICT (code) DO NOTHING");
  if (!insert) return fail(Logged(insert.error()));
  if (auto status = insert->Bind(1, code).Bind(2, clock_.NowMs()).Run(); !status) return fail(Logged(status.error()));
  if (db_->Changes() == 0) return fail(Invalid("the gift code " + std::string(code) + " exists already"));
  for (std::size_t i = 0; i < gifts.size(); ++i) {
    auto item = db_->Prepare("INSERT INTO gift_items (code, position, reward_id, amount) VALUES (?1, ?2, ?3, ?4)");
    if (!item) return fail(Logged(item.error()));
    if (auto status = item->Bind(1, code)
                          .Bind(2, static_cast<std::int64_t>(i))
                          .Bind(3, gifts[i].key)
                          .Bind(4, gifts[i].value)
                          .Run();
        !status) {
      return fail(Logged(status.error()));
    }
  }
  if (auto status = db_->Exec("COMMIT"); !status) return fail(Logged(status.error()));
  return Status::Ok();
}

}  // namespace lumidell::store

namespace lumidell::store {

// Fills in the type and name of each medium but leaves its bytes empty; ReadCampaignMedium fetches
// those. The mutex is held over all the queries, so AddCampaign on this store cannot change the
// media between them.
Result<std::vector<Campaign>> SqliteStore::ListCampaigns() {
  std::lock_guard lock(mutex_);
  std::vector<Campaign> campaigns;
  auto all = db_->Prepare("SELECT id, package_id, target_url, time FROM campaigns ORDER BY position");
  if (!all) return Logged(all.error());
  for (;;) {
    auto row = all->Step();
    if (!row) return Logged(row.error());
    if (!*row) break;
    campaigns.push_back(Campaign{all->Text(0), all->Text(1), all->Text(2), all->Int(3), {}});
  }
  for (Campaign& campaign : campaigns) {
    auto media = db_->Prepare("SELECT type, name FROM campaign_media WHERE camp_id = ?1 ORDER BY position");
    if (!media) return Logged(media.error());
    media->Bind(1, campaign.id);
    for (;;) {
      auto row = media->Step();
      if (!row) return Logged(row.error());
      if (!*row) break;
      campaign.media.push_back(CampaignMedium{media->Text(0), media->Text(1), {}});
    }
  }
  return campaigns;
}

// UNIQUE (camp_id, name) allows one row at most, so a single Step is enough.
Result<std::optional<CampaignMedium>> SqliteStore::ReadCampaignMedium(std::string_view campId, std::string_view name) {
  std::lock_guard lock(mutex_);
  auto find = db_->Prepare("SELECT type, name, bytes FROM campaign_media WHERE camp_id = ?1 AND name = ?2");
  if (!find) return Logged(find.error());
  auto row = find->Bind(1, campId).Bind(2, name).Step();
  if (!row) return Logged(row.error());
  if (!*row) return std::optional<CampaignMedium>();
  return std::optional<CampaignMedium>(CampaignMedium{find->Text(0), find->Text(1), find->Blob(2)});
}

// Adds a campaign or replaces the one with the same id. The checks on size and form come before
// the lock, and the row and its media change in one transaction, so a failed step leaves the
// earlier campaign whole.
Status SqliteStore::AddCampaign(const Campaign& campaign) {
  if (!IsCampaignId(campaign.id)) {
    return Invalid("a campaign id is 1 to " + std::to_string(kMaxCampaignIdBytes) + " of A-Z, a-z, 0-9, '-' and '_'");
  }
  if (!IsCampaignLink(campaign.targetUrl)) return Invalid("a campaign's link is an https:// or market:// address");
  if (campaign.packageId.size() > kMaxCampaignLinkBytes || !IsPrintableUtf8(campaign.packageId)) {
    return Invalid("the package id is not printable text");
  }
  if (campaign.media.empty() || campaign.media.size() > kMaxCampaignMedia) {
    return Invalid("a campaign has 1 to " + std::to_string(kMaxCampaignMedia) + " media");
  }
  for (const CampaignMedium& medium : campaign.media) {
    if (!IsCampaignMediumName(medium.name))
      return Invalid("the medium name '" + medium.name + "' is not a plain file name");
    if (medium.bytes.size() > kMaxCampaignMediumBytes) {
      return Invalid(medium.name + " is larger than " + std::to_string(kMaxCampaignMediumBytes) + " bytes");
    }
    if (!IsCampaignMediumOfType(medium.type, medium.bytes)) {
      return Invalid(medium.name + " is not of its kind " + medium.type +
                     " (1, 4, 5: a PNG picture; 6, 7: an animated WebP video)");
    }
  }
  std::lock_guard lock(mutex_);
  if (auto status = db_->Exec("BEGIN IMMEDIATE"); !status) return Logged(status.error());
  auto fail = [this](Error error) -> Status {
    (void)db_->Exec("ROLLBACK");
    return error;
  };
  // A replaced campaign keeps its place in the list.
  auto upsert = db_->Prepare(
      "INSERT INTO campaigns (id, package_id, target_url, time, position) VALUES (?1, ?2, ?3, ?4, "
      "(SELECT COALESCE(MAX(position), 0) + 1 FROM campaigns)) ON CONFLICT (id) DO UPDATE SET "
      "package_id = excluded.package_id, target_url = excluded.target_url, time = excluded.time");
  // The first campaign gets position 1; with a highest position of 5 a new one gets 6.
  if (!upsert) return fail(Logged(upsert.error()));
  // The time is the version the game compares: it must change on every replacement.
  std::int64_t time = clock_.NowMs();
  {
    auto last = db_->Prepare("SELECT time FROM campaigns WHERE id = ?1");
    if (!last) return fail(Logged(last.error()));
    auto row = last->Bind(1, campaign.id).Step();
    if (!row) return fail(Logged(row.error()));
    // If the stored time is 1,000 and the clock says 1,000 or, set back, 990, the new time is
    // 1,001; a clock at 1,500 is used as it is.
    if (*row && last->Int(0) >= time) time = last->Int(0) + 1;
  }
  if (auto status =
          upsert->Bind(1, campaign.id).Bind(2, campaign.packageId).Bind(3, campaign.targetUrl).Bind(4, time).Run();
      !status) {
    return fail(Logged(status.error()));
  }
  // The old media go first, as their positions and names could clash with the new ones under the
  // table's keys.
  auto clear = db_->Prepare("DELETE FROM campaign_media WHERE camp_id = ?1");
  if (!clear) return fail(Logged(clear.error()));
  if (auto status = clear->Bind(1, campaign.id).Run(); !status) return fail(Logged(status.error()));
  for (std::size_t i = 0; i < campaign.media.size(); ++i) {
    const CampaignMedium& medium = campaign.media[i];
    auto insert =
        db_->Prepare("INSERT INTO campaign_media (camp_id, position, type, name, bytes) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!insert) return fail(Logged(insert.error()));
    if (auto status = insert->Bind(1, campaign.id)
                          .Bind(2, static_cast<std::int64_t>(i))
                          .Bind(3, medium.type)
                          .Bind(4, medium.name)
                          .BindBlob(5, medium.bytes)
                          .Run();
        !status) {
      // The positions in this loop all differ and the old rows are gone, so a UNIQUE failure means
      // a repeated name. That is the caller's input, so it is Invalid and not logged.
      return fail(status.error().message.find("UNIQUE") != std::string::npos
                      ? Invalid("two media are named " + medium.name)
                      : Logged(status.error()));
    }
  }
  if (auto status = db_->Exec("COMMIT"); !status) return fail(Logged(status.error()));
  return Status::Ok();
}

// camp_id has no foreign key in this table, so a report is kept even when it names a campaign that
// is not stored.
Status SqliteStore::RecordCampaignReport(const CampaignReport& report) {
  std::lock_guard lock(mutex_);
  auto insert = db_->Prepare(
      "INSERT INTO campaign_reports (received_at, app_id, device_id, camp_id, os, act, type) VALUES (?1, ?2, ?3, ?4, "
      "?5, ?6, ?7)");
  if (!insert) return Logged(insert.error());
  if (auto status = insert->Bind(1, clock_.NowMs())
                        .Bind(2, report.appId)
                        .Bind(3, report.deviceId)
                        .Bind(4, report.campId)
                        .Bind(5, report.os)
                        .Bind(6, report.act)
                        .Bind(7, report.type)
                        .Run();
      !status) {
    return Logged(status.error());
  }
  return Status::Ok();
}

}  // namespace lumidell::store
