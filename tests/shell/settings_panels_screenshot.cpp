// The settings and what they open, drawn by the software renderer over a plain room: the
// settings with the music switched off, the rating panel with three stars chosen, the feedback
// panel, and the gift-code panel opened from the settings, over them; and each of those panels, the
// log-in screens and the progress chooser in every language whose table ships, with nothing cut
// off. Set LUMIDELL_SHOT_DIR to keep the pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/audio_controller.h"
#include "core/app/localization.h"
#include "core/data/game_data.h"
#include "core/services/database_controller.h"
#include "platform/base/asset_store.h"
#include "platform/base/device_info.h"
#include "platform/base/memory_preferences.h"
#include "platform/base/url_opener.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/panels/account_panels.h"
#include "shell/panels/settings_panel.h"
#include "shell/uikit/theme.h"
#include "tests/testkit/pictures.h"
#include "tests/testkit/screenshot_rig.h"

namespace lumidell::shell {
namespace {

using platform::Color;
using platform::GameObject;

constexpr testkit::Rgb kGreen{0x74, 0xC0, 0x5F};  // a switch that is on
constexpr testkit::Rgb kGrey{0x8C, 0x6A, 0x55};   // a switch that is off
// Has to match the colour the fixture paints the wall with, since the first test searches the
// picture for it to learn how much of the room still shows.
constexpr testkit::Rgb kWall{0xF3, 0xD9, 0xB8};

// The environment variable wins. Without it the path is relative, so the tests then depend on the
// directory they are started in.
std::string Resources() {
  const char* env = std::getenv("LUMIDELL_RESOURCES");
  return env ? env : "resources";
}

// Builds the settings over a two-colour room in a world driven by a manual clock, so time passes
// only when a test runs the loop. Members are constructed in the order declared: the world takes
// the clock, and the tweens, the loop and the screenshot rig take the world, so that order has to
// stay.
class SettingsScreenshotTest : public ::testing::Test {
 protected:
  SettingsScreenshotTest() {
    world.services().Set<platform::IPreferences>(&preferences);
    world.CreateGameObject("AudioController").AddComponent<AudioController>(preferences);
    GameObject& room = platform::CreateCanvasRoot(world, "HomeCanvas");
    theme::Fill(theme::Place(room, "Wall", {0, 200}, {1080, 1520}), Color::FromRgb(0xF3D9B8));
    theme::Fill(theme::Place(room, "Floor", {0, -760}, {1080, 400}), Color::FromRgb(0xB9835A));
    canvas = &platform::CreateCanvasRoot(world, "Canvas", 5);
    settings = &BuildSettingPanel(*canvas, SettingServices{.opener = &opener, .device = &device});
    loop.RunFrame();
  }
  // The world was given a pointer to `preferences`, so it is taken out before the members go.
  // `preferences` is also declared ahead of the world and therefore outlives it.
  ~SettingsScreenshotTest() override { world.services().Remove<platform::IPreferences>(); }

  platform::PixelImage Shoot(const std::string& file) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The picture is taken even when some images are missing.
    EXPECT_EQ(testkit::MissingPictures(world), std::vector<std::string>{}) << "pictures that did not come";
    return shots.Shoot(file);
  }
  platform::Rect On(const GameObject& object) const { return shots.PictureRectOf(object); }

