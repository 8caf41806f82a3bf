// The game's texts in the player's language: switching, keeping the choice, and the texts that
// follow a switch.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/app/language.h"
#include "core/app/localization.h"
#include "platform/base/asset_store.h"
#include "platform/base/log.h"
#include "platform/base/memory_preferences.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/part_registry.h"
#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace lumidell {
namespace {

// Serves texts from memory under their asset paths; a path not in the map gives NotFound, which is
// how a language without a table looks to the code under test.
class FakeAssets final : public platform::IAssetSource {
 public:
  std::map<std::string, std::string, std::less<>> texts;
  platform::Result<std::string> LoadText(std::string_view path) const override {
    const auto found = texts.find(path);
    if (found == texts.end()) return platform::Error{"missing " + std::string(path), platform::ErrorKind::NotFound};
    return found->second;
  }
  platform::Result<std::string> LoadBytes(std::string_view path) const override { return LoadText(path); }
};

std::string Table(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Languages>" + items + "</Languages>";
}

class LocalizationTest : public ::testing::Test {
 protected:
  // The tables are uneven: French lacks only_en, Vietnamese and Chinese have play alone, and Thai
  // has no table at all, so the fallbacks can be provoked.
  LocalizationTest() {
    assets.texts["Languages/en"] = Table(
        "<item key=\"play\">Play</item><item key=\"left\">{0} left</item><item key=\"only_en\">English only</item>");
    assets.texts["Languages/fr"] = Table("<item key=\"play\">Jouer</item><item key=\"left\">Encore {0}</item>");
    assets.texts["Languages/vn"] = Table("<item key=\"play\">Chơi</item>");
    assets.texts["Languages/zh"] = Table("<item key=\"play\">开始</item>");
    world.services().Set<platform::IAssetSource>(&assets);
    world.services().Set<platform::IPreferences>(&preferences);
  }
  ~LocalizationTest() override {
    world.services().Remove<platform::IPreferences>();
    world.services().Remove<platform::IAssetSource>();
  }

  // The localization as the game plugs it: as its translations and as itself.
  Localization& Plugged() {
    // Each call builds a new object and restores the language from the same preferences, so a test
    // can act out several starts in a row. Restore comes last, when the object is already
    // reachable through the world.
    localization = std::make_unique<Localization>(assets);
    plugs[0] = world.parts().PlugStandIn<ITranslations>(*localization);
    plugs[1] = world.parts().PlugStandIn<Localization>(*localization);
    localization->Restore(world);
    return *localization;
  }

  platform::Text& MakeText(const std::string& name) {
    return world.CreateGameObject(name).AddComponent<platform::Text>();
  }

  FakeAssets assets;
  platform::MemoryPreferences preferences;
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock};
  std::unique_ptr<Localization> localization;
  // Declared after the world and the localization, so the plugs are destroyed while both still
  // exist.
  platform::PartPlug plugs[2];
};

TEST_F(LocalizationTest, ELanguageValuesFollowThePanelOrderAndChineseHasNone) {
  const char* names[] = {"English", "French",   "Japanese",   "Italian",    "Korean", "Portuguese", "Russian",
                         "Spanish", "Deutsche", "Indonesian", "Vietnamese", "Hindi",  "Thai"};
  // Value, name and place in the list must agree, because the list is indexed by the value.
  // Chinese has no value and so has to stand last; further forward it would shift the others.
  for (int value = 0; value < kELanguageCount; ++value) {
    SCOPED_TRACE(names[value]);
    EXPECT_EQ(ELanguageName(static_cast<ELanguage>(value)), names[value]);
    EXPECT_EQ(ELanguageFromName(names[value]), static_cast<ELanguage>(value));
    EXPECT_EQ(Languages14()[static_cast<std::size_t>(value)].name, names[value]) << "the panel's order";
  }
  EXPECT_FALSE(ELanguageFromName("Chinese").has_value());
  EXPECT_EQ(Languages14().back().name, "Chinese");
  EXPECT_EQ(FindLanguage("Vietnamese")->code, "vn") << "the in-house labels' own code";
}

