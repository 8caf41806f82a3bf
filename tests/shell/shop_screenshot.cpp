// The event shop drawn by the software renderer over the home rig: its ribbon, its item cards
// with their prices and the event packs. Set LUMIDELL_SHOT_DIR to keep the picture.
#include <memory>
#include <optional>

#include "platform/base/asset_store.h"
#include "platform/render/sdl_renderer.h"
#include "tests/shell/shop_rig.h"
#include "tests/testkit/screenshot_rig.h"

namespace lumidell {
namespace {

struct ShopDrawingFirst {
  ShopDrawingFirst() {
    auto store = platform::OpenAssetStore(std::nullopt);
    EXPECT_TRUE(store.ok()) << store.message();
    if (store.ok()) assets = std::make_unique<platform::AssetStore>(std::move(store.value()));
    auto made = platform::CreateOffscreenRenderer({720, 1280});
    EXPECT_TRUE(made.ok()) << made.message();
    if (made.ok()) renderer = std::move(made.value());
  }
  std::unique_ptr<platform::AssetStore> assets;
  std::unique_ptr<platform::IRenderer> renderer;
};

class EventShopScreenshot : public ShopDrawingFirst, public hometest::ShopWindowTest {
 protected:
  EventShopScreenshot() : ShopWindowTest(assets.get(), renderer.get()) {}
};

TEST_F(EventShopScreenshot, ItemCardsWithTheirPricesAndTheEventPacks) {
  dataController->PacksIAPData.packs->push_back(
      hometest::MakePack(shop_packs::kEventPacks[0], 1.99F, {KeyValue("Gem", "120"), KeyValue("40_1_1", "1")}));
  dataController->PacksIAPData.packs->push_back(
      hometest::MakePack(shop_packs::kEventPacks[1], 4.99F, {KeyValue("Gem", "320"), KeyValue("Coin", "2000")}));
  Game().CurrentGameEvent = std::make_shared<GameDataEvent>();
  shell::ShopEvent1Controller& eventShop = EventShop(shell::Event1ShopCards());
  eventShop.OnShow(1);
  Seconds(0.5);
  testkit::ScreenshotRig rig(world, *renderer);
  const platform::PixelImage shot = rig.Shoot("event_shop.png");
  // The coral ribbon at the top of the card.
  const platform::Vec2 ribbon = rig.ToPicture({540.0, 1790.0});
  EXPECT_EQ(testkit::ColourAt(shot, ribbon), (testkit::Rgb{0xF0, 0x82, 0x6E}));
  // Six item cards with green price buttons and two pack cards: a good share of green.
  EXPECT_GT(testkit::ShareOf(shot, {0x74, 0xC0, 0x5F}, 24), 0.04);
  // The first card's price is drawn on its button.
  const platform::Rect price = rig.PictureRectOf(eventShop.Event1ShopTabItem[0]->txtCost->gameObject());
  EXPECT_GT(testkit::DistinctColours(shot, price, 1), 3u);
  EXPECT_EQ(eventShop.Event1ShopTabItem[0]->txtCost->text(), "10");
}

}  // namespace
}  // namespace lumidell
