// The tutorial overlays drawn by the software renderer over a stand-in home screen and board,
// with the pictures of the packed shared bundle. Set LUMIDELL_SHOT_DIR to keep the pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/board_look.h"
#include "core/ports/asset_bundles.h"
#include "core/ui/text_animations.h"
#include "core/ui/theme.h"
#include "decoration/bundles/loaded_bundle.h"
#include "events/tutorial/conversation_story_controller.h"
#include "events/tutorial/simple_tutorial.h"
#include "events/tutorial/tutorial_templates.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/bundle/bundle_file.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/testkit/pictures.h"
#include "tests/testkit/screenshot_rig.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::events {
namespace {

using platform::Color;
using platform::GameObject;
using platform::PixelImage;
using platform::Rect;
using platform::Vec2;
using platform::Vec3;
namespace colors = theme::colors;

// Each test builds an overlay from a template, runs the manual clock to a chosen moment and
// renders a picture, then judges it by colours at single points, by the share of a colour in a
// rectangle and by counts of distinct colours. The fixture prepares the home scene, the renderer
// and the template library, which reaches its art through this class. The class answers to one
// bundle name and gives null for others, and also for that one if the file failed to load. Points
// given to the checks are canvas units with y upwards, converted to picture pixels on the way.
class SharedBundle final : public ILoadedBundles {
 public:
  const IAssetBundle* GetLoadedBundle(std::string_view name) const override {
    return name == "newbundle" ? bundle.get() : nullptr;
  }
  std::unique_ptr<LoadedBundle> bundle;
};

// The face colour the tests expect of the play button. It is compared with what the theme draws,
// so it has to follow the theme's default button face.
constexpr Color kPlay = Color::FromRgb(0x74C05F);

class TutorialScreenshotTest : public ::testing::Test {
 protected:
  // The checks here are EXPECT, as gtest's fatal ASSERT cannot be used in a constructor. The
  // picture has the 9:16 shape of the 1080x1920 area the room fills, so one canvas unit is two
  // thirds of a pixel.
  TutorialScreenshotTest() {
    auto made = platform::CreateOffscreenRenderer({720, 1280});
    EXPECT_TRUE(made.ok()) << made.message();
    renderer = std::move(made.value());
    world.services().Set<platform::IRenderer>(renderer.get());
    auto file =
        platform::BundleFile::Load(std::filesystem::path(LUMIDELL_SOURCE_RESOURCES) / "AndroidBundle" / "newbundle");
    EXPECT_TRUE(file.ok()) << file.message();
    if (file.ok()) shared.bundle = std::make_unique<LoadedBundle>(std::move(file.value()), renderer.get());
    // The library gets a function, not the bundle itself, and the function points into this
    // fixture. The library must therefore not outlive it.
    AddTutorialTemplates(library, [this](const platform::World&) -> const ILoadedBundles* { return &shared; });
    BuildHome();
    // The overlay root takes 6 where the HUD takes 5, and the highlight test counts on the dim
    // covering the play button's ends.
    overlays = &platform::CreateCanvasRoot(world, "TutorialCanvas", 6);
    loop.RunFrame();
  }
  // The services hold a bare pointer, and the renderer is destroyed before the world because it is
  // declared later. Removing the entry first keeps the world from being left with a dangling
  // pointer.
  ~TutorialScreenshotTest() override { world.services().Remove<platform::IRenderer>(); }

  // A room with the home buttons, and the board's tiles in the middle.
  void BuildHome() {
    GameObject& scene = platform::CreateCanvasRoot(world, "HomeCanvas");
    auto block = [&](GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color color,
                     double radius = 0.0) {
      GameObject& go = theme::Place(parent, name, at, size);
      theme::Fill(go, color, radius);
      return &go;
    };
    // Positions are centres measured from the middle of the canvas. The wall spans y from -560 to
    // 960 and the floor from -960 to -560, so they meet without a gap.
    block(scene, "Wall", {0, 200}, {1080, 1520}, Color::FromRgb(0xF3D9B8));
    block(scene, "Floor", {0, -760}, {1080, 400}, Color::FromRgb(0xB9835A));
    // The extra 30 units leave a 15 unit border around the 7 by 9 cells.
    GameObject& boardFrame = *block(scene, "Board", {0, 0}, {7 * board_look::kCell + 30, 9 * board_look::kCell + 30},
                                    board_look::kFrame, 30);
    for (int x = 0; x < 7; ++x) {
      for (int y = 0; y < 9; ++y) {
        // Column 3 and row 4 fall on the board's centre. Slot (0, 0) is three cells left and four
        // cells up.
        const Vec2 at{(x - 3) * board_look::kCell, (4 - y) * board_look::kCell};
        // The name joins column and row, and tests find tiles by it. Both stay single digits, so
        // no two slots share a name. An even sum gives a light tile, as for (5, 1), and an odd one
        // a dark tile, as for (3, 4).
        GameObject& tile = *block(boardFrame, "Slot" + std::to_string(x) + std::to_string(y), at,
                                  {board_look::kTile, board_look::kTile},
                                  (x + y) % 2 ? board_look::kSlotDark : board_look::kSlotLight, 18);
        // Fills a fixed pattern of slots, such as (2, 2), where 2 * 3 + 2 = 8. Slots (2, 4) and
        // (3, 4) give 10 and 13 and stay empty, which leaves room for the items the drill test
        // puts there.
        if ((x * 3 + y) % 4 == 0) {
          GameObject& item = theme::Place(tile, "Item", {0, 0}, {100, 100});
          item.AddComponent<platform::Image>().SetEmoji((x + y) % 3 ? "\xF0\x9F\x8C\xB1" : "\xF0\x9F\xA5\x9A");
        }
      }
    }
    GameObject& hud = platform::CreateCanvasRoot(world, "HudCanvas", 5);
    play = &theme::MakeButton(hud, "btnPlay", {0, -820}, {420, 140}, "Play").gameObject();
  }

