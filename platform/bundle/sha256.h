#pragma once
// SHA-256 over pieces of bytes, for the trust check of a downloaded bundle (the CRC-32 of the
// format only finds damage: anyone can make a file with a given CRC).

#include <memory>
#include <string>
#include <string_view>

namespace lumidell::platform {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(std::string_view bytes);
  // 64 lower-case hexadecimal digits; the object is spent afterwards.
  std::string HexDigest();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::string Sha256Hex(std::string_view bytes);

// 64 lower-case hexadecimal digits.
bool IsSha256Hex(std::string_view text);

}  // namespace lumidell::platform
