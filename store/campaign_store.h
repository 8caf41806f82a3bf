#pragma once
// Our own campaigns for the game's cross-promotion: a promoted app with its link and its media
// (icon, interstitial pictures, videos), added by the operator, listed to the game and served
// from the store; and the game's reports of what it showed and what was clicked.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace lumidell::store {

using platform::Result;
using platform::Status;

// Media kinds, as the game numbers them.
inline constexpr std::string_view kMediumIcon = "1";
inline constexpr std::string_view kMediumPictureVertical = "4";
inline constexpr std::string_view kMediumPictureLandscape = "5";
inline constexpr std::string_view kMediumVideoVertical = "6";
inline constexpr std::string_view kMediumVideoLandscape = "7";

// Pictures are PNG files, videos animated WebP files, each at most this large.
inline constexpr std::size_t kMaxCampaignMediumBytes = 8u << 20;
inline constexpr std::size_t kMaxCampaignMedia = 16;
inline constexpr std::size_t kMaxCampaignIdBytes = 32;
inline constexpr std::size_t kMaxCampaignLinkBytes = 512;

struct CampaignMedium {
  std::string type;   // one of the kinds above
  std::string name;   // the file name the game caches it under
  std::string bytes;  // empty in a listing
};

struct Campaign {
  std::string id;
  std::string packageId;
  std::string targetUrl;
  std::int64_t time = 0;  // the campaign's version: UTC milliseconds of its last change
  std::vector<CampaignMedium> media;
};

struct CampaignReport {
  std::string appId;
  std::string deviceId;
  std::string campId;
  std::int64_t os = 0;
  std::int64_t act = 0;  // 1 shown, 2 clicked
  std::int64_t type = 0;
};

// A campaign id: 1 to 32 of A-Z a-z 0-9 '-' '_'.
bool IsCampaignId(std::string_view id);
// A link the game may open: https://, or the app store's market:// scheme, printable ASCII
// without spaces.
bool IsCampaignLink(std::string_view link);
// A file name without folders: 1 to 64 of A-Z a-z 0-9 '-' '_' '.', not starting with '.'.
bool IsCampaignMediumName(std::string_view name);
// The medium's bytes are of the format its kind needs (PNG signature, animated WebP header).
bool IsCampaignMediumOfType(std::string_view type, std::string_view bytes);

class ICampaignStore {
 public:
  virtual ~ICampaignStore() = default;
  // Every campaign in the order added, its media without their bytes.
  virtual Result<std::vector<Campaign>> ListCampaigns() = 0;
  virtual Result<std::optional<CampaignMedium>> ReadCampaignMedium(std::string_view campId, std::string_view name) = 0;
  // For the operator. A campaign of the same id is replaced whole and gets the new time, so the
  // game downloads it again.
  virtual Status AddCampaign(const Campaign& campaign) = 0;
  virtual Status RecordCampaignReport(const CampaignReport& report) = 0;
};

}  // namespace lumidell::store