  // The world point of a board cell's tile (x to the right, y downwards from the top row).
  GameObject& Slot(int x, int y) { return *world.FindActiveObject("Slot" + std::to_string(x) + std::to_string(y)); }

  // Renders the world as it stands and runs no frame, so two calls in a row differ only by what
  // the test changed between them. Rendering has to come before the capture.
  PixelImage Shoot(const std::string& file) {
    platform::CanvasRenderer(world, *renderer).Render();
    auto shot = renderer->Capture();
    EXPECT_EQ(testkit::MissingPictures(world), std::vector<std::string>{}) << "pictures that did not come";
    EXPECT_TRUE(shot.ok()) << shot.message();
    const char* keep = std::getenv("LUMIDELL_SHOT_DIR");
    // An unset or empty variable sends the picture to the temporary folder.
    const std::filesystem::path folder = keep && *keep ? std::filesystem::path(keep) : dir.path();
    EXPECT_TRUE(platform::SavePng(shot.value(), folder / file).ok());
    return shot.value();
  }
  Vec2 Pixel(Vec2 canvas) const { return renderer->viewport().CanvasToScreen(canvas); }
  testkit::Rgb At(const PixelImage& shot, Vec2 canvas) const { return testkit::ColourAt(shot, Pixel(canvas)); }
  // World rectangles have y upwards and pictures have it downwards, so the picture's top left
  // corner comes from the world's yMax. Swapping the corners would give a negative height.
  Rect PictureRect(const GameObject& go) const {
    const Rect r = go.WorldRect();
    const Vec2 a = Pixel({r.x, r.yMax()}), b = Pixel({r.xMax(), r.y});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
  }
  static testkit::Rgb Rgb(Color c) { return {platform::ToByte(c.r), platform::ToByte(c.g), platform::ToByte(c.b)}; }
  // Compares each channel by itself, so a large miss in one is not hidden by the other two.
  static bool Near(testkit::Rgb a, testkit::Rgb b, int tolerance = 14) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  // Clearly darker than the colour it dims.
  static bool Dimmed(testkit::Rgb shown, Color under) {
    // Every channel must fall below 60%. For the wall's 243, 217, 184 the limits are about 145,
    // 130 and 110. A colour with a channel at 0 can never pass, as 0 < 0 is false.
    const testkit::Rgb u = Rgb(under);
    return shown.r < u.r * 0.6 && shown.g < u.g * 0.6 && shown.b < u.b * 0.6;
  }
  Vec3 Centre(const GameObject& go) const {
    const Vec2 c = go.WorldRect().centre();
    return {c.x, c.y, 0.0};
  }

