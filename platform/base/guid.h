#pragma once
// Identities of records (an item's InstanceID, the device id): 32 lower-case hexadecimal
// digits, no dashes.

#include <cstdint>
#include <string>
#include <string_view>

namespace lumidell::platform {

class IRandom;

class IGuidSource {
 public:
  virtual ~IGuidSource() = default;
  virtual std::string NewGuid() = 0;
};

// Random version-4 GUIDs drawn from the given source, which must outlive this one.
class RandomGuidSource final : public IGuidSource {
 public:
  explicit RandomGuidSource(IRandom& random) : random_(random) {}
  std::string NewGuid() override;

 private:
  IRandom& random_;
};

// "00000000000000000000000000000001", "...0002", ... : readable ids for tests.
class SequentialGuidSource final : public IGuidSource {
 public:
  std::string NewGuid() override;

 private:
  std::uint64_t next_ = 1;
};

// True for exactly 32 lower-case hexadecimal digits.
bool IsGuid(std::string_view text);

}  // namespace lumidell::platform
