#pragma once
// What the game finds in the bundles the bundle manager has loaded: pictures and templates by
// name. Served by the bundle manager; absent until it exists.

#include <optional>
#include <string_view>

#include "core/app/icon_sprite.h"
#include "core/tools/template.h"

namespace lumidell {

class IAssetBundle {
 public:
  virtual ~IAssetBundle() = default;
  // nullopt when the bundle holds no picture of that name.
  virtual std::optional<IconSprite> LoadSprite(std::string_view name) const = 0;
  // Null when the bundle holds no template of that name.
  virtual TemplateRef LoadTemplate(std::string_view name) const = 0;
};

class ILoadedBundles {
 public:
  virtual ~ILoadedBundles() = default;
  // Null when no bundle of that name is loaded.
  virtual const IAssetBundle* GetLoadedBundle(std::string_view bundleName) const = 0;
};

}  // namespace lumidell
