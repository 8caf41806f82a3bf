/*
 * Takes pictures with the capture panel through an offscreen renderer and checks both the files it
 * leaves in a temporary folder and what it hides and brings back on screen. The fixture adds a 54
 * by 96 renderer to the room scene, MakePanel wires the panel to its objects by hand, and Capture
 * plays one shot through to the result view. MakeView has to come before MakePanel, because the
 * panel takes its ChangeFuniture object from the view's canvas.
 */
#include "shell/panels/capture_screen_shot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/anim/animator.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/image.h"
#include "tests/decoration/room_rig.h"

namespace lumidell::shell {
namespace {

using platform::GameObject;

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
// cannot be opened gives an empty string.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Counts by name prefix and does not look into subfolders. A folder that does not exist throws.
int Screenshots(const std::filesystem::path& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(CaptureScreenShot::kFilePrefix)) ++count;
  }
  return count;
}

class CaptureTest : public roomtest::RoomRig {
 protected:
  CaptureTest() {
    auto made = platform::CreateOffscreenRenderer({54, 96});
    EXPECT_TRUE(made.ok()) << made.message();
    renderer = std::move(made.value());
    world.services().Set<platform::IRenderer>(renderer.get());
  }
  // The world belongs to the base class and outlives the renderer, so its plain pointer is taken
  // out before the renderer is destroyed.
  ~CaptureTest() override { world.services().Remove<platform::IRenderer>(); }

  CaptureScreenShot& MakePanel() {
    GameObject& object = world.CreateGameObject("CaptureScreenShot");
    auto& panel = object.AddComponent<CaptureScreenShot>(
        CaptureScreenShotServices{dir.path() / "data", data.deviceClock, platform::EncodePng});
    GameObject& taker = world.CreateGameObject("ScreenShotTaker");
    panel.taker = taker.AddComponent<ScreenShotTaker>();
    taker.SetActive(false);
    GameObject& result = object.CreateChild("CanvasResult");
    result.AddComponent<platform::Animator>(std::vector<platform::AnimatorState>{{"Appear", 0.2}});
    panel.CanvasResult = result;
    panel.imgResult = result.CreateChild("imgResult").AddComponent<platform::Image>();
    result.SetActive(false);
    GameObject& flash = object.CreateChild("CaptureEffect");
    flash.SetActive(false);
    panel.CaptureEffect = flash;
    panel.ChangeFuniture = view->Canvas->Find("ChangeFuniture");
    return panel;
  }
  // Takes one picture and runs the scene long enough for the result to appear. The device clock
  // moves on by a second afterwards because file names are made from its ticks: without that step
  // two captures could ask for the same name.
  void Capture(CaptureScreenShot& panel) {
    panel.OnCaptureScreenShot();
    Seconds(0.6);
    Frames(2);
    data.deviceClock.Advance(1.0);
  }

  std::unique_ptr<platform::IRenderer> renderer;
};

TEST_F(CaptureTest, CapturesAreValidPicturesUnderNewNamesAndOnlyTheNewestTwentyStay) {
  MakeView();
  CaptureScreenShot& panel = MakePanel();
  Capture(panel);
  const std::string first = panel.filePath;
  Capture(panel);
  const std::string second = panel.filePath;
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    auto png = platform::DecodePng(Read(path));
    ASSERT_TRUE(png.ok()) << path << ": " << png.message();
    EXPECT_EQ(png->width, 54);
    EXPECT_EQ(png->height, 96);
  }
  // At 100 ns a tick, the year in the message begins at 639028224000000000, hence the leading
  // 6390.
  EXPECT_TRUE(std::filesystem::path(first).filename().string().starts_with("Brasko-Screenshot6390"))
      << "ticks of 2026 since the year 1: " << first;
  EXPECT_TRUE(panel.CanvasResult->activeSelf());
  EXPECT_FALSE(panel.CaptureEffect->activeSelf());
  EXPECT_TRUE(panel.imgResult->sprite().has_value());

  // Two captures are already made and this adds 28, so 30 in all. With twenty kept, the ten oldest
  // go, the first one among them.
  for (int i = 2; i < 30; ++i) Capture(panel);
  EXPECT_EQ(Screenshots(dir.path() / "data"), CaptureScreenShot::kKeptScreenshots);
  EXPECT_TRUE(std::filesystem::exists(panel.filePath)) << "the newest is kept";
  EXPECT_FALSE(std::filesystem::exists(first));
}

TEST_F(CaptureTest, ClosingBringsBackWhatTheCaptureHid) {
  DecoController& deco = MakeView();
  CaptureScreenShot& panel = MakePanel();
  ItemDecoController* slot = deco.dcr->GetItemDecoControllerByID("CH0_ROOM0_1");
  ASSERT_NE(slot, nullptr);
  // The slot's button is switched on by hand so that the capture has something to hide; otherwise
  // finding it active after closing would prove nothing.
  slot->ActiveaniChangeFurnitureBtn(true);
  Capture(panel);
  EXPECT_FALSE(panel.ChangeFuniture->activeSelf());
  EXPECT_FALSE(slot->aniChangeFurnitureBtn->gameObject().activeSelf());
  EXPECT_TRUE(BasePanel::IsShowing(world, PanelType::Sharing));
  panel.OnBtnCloseClick();
  EXPECT_TRUE(panel.ChangeFuniture->activeSelf());
  EXPECT_TRUE(slot->aniChangeFurnitureBtn->gameObject().activeSelf());
  EXPECT_FALSE(panel.CanvasResult->activeSelf());
  EXPECT_FALSE(panel.taker->gameObject().activeSelf());
  EXPECT_FALSE(BasePanel::IsShowing(world, PanelType::Sharing));
}

}  // namespace
}  // namespace lumidell::shell