  platform::MemoryPreferences preferences;
  platform::RecordingUrlOpener opener;
  platform::FakeDeviceInfo device;
  platform::ManualClock clock;
  platform::World world{clock};
  platform::TweenManager tweens{world};
  platform::MainLoop loop{world, clock, 1.0 / 60.0};
  testkit::ScreenshotRig shots{world, 720, 1280};
  GameObject* canvas = nullptr;
  SettingPanelController* settings = nullptr;
};

TEST_F(SettingsScreenshotTest, TheSwitchesShowWhatIsOnAndOff) {
  settings->Init();
  loop.RunFor(0.6);
  const platform::PixelImage on = Shoot("settings.png");
  settings->OnMusicSlideValueChanged();
  loop.RunFrame();
  const platform::PixelImage musicOff = Shoot("settings_music_off.png");

  // The parent is measured, not the "on" graphic, so that one rectangle serves for both states of
  // the switch.
  const GameObject& music = *settings->musicSliderOn->parent();
  const GameObject& sound = *settings->sfxSliderOn->parent();
  EXPECT_GT(testkit::ShareOf(on, kGreen, 8, On(music)), 0.4) << "music on: the switch is green";
  EXPECT_GT(testkit::ShareOf(musicOff, kGrey, 8, On(music)), 0.4) << "music off: the switch is grey";
  EXPECT_LT(testkit::ShareOf(musicOff, kGreen, 8, On(music)), 0.05);
  EXPECT_GT(testkit::ShareOf(musicOff, kGreen, 8, On(sound)), 0.4) << "the sound stays on";
  // Left uncovered, the wall would take 1520 of the room's 1920 units of height, about 79 percent,
  // so a share under 20 percent means that it is hidden or darkened.
  EXPECT_LT(testkit::ShareOf(on, kWall, 3), 0.2) << "the shade and the card cover the room";
  EXPECT_GT(testkit::DistinctColours(on, On(*settings->btnLogin)), 20u) << "the log-in button with its label";
}

TEST_F(SettingsScreenshotTest, RatingWithThreeStarsThenFeedback) {
  RateUsController& rate = RateUsController::Spawn(*canvas, settings->services());
  loop.RunFor(0.6);
  rate.OnClickStar(3);
  loop.RunFrame();
  const platform::PixelImage stars = Shoot("rate_us_three_stars.png");
  // A lit star's body is bright yellow; an unlit one is a faint star that leaves its button's
  // honey face showing through.
  auto body = [&](int index) {
    const platform::Rect r = On(*rate.stars[index]);
    return testkit::ColourAt(stars, {r.x + r.width / 2.0, r.y + r.height / 2.0});
  };
  for (int i = 0; i < 5; ++i) {
    // Comparing two booleans checks both directions at once: stars 0 to 2 must have a green above
    // 204, and stars 3 and 4 must not.
    EXPECT_EQ(body(i).g > 0xCC, i < 3) << "star " << i + 1 << ": " << int(body(i).r) << "," << int(body(i).g) << ","
                                       << int(body(i).b);
  }
  EXPECT_GT(testkit::DistinctColours(stars, On(*rate.continueFeedBackBtn)), 10u) << "the continue button shows";

  rate.OnClickContinue();
  loop.RunFor(0.6);
  const platform::PixelImage feedback = Shoot("feedback.png");
  EXPECT_GT(testkit::ShareChanged(stars, feedback), 0.05) << "the feedback panel took the rating's place";
  EXPECT_GT(testkit::DistinctColours(feedback), 30u);
}

TEST_F(SettingsScreenshotTest, GiftCodeOverTheSettings) {
  settings->Init();
  loop.RunFor(0.6);
  const platform::PixelImage before = Shoot("settings_before_gift.png");
  settings->OnBtnGiftCodeClick();
  loop.RunFor(0.6);
  const platform::PixelImage gift = Shoot("gift_code_from_settings.png");
  // The click handler returns nothing, so the field is looked up by name among the active objects.
  // The fatal check guards the dereference below.
  GameObject* input = world.FindActiveObject("giftCodeInput");
  ASSERT_NE(input, nullptr);
  // The gift panel's field and button are drawn over the settings' buttons, not under them.
  EXPECT_GT(testkit::ShareOf(gift, {0xF6, 0xE6, 0xCC}, 4, On(*input)), 0.5) << "the code's field is on top";
  EXPECT_GT(testkit::ShareChanged(before, gift), 0.2);
  EXPECT_LT(testkit::ShareOf(gift, kGreen, 8, On(*settings->musicSliderOn)),
            testkit::ShareOf(before, kGreen, 8, On(*settings->musicSliderOn)))
      << "the settings are shaded under the gift panel";
}

// The panels of the settings, in the language of the test's parameter.
class SettingsInEveryLanguage : public SettingsScreenshotTest, public ::testing::WithParamInterface<std::string> {
 protected:
  // The base fixture has already built the settings by now, before the translations are plugged
  // in. A constructor cannot hold a fatal assertion, so a store that failed to open only returns
  // here, and the test body reports it.
  SettingsInEveryLanguage() : assets(platform::OpenAssetStore(Resources())) {
    if (!assets.ok()) return;
    world.services().Set<platform::IAssetSource>(&assets.value());
    texts.emplace(assets.value());
    plugs[0] = world.parts().PlugStandIn<ITranslations>(*texts);
    plugs[1] = world.parts().PlugStandIn<Localization>(*texts);
    texts->Restore(world);
  }
  // Runs before this class's members are torn down, so the world lets go of the store while it
  // still exists.
  ~SettingsInEveryLanguage() override { world.services().Remove<platform::IAssetSource>(); }