TEST_F(LocalizationTest, ASwitchReachesBoundTextsLabelsAndThePreferenceAtOnce) {
  Localization& texts = Plugged();
  platform::Text& play = MakeText("Play");
  BindKey(play, "play");
  platform::Text& left = MakeText("Left");
  // The extra argument takes the place of {0}, so this reads "3 left" and later "Encore 3".
  BindKey(left, "left", "3");
  platform::GameObject& labelObject = world.CreateGameObject("Label");
  labelObject.AddComponent<platform::Text>();
  labelObject.AddComponent<LabelLanguages>().KEY = "play";
  platform::Text& hidden = MakeText("Hidden");
  BindKey(hidden, "play");
  hidden.gameObject().SetActive(false);
  loop.RunFrame();
  EXPECT_EQ(play.text(), "Play");
  EXPECT_EQ(left.text(), "3 left");
  EXPECT_EQ(labelObject.GetComponent<platform::Text>()->text(), "Play") << "the in-house labels read the same table";

  ASSERT_TRUE(texts.SetCurrentLanguage(world, "French"));
  // No frame has run since the switch: the label must already show French here, while the bound
  // texts are read only after the next frame.
  EXPECT_EQ(labelObject.GetComponent<platform::Text>()->text(), "Jouer") << "labels change with the switch itself";
  loop.RunFrame();
  EXPECT_EQ(play.text(), "Jouer");
  EXPECT_EQ(left.text(), "Encore 3");
  // A lookup goes from the current table to the English one and ends at the key itself: only_en is
  // found in the second step, nowhere in neither.
  EXPECT_EQ(texts.Translate("only_en"), "English only") << "a key the table lacks shows its English text";
  EXPECT_EQ(texts.Translate("nowhere"), "nowhere");
  EXPECT_EQ(preferences.GetString(kLanguagePreference), "French");

  // No frame runs between showing the text and reading it, so the catching up has to happen in the
  // activation itself.
  hidden.gameObject().SetActive(true);
  EXPECT_EQ(hidden.text(), "Jouer") << "a text shown again after the switch catches up";
}

TEST_F(LocalizationTest, TheStoredChoiceIsTakenAtStartAndAnUnusableOneFallsBackToEnglish) {
  struct Case {
    const char* stored;
    const char* current;
    const char* play;
  };
  const Case cases[] = {
      {"French", "French", "Jouer"},
      {"Chinese", "Chinese", "开始"},
      {"Klingon", "English", "Play"},
      {"Thai", "English", "Play"},  // no table packaged
  };
  // Klingon is no known language and Thai is known but has no table; both must end in English.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    platform::LogCapture log;
    preferences.SetString(kLanguagePreference, c.stored);
    Localization& texts = Plugged();
    EXPECT_EQ(texts.CurrentLanguage(), c.current);
    EXPECT_EQ(texts.Translate("play"), c.play);
    // This goes through the world, so it shows that the plug of this round has taken over from the
    // round before.
    EXPECT_EQ(Language::Of(world).GetKey("play"), c.play);
  }
}

TEST_F(LocalizationTest, ASwitchThatCannotBeMadeChangesNothing) {
  platform::LogCapture log;
  Localization& texts = Plugged();
  // Starting from Vietnamese tells "unchanged" apart from a fallback to English, which would
  // otherwise look the same.
  ASSERT_TRUE(texts.SetCurrentLanguage(world, "Vietnamese"));
  const std::uint64_t revision = texts.revision();
  EXPECT_FALSE(texts.SetCurrentLanguage(world, "Thai")) << "no table";
  EXPECT_FALSE(texts.SetCurrentLanguage(world, "Elvish"));
  EXPECT_EQ(texts.CurrentLanguage(), "Vietnamese");
  EXPECT_EQ(texts.revision(), revision);
  EXPECT_EQ(texts.Translate("play"), "Chơi");
  EXPECT_EQ(preferences.GetString(kLanguagePreference), "Vietnamese");
  EXPECT_TRUE(texts.HasTable("French"));
  EXPECT_FALSE(texts.HasTable("Thai"));
}

}  // namespace
}  // namespace lumidell
