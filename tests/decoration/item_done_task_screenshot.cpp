// Reward icons in the middle of their flights over a plain scene: a coin burst on its way to
// the coin counter while item rewards still pop and drift, drawn by the software renderer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/app/common.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/text.h"
#include "tests/decoration/fly_rig.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec3;

platform::Image& Panel(GameObject& parent, const std::string& name, platform::Vec2 size, Vec3 at, Color colour) {
  GameObject& go = parent.CreateChild(name);
  go.SetSizeDelta(size);
  go.SetPosition(at);
  auto& image = go.AddComponent<platform::Image>();
  image.SetColor(colour);
  // Half the height rounds the ends fully: a bar 96 high gets a radius of 48. The returned image
  // lets a caller undo this, as the floor does.
  image.SetCornerRadius(size.y * 0.5);
  return image;
}

TEST(IconFlightScreenshot, ACoinBurstMidFlightToItsCounter) {
  auto assets = platform::OpenAssetStore(std::nullopt);
  ASSERT_TRUE(assets.ok()) << assets.message();
  // The rig keeps only a pointer to the store, so the store is declared first and outlives it.
  testing::FlyRig rig(11, &assets.value());
  auto made = platform::CreateOffscreenRenderer({540, 960});
  ASSERT_TRUE(made.ok()) << made.message();
  std::unique_ptr<platform::IRenderer> renderer = std::move(made.value());
  rig.world.services().Set<platform::IRenderer>(renderer.get());

  GameObject& canvas = *rig.canvas;
  canvas.AddComponent<platform::Image>().SetColor(Color::FromRgb(0xF3E6D3));
  Panel(canvas, "Floor", {1080.0, 700.0}, {540.0, 350.0}, Color::FromRgb(0xD9BE9A)).SetCornerRadius(0.0);
  // The coin counter the burst flies to, and the play button the items come from.
  Panel(canvas, "CoinBar", {300.0, 96.0}, {880.0, 1780.0}, Color::FromRgb(0x5B3A29));
  // The rig made the target before these panels existed. As the last sibling it comes after the
  // coin bar, which would otherwise cover it.
  rig.target->SetAsLastSibling();
  rig.target->SetSizeDelta({96.0, 96.0});
  rig.target->SetPosition({770.0, 1780.0, 0.0});
  rig.catalogue->IconCoin.ShowIn(rig.target->AddComponent<platform::Image>());
  GameObject& amount = canvas.CreateChild("txtGold");
  amount.SetSizeDelta({180.0, 80.0});
  amount.SetPosition({920.0, 1780.0, 0.0});
  auto& text = amount.AddComponent<platform::Text>();
  text.SetFontSize(54.0);
  text.SetColor(Color::White());
  text.SetText(Common::GetFriendlyShortNumber(1500.0));
  Panel(canvas, "goBtnPlay", {360.0, 140.0}, {540.0, 220.0}, Color::FromRgb(0x4CAF50));

  int landed = 0;
  for (int i = 0; i < 7; ++i) {
    // The two ranges bound the random scatter in x and y around the spawn point, so the seven
    // coins rest apart. The rig's fixed seed keeps their places the same from run to run.
    rig.Spawn({540.0, 760.0, 0.0}).SetUpData("Coin", rig.target, [&] { ++landed; }, {-0.7f, 0.7f}, {-0.7f, 0.7f});
  }
  // The coins get a head start of 0.8 s, enough to finish popping and drifting and hand over to
  // their flyers. The items spawned next get only 0.35 s, so one picture shows both stages.
  rig.loop.RunFor(0.8);
  for (const char* id : {"3_1_4", "5_1_6", "6_1_3"}) {
    rig.Spawn({540.0, 300.0, 0.0})
        .SetUpData(
            id, rig.target, [&] { ++landed; }, true);
  }
  rig.loop.RunFor(0.35);

  int inTheAir = 0;
  for (DropItemFly* fly : rig.world.FindObjectsOfType<DropItemFly>()) {
    const Vec3 at = fly->gameObject().position();
    // The band keeps a margin from the burst at y 760 and from the counter at y 1780, so a coin
    // counts only when well on its way.
    if (fly->isFlying() && at.y > 900.0 && at.y < 1700.0) ++inTheAir;
  }
  EXPECT_GE(inTheAir, 1) << "a coin on its way";
  // The seven coin icons are back in the pool and inactive by now, which leaves just the three
  // items.
  EXPECT_EQ(rig.world.FindObjectsOfType<ItemDoneTaskController>().size(), 3u) << "the items still drift";
  EXPECT_EQ(landed, 0);

  platform::CanvasRenderer(rig.world, *renderer).Render();
  auto shot = renderer->Capture();
  ASSERT_TRUE(shot.ok()) << shot.message();
  testkit::TempDir folder;
  ASSERT_TRUE(platform::SavePng(shot.value(), folder / "icon_flight.png").ok());
  // The picture above goes to a temporary folder; this variable names a folder for a copy to look
  // at. The result is dropped, so a failed copy does not fail the test.
  if (const char* keep = std::getenv("LUMIDELL_SHOT_DIR")) {
    (void)platform::SavePng(shot.value(), std::string(keep) + "/icon_flight.png");
  }
  // The renderer is declared after the rig and so is destroyed before it; its pointer has to leave
  // the services while it is still valid.
  rig.world.services().Remove<platform::IRenderer>();
}

}  // namespace
}  // namespace lumidell