  // Every text of `panel` follows the language and keeps its ink inside its box: no character is
  // dropped for want of room, and drawn in a colour nothing else uses, no pixel of that colour
  // lies outside the texts' boxes (a descender's depth below allowed).
  void ExpectNothingCutOff(GameObject& panel, const std::string& file) {
    constexpr Color kInk = Color::FromRgb(0xFF00FF);
    std::vector<platform::Rect> boxes;
    std::function<void(GameObject&)> visit = [&](GameObject& go) {
      // Stopping here skips the whole subtree, so texts under a hidden parent are neither checked
      // nor recoloured, and looking at each object's own flag is enough.
      if (!go.activeSelf()) return;
      if (auto* text = go.GetComponent<platform::Text>(); text && !text->text().empty()) {
        // A field's example ("GIFT-CODE") shows what to type, in any language.
        const bool example = go.parent() && go.parent()->GetComponent<platform::InputField>();
        // A count ("1250") reads the same in every language too.
        const bool number = text->text().find_first_not_of("0123456789") == std::string::npos;
        EXPECT_TRUE(example || number || go.GetComponent<TranslatedText>())
            << go.name() << " \"" << text->text() << "\" stays in one language";
        int dropped = 0;
        // Spaces and control characters are not counted as lost, since they have no ink to miss.
        for (const platform::LaidOutCharacter& c : text->layout().characters) dropped += !c.shown && c.codePoint > U' ';
        EXPECT_EQ(dropped, 0) << go.name() << " \"" << text->text() << "\" loses characters for want of room";
        // The colours of single characters are cleared as well, so that none can differ from the
        // ink being counted. The panel keeps this colour afterwards.
        text->SetColor(kInk);
        text->ClearCharacterColors();
        const platform::Rect box = On(go);
        // Three tenths of the font size, turned from world units into picture pixels by the ratio
        // of the two heights. A size of 40 drawn at two thirds scale allows 40 * 0.3 * 2/3 = 8
        // pixels. The lower bound of 1 avoids a division by zero when the object has no height.
        const double below = text->fontSize() * 0.3 * box.height / std::max(1.0, go.WorldRect().height);
        // Two pixels of slack on each side add 4 to the width and the height. The room for
        // descenders goes on the height alone, because y grows downwards in the picture.
        boxes.push_back({box.x - 2.0, box.y - 2.0, box.width + 4.0, box.height + 4.0 + below});
      }
      for (int i = 0; i < go.childCount(); ++i) visit(*go.GetChild(i));
    };
    visit(panel);
    // Keeps the test from passing on a panel that shows hardly any text, where the checks above
    // would have had little to look at.
    EXPECT_GT(boxes.size(), 2u) << file;
    const platform::PixelImage shot = Shoot(file);
    const auto [inside, outside] = testkit::CountInk(shot, boxes);
    EXPECT_GT(inside, 300) << file << ": the texts are drawn";
    // The message is built only when the check fails, and then `outside` has at least one entry
    // for front() to return.
    EXPECT_TRUE(outside.empty()) << file << ": text pixels outside every text's box, at " << outside.front();
  }

