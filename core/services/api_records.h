#pragma once
// The records of the log server: what the game sends, in the key order the server expects, and
// the replies it reads. Written and read by the field-mapping JSON writer and reader.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/key_value.h"

namespace lumidell {

// The two identity keys of the tracking records.
inline constexpr const char* kSocialIdKey = "socialId";
inline constexpr const char* kCloudUserIdKey = "cloudUserId";

// The part every tracking record shares, after the record's own fields.
struct TrackingCommon {
  std::string appId;
  std::string deviceId;
  std::string version;
  std::string os;
  std::string deviceName;
  std::string socialId = "null";
  std::string cloudUserId = "null";

  template <class V>
  void Fields(V& v) {
    v("appId", appId);
    v("deviceId", deviceId);
    v("version", version);
    v("os", os);
    v("deviceName", deviceName);
    v(kSocialIdKey, socialId);
    v(kCloudUserIdKey, cloudUserId);
  }
};

// A task's step ("tastart", ...), the one record that names itself first.
struct APITaskEvent {
  std::string name;
  std::string value;
  TrackingCommon common;
  int iapType = 0;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("value", value);
    common.Fields(v);
    v("iapType", iapType);
  }
};

// A finished room, "complete".
struct APIDecorEvent {
  std::string value = "complete";
  std::string name;
  TrackingCommon common;
  int iapType = 0;

  template <class V>
  void Fields(V& v) {
    v("value", value);
    v("name", name);
    common.Fields(v);
    v("iapType", iapType);
  }
};

struct APIDownloadEvent {
  std::string value;
  std::string name;
  TrackingCommon common;
  int iapType = 0;

  template <class V>
  void Fields(V& v) {
    v("value", value);
    v("name", name);
    common.Fields(v);
    v("iapType", iapType);
  }
};

struct APILogEvent {
  std::string log;
  std::string name;
  TrackingCommon common;
  int iapType = 0;

  template <class V>
  void Fields(V& v) {
    v("log", log);
    v("name", name);
    common.Fields(v);
    v("iapType", iapType);
  }
};

struct APIScreenEvent {
  std::string screenName;
  TrackingCommon common;

  template <class V>
  void Fields(V& v) {
    v("screenName", screenName);
    common.Fields(v);
  }
};

struct APIAdsEvent {
  int nw = 0;
  int state = 0;
  std::string name;
  TrackingCommon common;

  template <class V>
  void Fields(V& v) {
    v("nw", nw);
    v("state", state);
    v("name", name);
    common.Fields(v);
  }
};

struct GiftCodeChecking {
  std::string appId;
  std::string deviceId;
  std::string os;
  std::string code;

  template <class V>
  void Fields(V& v) {
    v("appId", appId);
    v("deviceId", deviceId);
    v("os", os);
    v("code", code);
  }
};

struct GiftCodeData {
  int giftType = 0;
  std::vector<KeyValue> gift;
  std::string message;

  template <class V>
  void Fields(V& v) {
    v("giftType", giftType);
    v("gift", gift);
    v("message", message);
  }
};

// `code` is absent when the reply did not carry one; such a reply is no answer.
struct GiftCodeRespone {
  std::optional<int> code;
  GiftCodeData result;

  template <class V>
  void Fields(V& v) {
    v("code", code);
    v("result", result);
  }
};

struct TimeServerData {
  std::int64_t time = 0;
  template <class V>
  void Fields(V& v) {
    v("time", time);
  }
};

struct TimeServerResponse {
  std::optional<int> code;
  TimeServerData result;
  template <class V>
  void Fields(V& v) {
    v("code", code);
    v("result", result);
  }
};

}  // namespace lumidell
