// The information pop-up and the toast over a home scene, drawn by the software renderer.
// Set LUMIDELL_SHOT_DIR to keep the pictures.

#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/panels/in_game_notification.h"
#include "shell/panels/notice_builders.h"
#include "shell/panels/panel_infomation_controller.h"
#include "shell/uikit/theme.h"
#include "tests/testkit/pictures.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::shell {
namespace {

using platform::Color;
using platform::GameObject;

// A room to stand in for the home scene behind the panels.
void BuildRoom(GameObject& canvas) {
  // Positions are offsets of a block's centre from the canvas centre, with y growing upwards. The
  // wall (y 200, height 1520) spans -560 to 960 and the floor (y -760, height 400) spans -960 to
  // -560, so the two meet and fill a 1080 by 1920 canvas. Later blocks lie over earlier ones, as
  // the sky must over its window frame.
  auto block = [&](const char* name, platform::Vec2 at, platform::Vec2 size, Color color, double radius = 0.0) {
    GameObject& go = theme::Place(canvas, name, at, size);
    theme::Fill(go, color, radius);
    return &go;
  };
  block("Wall", {0, 200}, {1080, 1520}, Color::FromRgb(0xF3D9B8));
  block("Stripe", {0, 520}, {1080, 40}, Color::FromRgb(0xE7C39A));
  block("Floor", {0, -760}, {1080, 400}, Color::FromRgb(0xB9835A));
  block("Rug", {0, -700}, {760, 180}, Color::FromRgb(0xE98C7A), 90);
  block("WindowFrame", {-220, 260}, {420, 480}, Color::FromRgb(0xFFFFFF), 28);
  block("WindowSky", {-220, 260}, {380, 440}, Color::FromRgb(0xA9D8F0), 20);
  block("Sofa", {160, -430}, {620, 260}, Color::FromRgb(0x7FB07A), 60);
  block("SofaSeat", {160, -500}, {560, 120}, Color::FromRgb(0x9CC797), 40);
  GameObject& plant = theme::Place(canvas, "Plant", {400, 40}, {180, 180});
  plant.AddComponent<platform::Image>().SetEmoji("🪴");
  GameObject& lamp = theme::Place(canvas, "Lamp", {-360, -320}, {160, 160});
  lamp.AddComponent<platform::Image>().SetEmoji("🛋️");
  GameObject& title = theme::Place(canvas, "Title", {0, 860}, {1000, 100});
  theme::AddText(title, "Cozy Cottage · Living Room", theme::TextStyle::Heading);
}

// Each test gets a new world with the room on one canvas and both notices, still hidden, on a
// second. A test shows something, runs the loop past its animation, then calls Shoot and probes
// the returned pixels.
class NoticeScreenshotTest : public ::testing::Test {
 protected:
  NoticeScreenshotTest() {
    // The target is two thirds of the 1080 by 1920 canvas, so canvas points have to go through the
    // viewport before they can index pixels.
    auto made = platform::CreateOffscreenRenderer({720, 1280});
    EXPECT_TRUE(made.ok()) << made.message();
    renderer = std::move(made.value());
    world.services().Set<platform::IRenderer>(renderer.get());
    GameObject& scene = platform::CreateCanvasRoot(world, "HomeCanvas");
    BuildRoom(scene);
    // The 5 ranks this canvas above the room's, so the notices are drawn over it. The framed panel
    // test uses 10 to come above both.
    GameObject& hud = platform::CreateCanvasRoot(world, "HudCanvas", 5);
    toast = &BuildInGameNotification(hud);
    info = &BuildPanelInformation(hud);
    // One frame lets the newly built objects start before a test shows any of them.
    loop.RunFrame();
  }
  // Members are destroyed in reverse order, so the renderer goes before the world. The world holds
  // only a raw pointer to it, which has to be taken out first.
  ~NoticeScreenshotTest() override { world.services().Remove<platform::IRenderer>(); }

  // Renders the world as it stands now, without advancing time, so the caller must already have
  // run the loop to the moment it wants to see.
  platform::PixelImage Shoot(const std::string& file) {
    platform::CanvasRenderer(world, *renderer).Render();
    auto shot = renderer->Capture();
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // names of the pictures.
    EXPECT_EQ(testkit::MissingPictures(world), std::vector<std::string>{}) << "pictures that did not come";
    EXPECT_TRUE(shot.ok()) << shot.message();
    const char* keep = std::getenv("LUMIDELL_SHOT_DIR");
    // An unset and an empty variable both fall back to the temporary folder, so saving as PNG is
    // exercised on every run.
    const std::filesystem::path folder = keep && *keep ? std::filesystem::path(keep) : dir.path();
    EXPECT_TRUE(platform::SavePng(shot.value(), folder / file).ok());
    return shot.value();
  }
  // Takes a point measured from the canvas corner, unlike the centre offsets used for placing. The
  // centre is {540, 960}, which is why the tests write points as 540 or 960 plus or minus an
  // offset.
  Color At(const platform::PixelImage& shot, platform::Vec2 canvasPoint) const {
    const platform::Vec2 p = renderer->viewport().CanvasToScreen(canvasPoint);
    const std::uint8_t* px = shot.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f};
  }
  // The tolerance of 0.05 allows each channel to be off by up to 12 steps of 255, which absorbs
  // rounding. Alpha is not compared.
  static bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
  }
  // Samples every fifth pixel (four bytes each) and packs red, green and blue into one number, so
  // the size of the set is the number of distinct colours met. Alpha is left out.
  static std::size_t Colours(const platform::PixelImage& shot) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4 * 5)
      seen.insert(std::uint32_t{shot.rgba[i]} << 16 | std::uint32_t{shot.rgba[i + 1]} << 8 | shot.rgba[i + 2]);
    return seen.size();
  }

  testkit::TempDir dir;
  platform::ManualClock clock;
  // The world keeps using the clock, and the tweens and the loop use the world, so this order of
  // declaration matters for both construction and destruction.
  platform::World world{clock};
  platform::TweenManager tweens{world};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  std::unique_ptr<platform::IRenderer> renderer;
  InGameNotification* toast = nullptr;
  PanelInfomationController* info = nullptr;
};

