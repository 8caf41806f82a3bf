/*
 * Serves pictures, layouts and texts by name from a bundle file held in memory. A picture is
 * decoded on its first request and kept in sprites_, so later requests share one texture; layouts
 * are parsed again on each call, and texts are views into the file's bytes. CheckLimits works from
 * the declared sizes alone and LoadSprite holds each decoded picture to them. DestroyAssets frees
 * the textures and empties the cache.
 */
#include "decoration/bundles/loaded_bundle.h"

#include "platform/base/log.h"
#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"

namespace lumidell {

LoadedBundle::~LoadedBundle() = default;

platform::Status LoadedBundle::CheckLimits(const platform::BundleFile& file) {
  std::uint64_t pixels = 0;
  for (const platform::BundleEntry& entry : file.entries()) {
    if (entry.kind != platform::BundleEntryKind::Sprite) continue;
    // Both sides are widened before the product. Four pictures of 4096 × 4096 make 67108864
    // pixels, exactly the limit, and pass; one more pixel is refused.
    pixels += static_cast<std::uint64_t>(entry.width) * static_cast<std::uint64_t>(entry.height);
    if (pixels > kMaxDecodedPixels) {
      return platform::Error{"the pictures of bundle " + file.name() + " would take more than " +
                             std::to_string(kMaxDecodedPixels) + " pixels"};
    }
  }
  return platform::Status::Ok();
}

std::optional<IconSprite> LoadedBundle::LoadSprite(std::string_view name) const {
  if (auto found = sprites_.find(name); found != sprites_.end()) return found->second;
  const platform::BundleEntry* entry = file_.Find(name, platform::BundleEntryKind::Sprite);
  if (!entry) return std::nullopt;
  IconSprite icon{.name = entry->name};
  // This sprite has the declared size and no texture. It stays in use without a renderer, or when
  // decoding fails or gives too large a picture.
  platform::Sprite sprite{.region = {0, 0, double(entry->width), double(entry->height)}, .name = entry->name};
  if (renderer_) {
    auto made = platform::LoadSprite(*renderer_, file_.Bytes(*entry), entry->name);
    if (!made) {
      platform::Log::Warning("Bundle " + file_.name() + ": picture " + entry->name + ": " + made.message());
    } else if (made->region.width > double(entry->width) || made->region.height > double(entry->height)) {
      // The sizes the entries declare are what the bundle's limit counted.
      platform::Log::Warning("Bundle " + file_.name() + ": picture " + entry->name + " is larger than it says");
      renderer_->DestroyTexture(made->texture);
    } else {
      sprite = std::move(made).value();
    }
  }
  icon.sprite = std::move(sprite);
  // Failures are cached too, so a bad picture is decoded and logged once, not on every request.
  sprites_.emplace(entry->name, icon);
  return icon;
}

platform::Result<RoomLayout> LoadedBundle::FindLayout(std::string_view name) const {
  const platform::BundleEntry* entry = file_.Find(name, platform::BundleEntryKind::Layout);
  if (!entry) return platform::Error{"bundle " + file_.name() + " has no room layout " + std::string(name)};
  return RoomLayout::Parse(file_.Bytes(*entry));
}

std::optional<std::string_view> LoadedBundle::FindText(std::string_view name) const {
  const platform::BundleEntry* entry = file_.Find(name, platform::BundleEntryKind::Text);
  if (!entry) return std::nullopt;
  return file_.Bytes(*entry);
}

void LoadedBundle::DestroyAssets() {
  if (renderer_) {
    for (auto& [name, icon] : sprites_) {
      if (icon.sprite && icon.sprite->texture) renderer_->DestroyTexture(icon.sprite->texture);
    }
  }
  // The cached sprites name destroyed textures, so they must go; the next LoadSprite decodes
  // again.
  sprites_.clear();
}

}  // namespace lumidell
