// The task panel with several rows, the level panel ready to claim, the new-room pop-up and the
// house selection, drawn by the software renderer over a plain room-coloured scene.

#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/app/language.h"
#include "core/app/localization.h"
#include "core/app/resource_helper.h"
#include "decoration/bundles/bundlewick.h"
#include "decoration/houses/room_popups.h"
#include "decoration/houses/select_house.h"
#include "decoration/levels/level_panel.h"
#include "decoration/tasks/task_panel.h"
#include "platform/base/asset_store.h"
#include "platform/base/file_io.h"
#include "platform/base/random.h"
#include "platform/render/png.h"
#include "platform/render/sdl_renderer.h"
#include "platform/ui/canvas_renderer.h"
#include "platform/ui/image.h"
#include "tests/decoration/panel_rig.h"
#include "tests/testkit/fake_http_client.h"
#include "tests/testkit/pictures.h"
#include "tests/testkit/screenshot_rig.h"

namespace lumidell {
namespace {

using tasktest::KeyValues;
using tasktest::MakeTask;

// The fallback is relative, so the tests then have to be started from the folder that contains
// resources.
std::string Resources() {
  const char* env = std::getenv("LUMIDELL_RESOURCES");
  return env ? env : "resources";
}

// Sets up a complete small game for one picture at a time. The asset store is opened once per
// object, while the World, texts and bundle manager are made anew in each call of Show and are
// gone when it returns.
class Shots {
 public:
  Shots() : assets_(platform::OpenAssetStore(Resources())) {}

  // The picture of what `build` placed over the backdrop.
  platform::PixelImage Take(const std::string& name, const std::function<void(testing::PanelRig&)>& build) {
    // Stays empty if Show returns before it gets to inspect, which happens when the assets do not
    // open or the screenshot rig is not ready.
    platform::PixelImage shot;
    Show(build, "English",
         [&](testing::PanelRig&, testkit::ScreenshotRig& shots) { shot = shots.Shoot(name + ".png"); });
    return shot;
  }

  // What `build` placed, in `language`, handed to `inspect` before the World goes.
  void Show(const std::function<void(testing::PanelRig&)>& build, const std::string& language,
            const std::function<void(testing::PanelRig&, testkit::ScreenshotRig&)>& inspect) {
    EXPECT_TRUE(assets_.ok()) << assets_.message();
    // EXPECT_TRUE records the failure but does not stop, so the method has to leave by itself
    // before the store is used.
    if (!assets_.ok()) return;
    testing::PanelRig rig;
    testkit::ScreenshotRig shots(rig.world, 540, 960);
    if (!shots.ok()) return;
    platform::IRenderer* renderer = &shots.renderer();
    rig.world.services().Set<platform::IAssetSource>(&assets_.value());
    Localization texts(assets_.value());
    // One Localization object is plugged in under both types, so code asking for either gets the
    // same texts. The plugs are kept in a local array so that they last through build and inspect.
    platform::PartPlug plugs[2] = {rig.world.parts().PlugStandIn<ITranslations>(texts),
                                   rig.world.parts().PlugStandIn<Localization>(texts)};
    texts.Restore(rig.world);
    EXPECT_TRUE(texts.SetCurrentLanguage(rig.world, language)) << language;
    testkit::FakeHttpClient http;
    platform::SeededRandom random{1};
    BundlewickSettings settings;
    settings.packagedFolder = Resources() + "/AndroidBundle";
    // The rig's temporary folder, so nothing cached by one picture is found by the next.
    settings.dataFolder = rig.dir.path();
    rig.world.CreateGameObject("Bundlewick")
        .AddComponent<Bundlewick>(
            settings, BundlewickServices{
                          .preferences = rig.tasks.preferences, .http = http, .random = random, .renderer = renderer});
    rig.loop.RunFrame();
    // Both bundles are loaded before the catalogue component is added, because it takes its
    // pictures from the icon bundle when it wakes. Added earlier, it would find none.
    Bundlewick::Instance(rig.world)->LoadDefaultBundle("roomavatar");
    Bundlewick::Instance(rig.world)->LoadDefaultBundle("iconitem");
    rig.tasks.texts.texts["DecorateConfig"] = ReadConfig();
    // The catalogue takes its pictures from the icon bundle and table as it wakes.
    rig.world.CreateGameObject("Icons").AddComponent<ResourceHelper>(
        ResourceHelperServices{.bundles = Bundlewick::Instance(rig.world)});
    rig.canvas->AddComponent<platform::Image>().SetColor(platform::Color::FromRgb(kBackdrop));
    build(rig);
    // Gives whatever the panel started on opening 1.2 seconds of game time to play out before the
    // picture is taken.
    rig.loop.RunFor(1.2);
    inspect(rig, shots);
    EXPECT_EQ(testkit::MissingPictures(rig.world), std::vector<std::string>{}) << "pictures that did not come";
    // The service holds a plain pointer to the store inside this object, so it is taken out once
    // the picture is done.
    rig.world.services().Remove<platform::IAssetSource>();
  }

