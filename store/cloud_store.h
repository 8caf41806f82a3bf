#pragma once
// Accounts and the cloud copy of the save. An account is a name and a password, made on the first
// sign-in of that name; a sign-in answers a bearer token that opens exactly one node, the user's
// own, until it expires. The node holds the JSON of the save copy {"ClientID", "DateTime",
// "GameData"}, kept byte for byte as written.
//
// Errors carry a kind: Invalid (the input has the wrong form), Unauthorized (wrong password, or a
// token that is unknown or expired), Forbidden (a live token of another user), Failed (storage).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace lumidell::store {

using platform::Result;
using platform::Status;

// Names are 1 to 64 bytes of UTF-8 without control or invisible characters, compared as
// store/names.h says; passwords 1 to 1024 bytes, and at least 8 characters for a new account or
// a changed password.
inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxPasswordBytes = 1024;
inline constexpr std::size_t kMinNewPasswordChars = 8;
// Live tokens per account: a sign-in past this ends the oldest.
inline constexpr std::size_t kMaxLiveTokens = 10;
// A save copy is a few tens of kilobytes; this leaves room for long play without letting one
// user fill the disk.
inline constexpr std::size_t kMaxNodeBytes = 4u << 20;

// A token is this many lower-case hexadecimal digits.
inline constexpr std::size_t kTokenHexDigits = 64;

struct Session {
  std::string userId;            // 32 lower-case hexadecimal digits: the key of the user's node
  std::string token;             // 64 lower-case hexadecimal digits; the store keeps only a digest
  std::int64_t expiresAtMs = 0;  // UTC milliseconds since 1970
  bool created = false;          // this sign-in made the account
};

class ICloudStore {
 public:
  virtual ~ICloudStore() = default;

  // Makes the account when the name is new and `mayCreate` (else Forbidden); a known name needs
  // its password.
  virtual Result<Session> SignIn(std::string_view name, std::string_view password, bool mayCreate = true) = 0;
  // Ends the token; an unknown one is Unauthorized.
  virtual Status SignOut(std::string_view token) = 0;
  // Checks the password of the token's account, sets the new one and ends every token of the
  // account; answers a fresh token.
  virtual Result<Session> ChangePassword(std::string_view token, std::string_view password,
                                         std::string_view newPassword) = 0;
  // The user a live token belongs to.
  virtual Result<std::string> UserOfToken(std::string_view token) = 0;
  // The node's JSON text, or nullopt while the user has written none.
  virtual Result<std::optional<std::string>> ReadNode(std::string_view token, std::string_view userId) = 0;
  // Replaces the whole node. The text must be one JSON object with exactly "ClientID" (the
  // node's own user id), "DateTime" (a number) and "GameData" (an object).
  virtual Status WriteNode(std::string_view token, std::string_view userId, std::string_view json) = 0;
};

bool IsUserId(std::string_view text);

}  // namespace lumidell::store