TEST_F(NoticeScreenshotTest, TheInformationPopupOverTheRoom) {
  info->OnShow("Reach level 5 to join the Spring Garden event. Keep merging!");
  loop.RunFor(0.6);  // past "Appear"
  const platform::PixelImage shot = Shoot("information_popup.png");
  // A blank picture would give one colour and the room's flat fills only a few. Passing 60 needs
  // smoothed edges, text and emoji to have been drawn.
  EXPECT_GT(Colours(shot), 60u) << "not a blank picture";
  EXPECT_TRUE(Near(At(shot, {540 - 300, 960 - 150}), theme::colors::kPaperDeep)) << "the message well";
  EXPECT_TRUE(Near(At(shot, {540, 960 + 280 - 12}), theme::colors::kRibbon)) << "the title ribbon";
  // This point is offset (-480, 740) from the centre: bare wall, left of the title and above the
  // window and the stripe. Unshaded, its red is 0xF3, about 0.95, so a value below 0.6 means the
  // shade took away more than a third.
  const Color dimmedWall = At(shot, {60, 1700});
  EXPECT_LT(dimmedWall.r, 0.6f) << "the shade dims the room";
}

TEST_F(NoticeScreenshotTest, TheToastOverTheRoom) {
  toast->OnShow("Your storage is full.");
  loop.RunFor(0.5);  // past "NotiOn"
  const platform::PixelImage shot = Shoot("toast.png");
  EXPECT_GT(Colours(shot), 60u);
  EXPECT_TRUE(Near(At(shot, {540 - 380, 960 + 520}), theme::colors::kToast)) << "the pill";
  // The same bare wall point as in the pop-up test, here expected to keep its exact fill because a
  // toast has no shade.
  EXPECT_TRUE(Near(At(shot, {60, 1700}), Color::FromRgb(0xF3D9B8))) << "the room is not dimmed";
}

// Checks the shared panel kit itself rather than a particular panel: one frame with a button of
// each style, whose face must have the theme's colour for that style.
TEST_F(NoticeScreenshotTest, AFramedPanelWithTheButtonStyles) {
  GameObject& canvas = platform::CreateCanvasRoot(world, "PanelCanvas", 10);
  theme::PanelFrame frame = theme::BuildPanelFrame(canvas, "Sample", {.title = "Settings", .cardSize = {900, 900}});
  theme::AddText(theme::Place(*frame.content, "Caption", {0, 250}, {760, 60}), "Music and sounds",
                 theme::TextStyle::Caption);
  theme::MakeButton(*frame.content, "Play", {0, 120}, {560, theme::metrics::kButtonHeight}, "Play");
  theme::MakeButton(*frame.content, "Shop", {0, -40}, {560, theme::metrics::kButtonHeight}, "Shop",
                    theme::ButtonStyle::Secondary);
  theme::MakeButton(*frame.content, "LogOut", {0, -200}, {560, theme::metrics::kButtonHeight}, "Log out",
                    theme::ButtonStyle::Danger);
  theme::AddPanelAnimator(*frame.root);
  loop.RunFor(0.6);
  const platform::PixelImage shot = Shoot("panel_kit.png");
  // Left of the label, a little below the middle: the face itself.
  const auto face = [&](const char* name) {
    // The point is 20% in from the left and 40% up from the bottom. On a button 560 wide that is
    // 112 units in, clear of the centred label, whose glyphs would otherwise give the wrong
    // colour.
    const platform::Rect r = frame.content->Find(name)->WorldRect();
    return At(shot, {r.x + r.width * 0.2, r.y + r.height * 0.4});
  };
  EXPECT_TRUE(Near(face("Play"), theme::colors::kPrimary));
  EXPECT_TRUE(Near(face("Shop"), theme::colors::kSecondary));
  EXPECT_TRUE(Near(face("LogOut"), theme::colors::kDanger));
}

}  // namespace
}  // namespace lumidell::shell
