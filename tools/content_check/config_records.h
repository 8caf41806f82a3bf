#pragma once
// Records of the texts that no game module reads yet: the bundle versions
// ("VersionsAssetBundle"). They follow the field lists the game will use, so the checker reads
// them with the game's own JSON readers; once a game module has records for them, these are
// replaced by those, as the decoration configuration, the pack tables and the player
// classification were (core/data/house_data.h, core/data/packs.h,
// core/data/player_classify_data.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/player_classify_data.h"

namespace lumidell::content_check {

using lumidell::AdsFullCondition;
using lumidell::AdsSetting;
using lumidell::AdsSettings;
using lumidell::PlayerClassifyData;

struct VersionData {
  std::string bundleName;
  std::int64_t version = 0;
  std::int64_t crc = 0;
  std::string sha256;

  template <class V>
  void Fields(V& v) {
    v("bundleName", bundleName);
    v("version", version);
    v("crc", crc);
    v("sha256", sha256);
  }
};

struct VersionDataCollection {
  std::vector<VersionData> bundles;

  template <class V>
  void Fields(V& v) {
    v("bundles", bundles);
  }
};

}  // namespace lumidell::content_check
