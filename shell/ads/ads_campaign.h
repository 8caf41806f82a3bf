#pragma once
// The campaigns of our own cross-promotion as the game's server lists them and as
// "ads_inhouse_data.dat" keeps them, and the body of a status report. Plain records and their
// JSON, testable without a World.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumidell::shell {

// Medium kinds.
inline constexpr const char* kAdsIcon = "1";
inline constexpr const char* kAdsPictureVertical = "4";
inline constexpr const char* kAdsPictureLandscape = "5";
inline constexpr const char* kAdsVideoVertical = "6";
inline constexpr const char* kAdsVideoLandscape = "7";

// Status report acts.
inline constexpr int kAdsActShown = 1;
inline constexpr int kAdsActClicked = 2;

struct AdsElement {
  std::string type;
  std::string url;
  std::string name;
  std::string targetUrl;
  std::string id;
};

struct AdsCampaign {
  std::string id;
  std::string pknId;
  std::string targetUrl;
  std::vector<AdsElement> arrImages;
  std::int64_t time = 0;
};

struct AdsCampaignCollection {
  int code = 0;
  // Absent: the reply changes nothing.
  std::optional<std::vector<AdsCampaign>> result;

  // No stored campaign has the same id and time (every campaign is new to a list without
  // `result`).
  bool IsCampaignNew(const AdsCampaign& campaign) const;
};

// A cached medium's name is a plain file name: not empty, no folder separator, no "..", no
// control characters, at most 128 bytes. Any other element is neither downloaded nor shown.
bool IsPlainMediumName(std::string_view name);

// Reads the reply or the file's text; nullopt for text that is not a collection. Campaigns and
// elements whose fields have the wrong types are dropped, the rest kept.
std::optional<AdsCampaignCollection> ParseAdsCampaignCollection(std::string_view text);
std::string WriteAdsCampaignCollection(const AdsCampaignCollection& collection);

// {"appId","deviceId","campId","os","act","type"} in that order; `type` the element's kind as a
// number (0 when it is not one).
std::string AdsCampaignStatusBody(const std::string& appId, const std::string& deviceId, const std::string& campId,
                                  int os, int act, const std::string& type);

}  // namespace lumidell::shell
