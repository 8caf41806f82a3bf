#pragma once
// The game's translated texts by key, read once from the shipped English label table
// ("Languages/en"). A key the table lacks stands for itself, so a missing text shows its key
// rather than nothing.

#include <string>
#include <string_view>

#include "core/app/language.h"
#include "core/ports/translations.h"

namespace lumidell::platform {
class IAssetSource;
}

namespace lumidell {

class TableTranslations final : public ITranslations {
 public:
  explicit TableTranslations(const platform::IAssetSource& assets);
  std::string Translate(std::string_view key) const override;

 private:
  LanguageTable table_;
};

}  // namespace lumidell
