// The language chooser: its toggles against ELanguage (Chinese lit by its own toggle), a switch
// from a toggle, and the languages without texts that cannot be picked.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/app/localization.h"
#include "core/ui/panel_stack.h"
#include "platform/base/asset_store.h"
#include "platform/base/log.h"
#include "platform/base/memory_preferences.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shell/settings/languages_panel.h"

namespace lumidell::shell {
namespace {

// An asset source in memory: a test decides which texts exist by filling the map, and any other
// path gives a NotFound error.
class FakeAssets final : public platform::IAssetSource {
 public:
  // The transparent comparison lets find take the string_view as it is, without making a string
  // first.
  std::map<std::string, std::string, std::less<>> texts;
  platform::Result<std::string> LoadText(std::string_view path) const override {
    const auto found = texts.find(path);
    if (found == texts.end()) return platform::Error{"missing " + std::string(path), platform::ErrorKind::NotFound};
    return found->second;
  }
  platform::Result<std::string> LoadBytes(std::string_view path) const override { return LoadText(path); }
};

// The only entry holds the language's own name, so a label showing txt_language tells which table
// is in use: Table("Japanese") makes it read "Japanese".
std::string Table(const std::string& language) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Languages><item key=\"txt_language\">" + language +
         "</item></Languages>";
}

// Every language has its texts but Hindi.
FakeAssets EveryTableButHindi() {
  FakeAssets assets;
  for (const LanguageInfo& info : Languages14()) {
    // The key is the folder and the language code with no extension, and has to match the path
    // asked for exactly.
    if (info.name != "Hindi") assets.texts["Languages/" + std::string(info.code)] = Table(std::string(info.name));
  }
  return assets;
}

// Opens the chooser on a canvas with real localization over the fake texts. The assets are
// declared before the localization that refers to them, and the plugs after the world, so they are
// released before it goes.
struct Chooser : ::testing::Test {
  Chooser() {
    world.services().Set<platform::IAssetSource>(&assets);
    world.services().Set<platform::IPreferences>(&preferences);
    // One localization object fills two ports, as lookups go by type and the interface and the
    // class are separate ports.
    plugs[0] = world.parts().PlugStandIn<ITranslations>(localization);
    plugs[1] = world.parts().PlugStandIn<Localization>(localization);
    canvas = &platform::CreateCanvasRoot(world, "Canvas");
  }
  ~Chooser() override {
    world.services().Remove<platform::IPreferences>();
    world.services().Remove<platform::IAssetSource>();
  }
  LanguagesPanel& Open() {
    LanguagesPanel& panel = OpenLanguagesPanel(*canvas);
    loop.RunFrame();
    return panel;
  }
  // Gives the index of the lit toggle, or -1 when none is lit. With 0 and 13 both lit, the check
  // fails at 13 and 13 is returned.
  int Lit(LanguagesPanel& panel) {
    int lit = -1;
    for (std::size_t i = 0; i < panel.toogles.size(); ++i) {
      if (panel.toogles[i]->isOn()) {
        EXPECT_EQ(lit, -1) << "one toggle at most";
        lit = static_cast<int>(i);
      }
    }
    return lit;
  }

  FakeAssets assets = EveryTableButHindi();
  platform::MemoryPreferences preferences;
  Localization localization{assets};
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock};
  platform::PartPlug plugs[2];
  platform::GameObject* canvas = nullptr;
};

// Chinese sits at 13, one past the ELanguage values, which is why the list is kELanguageCount + 1
// long.
TEST_F(Chooser, TheToggleOfTheCurrentLanguageIsLitChineseByItsOwn) {
  const struct {
    const char* language;
    int toggle;
  } cases[] = {{"English", 0}, {"French", 1}, {"Deutsche", 8}, {"Vietnamese", 10}, {"Thai", 12}, {"Chinese", 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // The language is set before the panel opens, so this checks what the panel lights by itself,
    // without a click.
    ASSERT_TRUE(localization.SetCurrentLanguage(world, c.language));
    LanguagesPanel& panel = Open();
    ASSERT_EQ(panel.toogles.size(), static_cast<std::size_t>(kELanguageCount + 1));
    EXPECT_EQ(Lit(panel), c.toggle);
    EXPECT_EQ(panel.toogles[static_cast<std::size_t>(c.toggle)]->gameObject().name(),
              std::string("Toggle") + c.language);
    EXPECT_EQ(panel.panelType, PanelType::LanguagesPanel);
    EXPECT_TRUE(BasePanel::IsShowing(world, PanelType::LanguagesPanel));
    panel.OnClickClose();
    // Closing takes time; the wait lets this panel leave before the next case opens its own.
    loop.RunFor(0.5);
    EXPECT_FALSE(BasePanel::IsShowing(world, PanelType::LanguagesPanel));
  }
}

TEST_F(Chooser, AToggleSwitchedOnChangesTheLanguageAndTheTitleFollows) {
  LanguagesPanel& panel = Open();
  auto* title = panel.gameObject().GetComponentInChildren<platform::Text>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "English");

  panel.toogles[static_cast<std::size_t>(ELanguage::Japanese)]->SetIsOn(true);
  loop.RunFrame();
  EXPECT_EQ(localization.CurrentLanguage(), "Japanese");
  // The choice is stored as well as applied, under the preference key.
  EXPECT_EQ(preferences.GetString(kLanguagePreference), "Japanese");
  EXPECT_EQ(title->text(), "Japanese");
  EXPECT_EQ(Lit(panel), static_cast<int>(ELanguage::Japanese)) << "the group turned English off";

  // No frame runs before the next check, so the language has to change within the SetIsOn call
  // itself.
  panel.toogles[kELanguageCount]->SetIsOn(true);
  EXPECT_EQ(localization.CurrentLanguage(), "Chinese");
  // Switching one toggle on turns another off, and that one reports too; if the off report
  // counted, the old language could come back.
  panel.OnClickToggle("French", false);
  EXPECT_EQ(localization.CurrentLanguage(), "Chinese") << "a toggle switched off does nothing";
}

// Hindi is the one language left out of the fake texts, and Thai shows that the others stay open
// to picking.
TEST_F(Chooser, ALanguageWithoutTextsCannotBePicked) {
  platform::LogCapture log;
  LanguagesPanel& panel = Open();
  platform::Toggle& hindi = *panel.toogles[static_cast<std::size_t>(ELanguage::Hindi)];
  EXPECT_FALSE(hindi.IsInteractable());
  EXPECT_TRUE(panel.toogles[static_cast<std::size_t>(ELanguage::Thai)]->IsInteractable());
  // Even switched on from code, it leaves the language as it was and the toggles showing it.
  hindi.SetIsOn(true);
  EXPECT_EQ(localization.CurrentLanguage(), "English");
  // Index 0 is English. Lit also fails if Hindi stayed on beside it, so the refused toggle must
  // have gone back off.
  EXPECT_EQ(Lit(panel), 0);
}

}  // namespace
}  // namespace lumidell::shell
