#pragma once
// The one implementation of both stores, on a SQLite file in WAL mode. The server opens it in its
// data folder; the game can open the same schema in its own data folder to play offline.
//
// Thread-safe: one connection behind a mutex. Password hashing, the slow part of a sign-in,
// runs outside it, so sign-ins do not hold up node reads and writes.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>

#include "store/campaign_store.h"
#include "store/cloud_store.h"
#include "store/log_server_store.h"
#include "store/utc_clock.h"

namespace lumidell::store {

class SqliteDb;

struct StoreOptions {
  int passwordIterations;
  std::chrono::milliseconds tokenLifetime;
};

StoreOptions DefaultStoreOptions();

class SqliteStore final : public ICloudStore, public ILogServerStore, public ICampaignStore {
 public:
  static constexpr int kSchemaVersion = 3;

  // Makes the file and its tables when missing; refuses a file written by a newer schema, one it
  // cannot write to (read-only file or folder) and names a full disk as the cause. A file that is
  // not a database or is damaged gives ErrorKind::Invalid.
  static Result<std::unique_ptr<SqliteStore>> Open(const std::filesystem::path& file, const IUtcClock& clock,
                                                   StoreOptions options = DefaultStoreOptions());
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  Result<Session> SignIn(std::string_view name, std::string_view password, bool mayCreate = true) override;
  Status SignOut(std::string_view token) override;
  Result<Session> ChangePassword(std::string_view token, std::string_view password,
                                 std::string_view newPassword) override;
  Result<std::string> UserOfToken(std::string_view token) override;
  Result<std::optional<std::string>> ReadNode(std::string_view token, std::string_view userId) override;
  Status WriteNode(std::string_view token, std::string_view userId, std::string_view json) override;

  Status RecordTaskEvent(const TaskEvent& event) override;
  Result<GiftCodeAnswer> RedeemGiftCode(std::string_view code, std::string_view deviceId,
                                        std::string_view userId = {}) override;
  Status AddGiftCode(std::string_view code, const std::vector<Gift>& gifts) override;

  Result<std::vector<Campaign>> ListCampaigns() override;
  Result<std::optional<CampaignMedium>> ReadCampaignMedium(std::string_view campId, std::string_view name) override;
  Status AddCampaign(const Campaign& campaign) override;
  Status RecordCampaignReport(const CampaignReport& report) override;

 private:
  struct Account {
    std::string userId;
    std::string passwordHash;
  };

  SqliteStore(std::unique_ptr<SqliteDb> db, const IUtcClock& clock, StoreOptions options);
  Status CreateSchema();
  Status MigrateFromVersion1();
  Status MigrateFromVersion2();
  Result<std::optional<Account>> FindAccount(std::string_view name);
  Result<Session> IssueTokenLocked(const std::string& userId);  // with mutex_ held
  // The token's user when it may open `userId`'s node.
  Status CheckAccess(std::string_view token, std::string_view userId);

  std::mutex mutex_;
  std::unique_ptr<SqliteDb> db_;
  const IUtcClock& clock_;
  StoreOptions options_;
};

}  // namespace lumidell::store