  // Members are destroyed from the bottom up: the library goes before the bundle it reads, the
  // bundle before the renderer it was loaded with, and the loop and tweens before their world.
  testkit::TempDir dir;
  platform::ManualClock clock;
  platform::World world{clock};
  platform::TweenManager tweens{world};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  std::unique_ptr<platform::IRenderer> renderer;
  SharedBundle shared;
  TemplateLibrary library;
  GameObject* overlays = nullptr;
  GameObject* play = nullptr;
};

TEST_F(TutorialScreenshotTest, TheStoryShowsItsSpeakerAndLineOverADimmedHome) {
  ConversationStoryController* story =
      CreateConversationStory(world, library.Load("Tutorials/ConversationStory"), overlays);
  ASSERT_NE(story, nullptr);
  story->SetUpData({"Welcome to your new home! Grandpa left it in quite a state, but together we will make it shine."},
                   nullptr);
  loop.RunFor(0.5);
  // Taken half a second in, while the line is still being revealed, to compare with the full line
  // below.
  const PixelImage revealing = Shoot("tutorial_story_revealing.png");
  story->OnSkipText();  // the whole line at once
  loop.RunFrame();
  const PixelImage shot = Shoot("tutorial_story.png");

  ASSERT_NE(story->imgChar, nullptr);
  const Rect speaker = PictureRect(story->imgChar->gameObject());
  // A flat fill or an empty frame would show only a few colours, so a high count stands for a real
  // picture.
  EXPECT_GT(testkit::DistinctColours(shot, speaker), 150u) << "the speaker's portrait is drawn";
  const GameObject* card = story->gameObject().Find("Dialogue");
  ASSERT_NE(card, nullptr);
  const Vec3 cardCentre = Centre(*card);
  // The point lies far to the lower left of the card's centre, where bare paper is expected and
  // not text.
  EXPECT_TRUE(Near(At(shot, {cardCentre.x - 460, cardCentre.y - 170}), Rgb(colors::kPaper))) << "the dialogue card";
  const Rect line = PictureRect(story->txtDisplayText->gameObject());
  EXPECT_GT(testkit::ShareOf(shot, Rgb(colors::kInk), 40, line), 0.03) << "the line's ink";
  EXPECT_GT(testkit::ShareChanged(revealing, shot), 0.003) << "while revealing, the line's end is not there yet";
  const GameObject* skip = story->gameObject().Find(ConversationStoryController::kSkipName);
  ASSERT_NE(skip, nullptr);
  EXPECT_GT(testkit::ShareOf(shot, Rgb(theme::ButtonFace(theme::ButtonStyle::Secondary)), 20, PictureRect(*skip)), 0.3)
      << "the skip button";
  EXPECT_TRUE(Dimmed(At(shot, {60, 1700}), Color::FromRgb(0xF3D9B8))) << "the home behind is dimmed";
}

TEST_F(TutorialScreenshotTest, ADrillLendsTwoSlotsAboveTheDimAndItsHandDrags) {
  SimpleTutorial* tut = CreateSimpleTutorial(world, library.Load("Tutorials/MergeTutorial1"), overlays);
  ASSERT_NE(tut, nullptr);
  tut->SetUpData("Drag the sprout onto the other sprout to merge them!");
  GameObject& from = Slot(2, 4);
  GameObject& to = Slot(3, 4);
  for (GameObject* slot : {&from, &to}) {
    theme::Place(*slot, "Item", {0, 0}, {100, 100}).AddComponent<platform::Image>().SetEmoji("\xF0\x9F\x8C\xB1");
  }
  // The tiles themselves move under the tutorial, which lifts them over its dim. The hand's
  // positions are read after this, so they match where the tiles are now.
  ASSERT_TRUE(from.SetParent(&tut->gameObject()).ok());
  ASSERT_TRUE(to.SetParent(&tut->gameObject()).ok());
  tut->SetUpHandDrag(from.position(), to.position());
  loop.RunFor(0.3);  // pressing on the first slot
  const PixelImage shot = Shoot("tutorial_drill.png");

  for (GameObject* lent : {&from, &to}) {
    const Vec3 c = Centre(*lent);
    // Each tile is compared with its own fill, since (2, 4) is light and (3, 4) is dark.
    const Color tile = lent->GetComponent<platform::Image>()->color();
    EXPECT_TRUE(Near(At(shot, {c.x - 55, c.y + 55}), Rgb(tile))) << lent->name() << " shows undimmed";
  }
  const Vec3 other = Centre(Slot(5, 1));
  // Slot (5, 1) is light and holds an item. The item reaches 50 units from the centre, so a point
  // 55 units out on both axes shows the bare tile.
  EXPECT_TRUE(Dimmed(At(shot, {other.x - 55, other.y + 55}), board_look::kSlotLight)) << "the rest of the board";
  // The hand: drawn where it presses, with the bright colours of its picture.
  const Rect hand = PictureRect(tut->ui_hand->gameObject());
  EXPECT_GT(testkit::DistinctColours(shot, hand), 80u) << "the hand";
  // Only the hand is hidden between the two pictures, so any change between them is the hand's own
  // pixels.
  tut->ui_hand->gameObject().SetActive(false);
  const PixelImage withoutHand = Shoot("tutorial_drill_no_hand.png");
  EXPECT_GT(testkit::ShareChanged(shot, withoutHand), 0.002);
  // The text box, above the board since the drill is in its middle row.
  EXPECT_GT(testkit::ShareOf(shot, Rgb(colors::kPaper), 10, PictureRect(*tut->speechBox)), 0.3) << "the text box";
  EXPECT_GT(testkit::ShareOf(shot, Rgb(colors::kInk), 40, PictureRect(tut->textMesh->gameObject())), 0.02);
}

TEST_F(TutorialScreenshotTest, AHighlightedButtonShowsThroughItsRingOnlyAfterTheDelay) {
  SimpleTutorial* tut = CreateSimpleTutorial(world, library.Load("Tutorials/SimpleTutorialCanvas"), overlays);
  ASSERT_NE(tut, nullptr);
  const Vec3 button = Centre(*play);
  tut->SetUpData("Tap Play to start merging!", button, [] {});
  loop.RunFor(0.1);
  const PixelImage early = Shoot("tutorial_highlight_early.png");
  EXPECT_TRUE(Dimmed(At(early, {button.x - 90, button.y}), kPlay)) << "no hole before 0.2 s";
  // Brings the total to 0.4 s, past the 0.2 s delay.
  loop.RunFor(0.3);
  const PixelImage shot = Shoot("tutorial_highlight.png");

  EXPECT_TRUE(Near(At(shot, {button.x - 90, button.y}), Rgb(kPlay), 20)) << "the button shows through the hole";
  // The button is 420 wide and reaches 210 units to each side. A point 190 out is still on the
  // button but outside the hole, while the point 90 out is inside it.
  EXPECT_TRUE(Dimmed(At(shot, {button.x - 190, button.y}), kPlay)) << "the button's end beside the hole is dimmed";
  EXPECT_TRUE(Dimmed(At(shot, {20, 1880}), Color::FromRgb(0xF3D9B8))) << "and so is the rest";
  const Rect ring = PictureRect(*tut->mask2);
  EXPECT_GT(testkit::ShareOf(shot, {0xFF, 0xD4, 0x5C}, 40, ring), 0.02) << "the gold ring";
  EXPECT_GT(testkit::ShareOf(shot, Rgb(colors::kPaper), 10, PictureRect(*tut->speechBox)), 0.3) << "the text box";
  // The button's centre is at 960 - 820 = 140, so the box has to sit in the upper half of the 1920
  // high canvas.
  EXPECT_GT(tut->speechBox->position().y, 960.0) << "above a target low on the screen";
}

TEST_F(TutorialScreenshotTest, TheLoopPicturesAndASeasonStepWearTheirOwnArt) {
  GameObject* loop1 = CreateTutorialOverlay(world, library.Load("Tutorials/TutCoreLoop"), overlays);
  ASSERT_NE(loop1, nullptr);
  loop.RunFrame();
  const PixelImage shot = Shoot("tutorial_core_loop.png");
  const GameObject* picture = loop1->Find("Card/Picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(testkit::DistinctColours(shot, PictureRect(*picture)), 400u) << "the loop's pictures";
  for (int row = 1; row <= 3; ++row) {
    const GameObject* caption = picture->Find("Caption" + std::to_string(row));
    ASSERT_NE(caption, nullptr);
    EXPECT_GT(testkit::ShareOf(shot, Rgb(colors::kInk), 40, PictureRect(*caption)), 0.02) << "caption " << row;
  }
  platform::Button* close = FirstButtonOf(*loop1);
  ASSERT_NE(close, nullptr);
  EXPECT_GT(
      testkit::ShareOf(shot, Rgb(theme::ButtonFace(theme::ButtonStyle::Primary)), 20, PictureRect(close->gameObject())),
      0.3);
  // Removed before the next overlay is made, or it would still be in the season picture.
  world.Destroy(*loop1);

  // The season's guide speaks its steps; a producer's slot is highlighted.
  SimpleTutorial* step = CreateSimpleTutorial(world, library.Load("Tutorials/SSEvent/Halloween/Tutorial7"), overlays);
  ASSERT_NE(step, nullptr);
  const Vec3 slot = Centre(Slot(2, 2));
  step->SetUpData("Tap the cauldron to brew something spooky!", slot, [] {});
  // Long enough for the highlight to open, as its delay is 0.2 s.
  loop.RunFor(0.3);
  const PixelImage season = Shoot("tutorial_season_step.png");
  const GameObject* guide = step->speechBox->Find("Guide");
  ASSERT_NE(guide, nullptr);
  EXPECT_GT(testkit::DistinctColours(season, PictureRect(*guide)), 100u) << "the season's guide";
  // Either tile colour will do, so the check does not depend on the slot's place in the chequered
  // pattern.
  EXPECT_TRUE(Near(At(season, {slot.x - 50, slot.y + 50}), Rgb(board_look::kSlotLight)) ||
              Near(At(season, {slot.x - 50, slot.y + 50}), Rgb(board_look::kSlotDark)))
      << "the slot shows through";
}

}  // namespace
}  // namespace lumidell::events
