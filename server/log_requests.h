#pragma once
// The bodies and answers of the three log-server requests the game sends: task tracking, the
// gift-code check and the server time. Bodies are read strictly: one JSON object with exactly the
// record's keys and their types, or the request is refused.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "store/campaign_store.h"
#include "store/log_server_store.h"

namespace lumidell::server {

using platform::Result;

// The two identity keys of a tracking record: the id the player logged in with and the cloud
// user id, "null" while the game holds no cloud copy.
inline constexpr const char* kSocialIdKey = "socialId";
inline constexpr const char* kCloudUserIdKey = "cloudUserId";

struct GiftCodeCheck {
  std::string appId;
  std::string deviceId;
  std::string os;
  std::string code;
};

// 24 lower-case hexadecimal digits.
bool IsAppId(std::string_view text);

Result<store::TaskEvent> ParseTaskEvent(std::string_view body);
Result<GiftCodeCheck> ParseGiftCodeCheck(std::string_view body);
// {"appId", "deviceId", "campId", "os", "act", "type"}: the app id, a device id of 1 to 64
// printable characters, a campaign id, os 1 or 2, act 1 (shown) or 2 (clicked), a medium kind.
Result<store::CampaignReport> ParseCampaignReport(std::string_view body);

// {"code":0,"result":{"giftType":0,"gift":[{"Key":"35_4_1","Value":"20"}],"message":""}}; a
// refusal has a non-zero code, no gifts and the reason in "message".
std::string GiftCodeReply(const store::GiftCodeAnswer& answer);
// {"code":0,"result":{"time":MS}}
std::string ServerTimeReply(std::int64_t nowMs);

}  // namespace lumidell::server
