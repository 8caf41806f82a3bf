#pragma once
// The two records of the bundle bookkeeping: the versions text (what the game expects of each
// bundle) and CurrentDownLoadedBundleInfo (what was downloaded), kept in a preference.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumidell {

struct VersionData {
  std::string bundleName;
  std::uint32_t version = 0;
  std::uint32_t crc = 0;
  // The SHA-256 of the bundle file as 64 lower-case hex digits; empty when the text has none
  // (or one of another form).
  std::string sha256;
};

struct VersionDataCollection {
  std::vector<VersionData> bundles;

  // nullopt when the text is not a JSON object. Missing members keep their defaults; a member
  // of the wrong type, or a number outside 0..2^32-1, is taken as missing.
  static std::optional<VersionDataCollection> Parse(std::string_view text);
};

struct CurrentDownLoadedBundleInfo {
  std::map<std::string, std::uint32_t, std::less<>> CRCs;      // by platform key
  std::map<std::string, std::uint32_t, std::less<>> Versions;  // by bundle name

  void AddVersions(const std::string& key, std::uint32_t value) { Versions[key] = value; }
  void AddCRCs(const std::string& key, std::uint32_t value) { CRCs[key] = value; }

  // A text that is not such a record gives nullopt; entries of the wrong type are skipped.
  static std::optional<CurrentDownLoadedBundleInfo> Parse(std::string_view text);
  // {"CRCs":{...},"Versions":{...}}, compact.
  std::string ToJson() const;
};

}  // namespace lumidell
