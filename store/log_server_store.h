#pragma once
// What the game's log server keeps: task-tracking records and the gift codes the operator hands
// out. A gift code is granted once per device, and once per account when the player is signed in
// (then it uses up the device too). The device id is the client's word; the account is proven by
// its token.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace lumidell::store {

using platform::Result;
using platform::Status;

struct TaskEvent {
  std::string name;   // "ta_" + task id, or "ta_event_" + task id
  std::string value;  // "tastart", "tacandone", "tadone"
  std::string appId;
  std::string deviceId;
  std::string version;
  std::string os;
  std::string deviceName;
  std::string socialId;
  std::string cloudUserId;
  std::int64_t iapType = 0;
};

// One reward of a gift code: `key` a reward id (three numbers joined by "_"), `value` its amount.
struct Gift {
  std::string key;
  std::string value;

  bool operator==(const Gift&) const = default;
};

enum class GiftCodeOutcome { Granted, Unknown, AlreadyUsed };

struct GiftCodeAnswer {
  GiftCodeOutcome outcome = GiftCodeOutcome::Unknown;
  int giftType = 0;
  std::vector<Gift> gifts;  // filled only when granted
};

// Codes are 1 to 64 printable ASCII characters without spaces; amounts whole numbers from 1 to
// 1,000,000.
inline constexpr std::size_t kMaxGiftCodeBytes = 64;
inline constexpr std::int64_t kMaxGiftAmount = 1'000'000;

class ILogServerStore {
 public:
  virtual ~ILogServerStore() = default;

  virtual Status RecordTaskEvent(const TaskEvent& event) = 0;
  // Grants the code's gifts to `deviceId` the first time only, and, with `userId` (a signed-in
  // account), only when that account has not had it either.
  virtual Result<GiftCodeAnswer> RedeemGiftCode(std::string_view code, std::string_view deviceId,
                                                std::string_view userId = {}) = 0;
  // For the operator. An existing code is refused rather than changed, so nobody who redeemed it
  // got something other than what it now says.
  virtual Status AddGiftCode(std::string_view code, const std::vector<Gift>& gifts) = 0;
};

// "ID=AMOUNT" as the operator types it.
Result<Gift> ParseGift(std::string_view text);

}  // namespace lumidell::store
