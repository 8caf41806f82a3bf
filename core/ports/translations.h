#pragma once
// The translated text of a key in the current language.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/part_registry.h"
#include "platform/engine/world.h"

namespace lumidell {

class ITranslations {
 public:
  virtual ~ITranslations() = default;
  virtual std::string Translate(std::string_view key) const = 0;
  // Changes whenever the language changes, so a text that shows a translation knows to ask again.
  virtual std::uint64_t revision() const { return 0; }
};

// The game's text of `key` from the translations plugged into the world, or the key itself.
inline std::string GameText(const platform::World& world, std::string_view key) {
  const ITranslations* texts = world.parts().Get<ITranslations>();
  return texts ? texts->Translate(key) : std::string(key);
}

// A key that stands for itself (tests that do not read the tables).
class KeyTranslations final : public ITranslations {
 public:
  std::string Translate(std::string_view key) const override { return std::string(key); }
};

}  // namespace lumidell
