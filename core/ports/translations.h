#pragma once
// The translated text of a key in the current language.

#include <string>
#include <string_view>

namespace lumidell {

class ITranslations {
 public:
  virtual ~ITranslations() = default;
  virtual std::string Translate(std::string_view key) const = 0;
};

// Until the game has its translation tables: a key stands for itself.
class KeyTranslations final : public ITranslations {
 public:
  std::string Translate(std::string_view key) const override { return std::string(key); }
};

}  // namespace lumidell
