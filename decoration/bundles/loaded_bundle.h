#pragma once
// A bundle read into memory: its pictures by name (made into textures the first time they are
// asked for), its room layouts and its texts.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/asset_bundles.h"
#include "decoration/bundles/room_layout.h"
#include "platform/bundle/bundle_file.h"

namespace lumidell {

namespace platform {
class IRenderer;
}

class LoadedBundle final : public IAssetBundle {
 public:
  // The pictures of one bundle, decoded, hold at most this many pixels (4 bytes each): far above
  // any room the game ships (a few million), far below what exhausts a phone.
  static constexpr std::uint64_t kMaxDecodedPixels = 64ull * 1024 * 1024;

  // Refuses a bundle whose pictures would decode to more than kMaxDecodedPixels.
  static platform::Status CheckLimits(const platform::BundleFile& file);

  // `renderer` may be null (headless runs and tests): pictures then have their size and no texture.
  LoadedBundle(platform::BundleFile file, platform::IRenderer* renderer)
      : file_(std::move(file)), renderer_(renderer) {}
  ~LoadedBundle() override;
  LoadedBundle(const LoadedBundle&) = delete;
  LoadedBundle& operator=(const LoadedBundle&) = delete;

  const std::string& name() const { return file_.name(); }
  std::size_t sizeBytes() const { return file_.sizeBytes(); }
  const platform::BundleFile& file() const { return file_; }

  std::optional<IconSprite> LoadSprite(std::string_view name) const override;
  // Rooms are built by the room view from their layout (FindLayout), not copied from a template.
  TemplateRef LoadTemplate(std::string_view) const override { return nullptr; }

  // The room template h + "_" + r; an error when the bundle has none or it is malformed.
  platform::Result<RoomLayout> FindLayout(std::string_view name) const;
  std::optional<std::string_view> FindText(std::string_view name) const;

  // Releases the textures made from this bundle: sprites handed out before then draw nothing.
  void DestroyAssets();

 private:
  platform::BundleFile file_;
  platform::IRenderer* renderer_;
  mutable std::map<std::string, IconSprite, std::less<>> sprites_;
};

}  // namespace lumidell
