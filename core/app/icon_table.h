#pragma once
// The icon table "icons" of the packaged assets: id -> one emoji and a background tint. It
// stands in for the item-picture bundle "iconitem" until bundles are built, answering the
// bundle's names ("icon_" followed by the id). It holds no templates.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/asset_bundles.h"
#include "platform/base/result.h"

namespace lumidell {

namespace platform {
class IAssetSource;
}

class IconTable final : public IAssetBundle {
 public:
  static constexpr const char* kAssetName = "icons";
  static constexpr const char* kSpritePrefix = "icon_";

  // The table of `text`: an object of {"emoji": "...", "tint": "#RRGGBB"} entries. Entries that
  // are not so are skipped (logged); text that is no JSON object is an error (logged).
  static platform::Result<IconTable> Parse(std::string_view text);
  static platform::Result<IconTable> Load(const platform::IAssetSource& assets);

  // The entry of that id (without the prefix).
  std::optional<IconSprite> Find(std::string_view id) const;
  int size() const { return static_cast<int>(icons_.size()); }

  std::optional<IconSprite> LoadSprite(std::string_view name) const override;
  TemplateRef LoadTemplate(std::string_view) const override { return nullptr; }

 private:
  std::map<std::string, IconSprite, std::less<>> icons_;
};

}  // namespace lumidell
