/*
 * Checks campaign ids, links, file names and media by form alone, without touching storage. Each
 * check answers a plain false at the first broken rule, with no reason given. The media check
 * reads headers only, so true does not mean that the file decodes.
 */
#include "store/campaign_store.h"

namespace lumidell::store {
namespace {

bool IsIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  // The caller ensures four bytes from `at`. Going through unsigned char keeps a byte of 0x80 or
  // more from sign-extending over the others.
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

}  // namespace

bool IsCampaignId(std::string_view id) {
  if (id.empty() || id.size() > kMaxCampaignIdBytes) return false;
  for (char c : id) {
    if (!IsIdChar(c)) return false;
  }
  return true;
}

bool IsCampaignLink(std::string_view link) {
  if (link.size() > kMaxCampaignLinkBytes) return false;
  const bool https = link.starts_with("https://") && link.size() > 8;
  const bool market = link.starts_with("market://") && link.size() > 9;
  if (!https && !market) return false;
  for (char c : link) {
    // Bytes from 0x80 up fail either way: negative where char is signed, above 0x7f where it is
    // not.
    if (c <= ' ' || c >= 0x7f) return false;
  }
  return true;
}

bool IsCampaignMediumName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  for (char c : name) {
    if (!IsIdChar(c) && c != '.') return false;
  }
  return name.find("..") == std::string_view::npos;
}

bool IsCampaignMediumOfType(std::string_view type, std::string_view bytes) {
  if (type == kMediumIcon || type == kMediumPictureVertical || type == kMediumPictureLandscape) {
    return bytes.size() > 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
  }
  if (type == kMediumVideoVertical || type == kMediumVideoLandscape) {
    // "RIFF" size "WEBP" "VP8X" with the animation flag: an animated WebP.
    if (bytes.size() < 30 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WEBP" ||
        bytes.substr(12, 4) != "VP8X") {
      return false;
    }
    // The RIFF size leaves out its own first 8 bytes: a field of 292 needs 300 bytes here. Fewer
    // means a cut-off file; extra bytes at the end pass.
    if (static_cast<std::size_t>(Le32(bytes, 4)) + 8 > bytes.size()) return false;
    return (static_cast<unsigned char>(bytes[20]) & 0x02) != 0;
  }
  return false;
}

}  // namespace lumidell::store
