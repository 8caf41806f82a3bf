// The first room as the packer ships it, drawn by the software renderer: empty, half furnished
// (with a locked slot's price card, and in change-furniture mode), finished, and with a slot's
// style picker open.

#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <string>

#include "core/app/language.h"
#include "platform/base/asset_store.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "tests/testkit/pictures.h"
#include "tests/decoration/room_rig.h"

namespace lumidell::roomtest {
namespace {

std::string SourceResources() {
  const char* env = std::getenv("LUMIDELL_RESOURCES");
  return env ? env : "resources";
}

class RoomScreenshot : public RoomRig {
 protected:
  RoomScreenshot() {
    auto made = platform::CreateOffscreenRenderer({540, 960});
    EXPECT_TRUE(made.ok()) << made.message();
    renderer = std::move(made.value());
    world.services().Set<platform::IRenderer>(renderer.get());
    auto opened = platform::OpenAssetStore(std::nullopt);
    EXPECT_TRUE(opened.ok()) << opened.message();
    assets = std::make_unique<platform::AssetStore>(std::move(opened.value()));
    world.services().Set<platform::IAssetSource>(assets.get());
    settings.packagedFolder = fs::path(SourceResources()) / "AndroidBundle";
    auto config = assets->LoadText("DecorateConfig");
    EXPECT_TRUE(config.ok());
    data.texts.texts["DecorateConfig"] = config.value_or("[]");
    SetOnline(false);
    bundles = &world.CreateGameObject("Bundlewick")
                   .AddComponent<Bundlewick>(settings, BundlewickServices{.preferences = preferences, .http = *http,
                                                                         .random = random, .renderer = renderer.get()});
    Language::Of(world).LoadLanguageFile(Languages::en);
  }
  ~RoomScreenshot() override {
    world.services().Remove<platform::IAssetSource>();
    world.services().Remove<platform::IRenderer>();
  }

  void Furnish(const std::vector<std::pair<std::string, int>>& styles) {
    for (const auto& [id, style] : styles) {
      Slot(id).UnlockStyle(style);
      Seconds(1.2);
    }
  }

  // Draws the scene; returns the number of distinct colours as a cheap measure of detail.
  void Shoot(const std::string& name) {
    platform::CanvasRenderer(world, *renderer).Render();
    auto shot = renderer->Capture();
    EXPECT_EQ(testkit::MissingPictures(world), std::vector<std::string>{}) << "pictures that did not come";
    ASSERT_TRUE(shot.ok()) << shot.message();
    ASSERT_TRUE(platform::SavePng(shot.value(), dir.path() / (name + ".png")).ok());
    if (const char* keep = std::getenv("LUMIDELL_SHOT_DIR")) {
      (void)platform::SavePng(shot.value(), std::string(keep) + "/" + name + ".png");
    }
    shots.push_back(shot.value().rgba);
  }

  std::unique_ptr<platform::IRenderer> renderer;
  std::unique_ptr<platform::AssetStore> assets;
  std::vector<std::vector<std::uint8_t>> shots;
};

TEST_F(RoomScreenshot, TheFirstRoomEmptyHalfFurnishedFinishedAndWithItsPickerOpen) {
  DecoController& deco = MakeView();
  ASSERT_TRUE(deco.dcr);
  ASSERT_EQ(deco.dcr->itemDecoControllers.size(), 6u);
  Shoot("room_empty");

  Furnish({{"CH0_ROOM0_1", 0}, {"CH0_ROOM0_2", 1}, {"CH0_ROOM0_4", 0}});
  Shoot("room_half");
  Slot("CH0_ROOM0_3").OnItemCLick();
  Seconds(0.6);
  Shoot("room_price_card");
  Slot("CH0_ROOM0_3").OnItemCLick();
  deco.ShowChangeFurniture(true);
  Seconds(0.6);
  Shoot("room_change_mode");
  deco.HideChangeFurniture();
  Seconds(1.0);

  Furnish({{"CH0_ROOM0_3", 2}, {"CH0_ROOM0_5", 0}, {"CH0_ROOM0_6", 1}, {"CH0_ROOM0_1", 1}, {"CH0_ROOM0_1", 2}});
  Shoot("room_finished");

  Slot("CH0_ROOM0_1").OnItemCLick();
  Seconds(0.6);
  Shoot("room_picker");

  ASSERT_EQ(shots.size(), 6u);
  for (std::size_t a = 0; a < shots.size(); ++a) {
    for (std::size_t b = a + 1; b < shots.size(); ++b) EXPECT_NE(shots[a], shots[b]) << a << " and " << b;
  }
}

}  // namespace
}  // namespace lumidell::roomtest