  // These three are destroyed in reverse order: the plugs first, then the translations they were
  // made from, and last the store the translations were built on.
  platform::Result<platform::AssetStore> assets;
  std::optional<Localization> texts;
  platform::PartPlug plugs[2];
};

TEST_P(SettingsInEveryLanguage, NothingIsCutOff) {
  ASSERT_TRUE(assets.ok()) << assets.message();
  ASSERT_TRUE(texts->SetCurrentLanguage(world, GetParam())) << GetParam();
  const std::string language = GetParam();
  GameData chooserLocal;
  chooserLocal.Gold = 12500;
  chooserLocal.Gem = 4000;
  chooserLocal.Level = 60;
  GameData chooserRemote;
  chooserRemote.Gold = 380;
  chooserRemote.Gem = 95;
  chooserRemote.Level = 3;
  // Each panel alone over the room, as the player sees it opened.
  const std::vector<std::pair<std::string, std::function<GameObject&()>>> panels = {
      {"settings",
       [&]() -> GameObject& {
         settings->Init();
         return *settings->settingPanel;
       }},
      {"settings_logged_in",
       [&]() -> GameObject& {
         // The preference stays set for the panels opened after this one, so the entry that shows
         // the settings before a log-in has to come first.
         preferences.SetInt(DatabaseController::LOGIN_TYPE, 1);
         settings->Init();
         return *settings->settingPanel;
       }},
      {"rate_us",
       [&]() -> GameObject& {
         RateUsController& rate = RateUsController::Spawn(*canvas, settings->services());
         loop.RunFrame();
         rate.OnClickStar(5);
         return rate.gameObject();
       }},
      {"feedback",
       [&]() -> GameObject& { return FeedbackController::Spawn(*canvas, settings->services()).gameObject(); }},
      {"newsletter", [&]() -> GameObject& { return BuildSubscribePanel(*canvas, settings->services()).gameObject(); }},
      {"log_out", [&]() -> GameObject& { return BuildLogOutPanel(*canvas).gameObject(); }},
      {"gift_code", [&]() -> GameObject& { return BuildGiftCodePanel(*canvas).gameObject(); }},
      {"log_in",
       [&]() -> GameObject& {
         LoginDialog& dialog = BuildLoginDialog(*canvas);
         loop.RunFrame();
         dialog.AskCredentials([](std::optional<LoginCredentials>) {});
         return dialog.gameObject();
       }},
      {"login_prompt", [&]() -> GameObject& { return BuildLoginPrompt(*canvas).gameObject(); }},
      {"login_reward", [&]() -> GameObject& { return BuildLoginReward(*canvas).gameObject(); }},
      {"account_chooser",
       [&]() -> GameObject& {
         AccountAlert& alert = BuildAccountAlert(*canvas);
         alert.Init(chooserLocal, chooserRemote);
         return alert.gameObject();
       }},
      {"account_chooser_kept_aside",
       [&]() -> GameObject& {
         AccountAlert& alert = BuildAccountAlert(*canvas, true);
         alert.Init(chooserLocal, chooserRemote, &chooserLocal);
         return alert.gameObject();
       }},
  };
  for (const auto& [name, open] : panels) {
    SCOPED_TRACE(name);
    GameObject& panel = open();
    loop.RunFor(0.8);
    ExpectNothingCutOff(panel, name + "_" + language + ".png");
    // The settings panel belongs to the fixture and is opened by two entries, so it is closed and
    // kept. The other panels are made anew by their entry and can be destroyed.
    if (&panel == settings->settingPanel) {
      settings->OnClickClose();
    } else {
      world.Destroy(panel);
    }
    // About 48 frames at 1/60 second, so that the panel just closed is gone before the next one is
    // pictured.
    loop.RunFor(0.8);
  }
}

// Called while the tests are being registered, before a fixture exists, so it opens a store of its
// own. A store that does not open gives an empty list, and then no language is tested.
std::vector<std::string> ShippedLanguages() {
  std::vector<std::string> names;
  auto assets = platform::OpenAssetStore(Resources());
  for (const LanguageInfo& info : Languages14()) {
    // The table is looked up by the language's code, but the name is kept, because that is what
    // the test hands to SetCurrentLanguage.
    if (assets.ok() && assets->HasText("Languages/" + std::string(info.code))) names.emplace_back(info.name);
  }
  return names;
}

// The language's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Shipped, SettingsInEveryLanguage, ::testing::ValuesIn(ShippedLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
}  // namespace lumidell::shell
