#pragma once
// Records of the texts that no game module reads yet (the decoration configuration, the pack
// tables, the player classification, the bundle versions). They follow the field lists the game
// will use, so the checker reads them with the game's own JSON readers; once the decoration and
// shop modules have their records these can be replaced by them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/key_value.h"

namespace lumidell::content_check {

struct FurnitureItem {
  std::optional<std::string> ID;
  KeyValue UnlockCost;
  std::optional<std::string> UnlockCondition;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("UnlockCost", UnlockCost);
    v("UnlockCondition", UnlockCondition);
  }
};

struct DecoRoomData {
  std::optional<std::string> RoomID;
  std::optional<std::string> RoomIcon;
  std::optional<std::vector<FurnitureItem>> Furniture;
  std::optional<std::vector<KeyValue>> Gift1;
  int NumberGift1 = 0;
  std::optional<std::vector<KeyValue>> Gift2;
  std::optional<std::string> LinkDownloadAsset;

  template <class V>
  void Fields(V& v) {
    v("RoomID", RoomID);
    v("RoomIcon", RoomIcon);
    v("Furniture", Furniture);
    v("Gift1", Gift1);
    v("NumberGift1", NumberGift1);
    v("Gift2", Gift2);
    v("LinkDownloadAsset", LinkDownloadAsset);
  }
};

struct HouseData {
  std::optional<std::string> HouseID;
  int ID = 0;
  std::optional<std::vector<DecoRoomData>> Rooms;

  template <class V>
  void Fields(V& v) {
    v("HouseID", HouseID);
    v("ID", ID);
    v("Rooms", Rooms);
  }
};

struct Pack {
  std::optional<std::string> PackID;
  float Price = 0;
  std::optional<std::string> PackName;
  std::vector<KeyValue> Items;

  template <class V>
  void Fields(V& v) {
    v("PackID", PackID);
    v("Price", Price);
    v("PackName", PackName);
    v("Items", Items);
  }
};

struct Packs {
  std::optional<std::vector<Pack>> packs;

  template <class V>
  void Fields(V& v) {
    v("packs", packs);
  }
};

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