  // ExpectAPanel spells the same colour out in bytes, E8 D5 BC, so the two must be changed
  // together.
  static constexpr std::uint32_t kBackdrop = 0xE8D5BC;
  // A panel is drawn: many colours, and it covers part of the backdrop, not none and not all.
  static void ExpectAPanel(const platform::PixelImage& shot, double mostBackdrop) {
    // A bare backdrop has a single colour, so asking for more than 60 rules out a picture in which
    // nothing was drawn.
    EXPECT_GT(testkit::DistinctColours(shot), 60u);
    const double backdrop = testkit::ShareOf(shot, {0xE8, 0xD5, 0xBC}, 2);
    EXPECT_LT(backdrop, mostBackdrop) << "the panel covers the backdrop";
  }

 private:
  // A file that cannot be read gives an empty text and no failure here.
  static std::string ReadConfig() {
    auto text = platform::ReadFileBytes(Resources() + "/DecorateConfig.json");
    return text ? *text : std::string();
  }
  platform::Result<platform::AssetStore> assets_;
};

// Puts a row in each of three states. The first task asks for two and one of its items and gets
// exactly these, the second asks for three and gets one, and the third needs no items and leads to
// a new room.
void TaskPanelWithSeveralRows(testing::PanelRig& rig) {
  auto t1 = MakeTask("0_1_3", {{"0", "0"}}, {{"3_1_2", "2"}, {"5_1_1", "1"}});
  t1->FunitureID = "CH0_ROOM0_3_1";
  t1->Rewards = KeyValues({{"20_4_2", "1"}, {"36_4_2", "1"}});  // coins and experience
  auto t2 = MakeTask("0_1_4", {{"0", "0"}}, {{"6_1_3", "3"}});
  t2->FunitureID = "CH0_ROOM0_4_1";
  t2->Rewards = KeyValues({{"20_4_3", "1"}});
  auto t3 = MakeTask("0_4_1", {{"2", "5"}}, {}, 4);
  t3->NewRoomID = "CH0_ROOM1";
  // The second list gives the order in which the tasks are active, and it deliberately differs
  // from the order of the data.
  rig.SetTasks({t1, t2, t3}, {"0_1_4", "0_1_3", "0_4_1"});
  rig.game().DoneTasks = {"0_1_1", "0_1_2"};
  rig.game().Level = 3;
  rig.Put("3_1_2", 2);
  rig.Put("5_1_1", 1);
  rig.Put("6_1_3", 1);
  rig.hooks.roomOnScreen = true;
  BuildTaskPanel(*rig.canvas).OnShow();
}

// Every text of the task panel, in every language whose table ships, keeps its ink inside its
// box: no line is dropped for want of room, and drawn in a colour nothing else uses, no pixel of
// that colour lies outside the texts' boxes (a descender's depth below allowed).
class TaskPanelInEveryLanguage : public ::testing::TestWithParam<std::string> {};

TEST_P(TaskPanelInEveryLanguage, NothingIsCutOff) {
  // Pure magenta, chosen because the test tells text from pictures by colour alone. Artwork in
  // this colour would be counted as stray ink.
  constexpr platform::Color kInk = platform::Color::FromRgb(0xFF00FF);
  Shots().Show(TaskPanelWithSeveralRows, GetParam(), [&](testing::PanelRig& rig, testkit::ScreenshotRig& shots) {
    platform::GameObject* panel = rig.canvas->Find("TaskPanel");
    ASSERT_NE(panel, nullptr);
    std::vector<platform::Rect> boxes;
    int texts = 0;
    std::function<void(platform::GameObject&)> visit = [&](platform::GameObject& go) {
      // An inactive object is skipped with all its children, since none of them is drawn.
      if (!go.activeSelf()) return;
      if (auto* text = go.GetComponent<platform::Text>(); text && !text->text().empty()) {
        ++texts;
        std::string dropped;
        for (const platform::LaidOutCharacter& c : text->layout().characters) {
          // Spaces and control characters such as line breaks do not count as lost, because
          // leaving them out at the end of a line cuts nothing off.
          if (!c.shown && c.codePoint > U' ') dropped += "x";
        }
        EXPECT_TRUE(dropped.empty()) << go.name() << " \"" << text->text() << "\" loses " << dropped.size()
                                     << " characters for want of room";
        text->SetColor(kInk);
        // Colours set on single characters could otherwise keep part of the text out of the ink
        // count.
        text->ClearCharacterColors();
        platform::Rect box = shots.PictureRectOf(go);
        // Allows 0.3 of the font size below the box, converted to picture pixels. With font size
        // 40, a box 100 units high and 50 pixels high in the picture, that is 40 x 0.3 x 50 / 100
        // = 6 pixels. The lower bound of 1 avoids dividing by zero for a flat object.
        const double below = text->fontSize() * 0.3 * box.height / std::max(1.0, go.WorldRect().height);
        boxes.push_back({box.x - 2.0, box.y - 2.0, box.width + 4.0, box.height + 4.0 + below});
      }
      for (int i = 0; i < go.childCount(); ++i) visit(*go.GetChild(i));
    };
    visit(*panel);
    EXPECT_GT(texts, 15);
    // Taken only after the visit, when every visible text has its new colour and its box is on the
    // list.
    const platform::PixelImage shot = shots.Shoot("task_panel_" + GetParam() + ".png");
    const auto [inside, outside] = testkit::CountInk(shot, boxes);
    EXPECT_GT(inside, 500) << "the texts are drawn";
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(outside.empty()) << "text pixels outside every text's box, at " << outside.front();
  });
}

// Called while gtest registers the tests, before any of them runs. A language without a text table
// is left out, and if the store does not open the list is empty.
std::vector<std::string> ShippedLanguages() {
  std::vector<std::string> names;
  auto assets = platform::OpenAssetStore(Resources());
  for (const LanguageInfo& info : Languages14()) {
    if (assets.ok() && assets->HasText("Languages/" + std::string(info.code))) names.emplace_back(info.name);
  }
  return names;
}

// The language name becomes part of the test name, so it must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shipped, TaskPanelInEveryLanguage, ::testing::ValuesIn(ShippedLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

TEST(DecoPanelsScreenshot, TaskPanelWithSeveralRows) {
  const platform::PixelImage shot = Shots().Take("task_panel", [](testing::PanelRig& rig) {
    auto t1 = MakeTask("0_1_3", {{"0", "0"}}, {{"3_1_2", "2"}, {"5_1_1", "1"}});
    t1->FunitureID = "CH0_ROOM0_3_1";
    t1->Rewards = KeyValues({{"20_4_2", "1"}, {"36_4_2", "1"}});  // coins and experience
    auto t2 = MakeTask("0_1_4", {{"0", "0"}}, {{"6_1_3", "3"}});
    t2->FunitureID = "CH0_ROOM0_4_1";
    t2->Rewards = KeyValues({{"20_4_3", "1"}});
    auto t3 = MakeTask("0_4_1", {{"2", "5"}}, {}, 4);
    t3->NewRoomID = "CH0_ROOM1";
    rig.SetTasks({t1, t2, t3}, {"0_1_4", "0_1_3", "0_4_1"});
    rig.game().DoneTasks = {"0_1_1", "0_1_2"};
    rig.game().Level = 3;
    rig.Put("3_1_2", 2);
    rig.Put("5_1_1", 1);
    rig.Put("6_1_3", 1);
    rig.hooks.roomOnScreen = true;
    BuildTaskPanel(*rig.canvas).OnShow();
  });
  // At most 60 percent of the picture may still show the backdrop. The other panels are allowed 80
  // percent.
  Shots::ExpectAPanel(shot, 0.6);
}

// Two items and four rewards in one row, to show how a crowded row fits. The picture is not
// measured, so only the checks inside Show can fail here.
TEST(DecoPanelsScreenshot, TaskRowWithTwoItemsAndFourRewards) {
  Shots().Take("task_row_four_rewards", [](testing::PanelRig& rig) {
    auto task = MakeTask("0_1_3", {{"0", "0"}}, {{"3_1_2", "2"}, {"5_1_1", "1"}});
    task->FunitureID = "CH0_ROOM0_3_1";
    task->Rewards = KeyValues({{"20_4_2", "1"}, {"36_4_2", "1"}, {"35_4_1", "1"}, {"22_4_2", "1"}});
    rig.SetTasks({task}, {"0_1_3"});
    rig.Put("3_1_2", 2);
    rig.Put("5_1_1", 1);
    rig.hooks.roomOnScreen = true;
    BuildTaskPanel(*rig.canvas).OnShow();
  });
}

TEST(DecoPanelsScreenshot, LevelPanelReadyToClaim) {
  const platform::PixelImage shot = Shots().Take("level_panel", [](testing::PanelRig& rig) {
    PlayerLevelData row;
    row.Level = 3;
    // The level asks for 50 experience and the player has 56, which puts the panel in its
    // ready-to-claim state.
    row.Exp = 50;
    row.Rewards = KeyValues({{"20_4_3", "1"}, {"22_4_2", "1"}, {"35_4_1", "1"}});
    rig.data->PlayerLevelDatas = {row};
    rig.game().Level = 3;
    rig.game().EXP = 56;
    BuildLevelPanel(*rig.canvas).OnShow();
  });
  Shots::ExpectAPanel(shot, 0.8);
}

TEST(DecoPanelsScreenshot, NewRoomPopup) {
  const platform::PixelImage shot = Shots().Take("new_room", [](testing::PanelRig& rig) {
    // The pop-up is instantiated from its template under the canvas and then filled by SetUpData,
    // so it needs no OnShow call as the other panels do.
    platform::GameObject& popup = NewRoomTemplate()->Instantiate(rig.world, rig.canvas, "pfNewRoom");
    popup.GetComponent<NewRoomPanel>()->SetUpData("CH0_ROOM1");
  });
  Shots::ExpectAPanel(shot, 0.8);
}

TEST(DecoPanelsScreenshot, HouseSelection) {
  const platform::PixelImage shot = Shots().Take("select_house", [](testing::PanelRig& rig) {
    // The unlocked house and rooms are entered before the panel is built and shown, so it has them
    // when it fills its list.
    rig.data->AddUnlockApartment("CH0");
    rig.data->AddUnlockRoom("CH0_ROOM0");
    rig.data->AddUnlockRoom("CH0_ROOM1");
    BuildSelectHouse(*rig.canvas).OnShow();
  });
  Shots::ExpectAPanel(shot, 0.8);
}

}  // namespace
}  // namespace lumidell
