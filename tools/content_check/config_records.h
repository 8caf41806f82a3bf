#pragma once
// Records of the texts that no game module reads yet: the player classification
// ("Player_Classify_Data") and the bundle versions ("VersionsAssetBundle"). They follow the field
// lists the game will use, so the checker reads them with the game's own JSON readers; once a
// game module has records for them, these are replaced by those, as the decoration configuration
// and the pack tables were (core/data/house_data.h, core/data/packs.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumidell::content_check {

struct AdsSetting {
  std::string adsName = "default";
  int adsQuota = 1;
  int adsCooldown = 1800;

  template <class V>
  void Fields(V& v) {
    v("adsName", adsName);
    v("adsQuota", adsQuota);
    v("adsCooldown", adsCooldown);
  }
};

struct AdsSettings {
  std::vector<AdsSetting> adsSettings;

  template <class V>
  void Fields(V& v) {
    v("adsSettings", adsSettings);
  }
};

struct AdsFullCondition {
  std::optional<std::string> Task_ID;
  int ToMergeCount = 0;
  int ShopQuitCount = 0;
  int RoomSwitchCount = 0;
  int DecorCount = 0;
  int TimeCheck = 0;

  template <class V>
  void Fields(V& v) {
    v("Task_ID", Task_ID);
    v("ToMergeCount", ToMergeCount);
    v("ShopQuitCount", ShopQuitCount);
    v("RoomSwitchCount", RoomSwitchCount);
    v("DecorCount", DecorCount);
    v("TimeCheck", TimeCheck);
  }
};

struct PlayerClassifyData {
  std::vector<float> moneyThreshold{0.99F, 9.99F, 19.99F};
  std::vector<std::string> TaskThresholds{"0_1_7", "0_1_15", "0_1_33"};
  std::vector<AdsSettings> adsSettingsCollection;
  std::vector<AdsFullCondition> adsFullConditions;

  template <class V>
  void Fields(V& v) {
    v("moneyThreshold", moneyThreshold);
    v("TaskThresholds", TaskThresholds);
    v("adsSettingsCollection", adsSettingsCollection);
    v("adsFullConditions", adsFullConditions);
  }
};

struct VersionData {
  std::string bundleName;
  std::int64_t version = 0;
  std::int64_t crc = 0;

  template <class V>
  void Fields(V& v) {
    v("bundleName", bundleName);
    v("version", version);
    v("crc", crc);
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
