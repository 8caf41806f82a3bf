// The in-house label tables and the label components.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "core/app/language.h"
#include "core/app/table_translations.h"
#include "platform/base/asset_store.h"
#include "platform/base/log.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"
#include "platform/ui/text.h"

namespace lumidell {
namespace {

// Stands in for the packaged assets with a map in memory. A path that is not in it fails with
// NotFound, which is how a missing language table is acted out.
class FakeAssets final : public platform::IAssetSource {
 public:
  // std::less<> lets find take the string_view as it is, without building a std::string.
  std::map<std::string, std::string, std::less<>> texts;
  platform::Result<std::string> LoadText(std::string_view path) const override {
    const auto found = texts.find(path);
    if (found == texts.end()) return platform::Error{"missing " + std::string(path), platform::ErrorKind::NotFound};
    return found->second;
  }
  platform::Result<std::string> LoadBytes(std::string_view path) const override { return LoadText(path); }
};

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

TEST(LanguageTable, ReadsItemsByTheFormatsRules) {
  // A later item with the same key wins, a line break at the end goes whether it is LF or CRLF,
  // tags inside an item vanish while their text stays, and an empty item keeps its key.
  const std::string xml = std::string(kDeclaration) +
                          "<Languages>\n"
                          "  <item key=\"plain\">Hello</item>\n"
                          "  <note key=\"skipped\">not an item</note>\n"
                          "  <item key=\"twice\">first</item>\n"
                          "  <item key=\"twice\">later</item>\n"
                          "  <item key=\"lf\">Line&#10;</item>\n"
                          "  <item key=\"crlf\">Line&#13;&#10;</item>\n"
                          "  <item key=\"nested\">A <b>bold</b> word</item>\n"
                          "  <item key=\"empty\"></item>\n"
                          "</Languages>\n";
  const LanguageTable table = Language::ReadXML(xml);
  const LanguageTable expected = {{"plain", "Hello"}, {"twice", "later"},        {"lf", "Line"},
                                  {"crlf", "Line"},   {"nested", "A bold word"}, {"empty", ""}};
  // Whole tables are compared, so the key of the note element must be absent too.
  EXPECT_EQ(table, expected);
}

TEST(LanguageTable, BadTextsGiveAnEmptyTable) {
  platform::LogCapture log;
  // The last text is well-formed and holds an item, but it has no XML declaration, and the result
  // is still an empty table. The other tests put the declaration first for this reason.
  for (const std::string& xml :
       {std::string(""), std::string("not xml <"), std::string(kDeclaration),
        std::string(kDeclaration) + "<Languages/>", std::string("<Languages><item key=\"a\">b</item></Languages>")}) {
    SCOPED_TRACE(xml);
    EXPECT_TRUE(Language::ReadXML(xml).empty());
  }
}

class LabelTest : public ::testing::Test {
 protected:
  LabelTest() {
    assets.texts["Languages/vn"] =
        std::string(kDeclaration) + "<Languages><item key=\"hi\">Xin chào</item></Languages>";
    // The doubled backslash puts a backslash and an n into the table, not a line break. The angle
    // text is escaped twice: reading the XML leaves entities in the text, and GetKey then turns
    // those into brackets.
    assets.texts["Languages/en"] = std::string(kDeclaration) +
                                   "<Languages>"
                                   "<item key=\"hi\">  Hello  </item>"
                                   "<item key=\"two\">first\\nsecond</item>"
                                   "<item key=\"angle\">&amp;lt;b&amp;gt; \\n</item>"
                                   "</Languages>";
    world.services().Set<platform::IAssetSource>(&assets);
  }
  // The services were given a pointer to assets, so it is withdrawn while both still exist.
  ~LabelTest() override { world.services().Remove<platform::IAssetSource>(); }

  LabelLanguages& MakeLabel(const std::string& name, const std::string& key, bool withText = true) {
    platform::GameObject& go = world.CreateGameObject(name);
    if (withText) go.AddComponent<platform::Text>();
    auto& label = go.AddComponent<LabelLanguages>();
    label.KEY = key;
    return label;
  }
  std::string Shown(const LabelLanguages& label) { return label.gameObject().GetComponent<platform::Text>()->text(); }

  FakeAssets assets;
  // The clock comes before world and loop because both are built on it, and members are destroyed
  // in reverse order.
  platform::ManualClock clock;
  platform::World world{clock};
  platform::MainLoop loop{world, clock};
};

TEST_F(LabelTest, WithNoLanguageOnALabelShowsItsKeyTrimmed) {
  LabelLanguages& label = MakeLabel("Title", "  txt_title \n");
  loop.RunFrame();
  // With no table loaded the label still trims what it shows, while GetKey hands back its argument
  // with the spaces in place.
  EXPECT_EQ(Shown(label), "txt_title");
  EXPECT_FALSE(Language::Of(world).GetLanguageDictionary().has_value());
  EXPECT_EQ(Language::Of(world).GetKey(" hi "), " hi ") << "the key comes back unchanged";
}

TEST_F(LabelTest, GetKeyReplacesLineBreaksAndAngleBracketsThenTrims) {
  Language& language = Language::Of(world);
  language.LoadLanguageFile(Languages::en);
  EXPECT_EQ(language.GetKey("hi"), "Hello");
  EXPECT_EQ(language.GetKey("two"), "first\nsecond");
  EXPECT_EQ(language.GetKey("angle"), "<b>") << "trimmed after the replacements";
  EXPECT_EQ(language.GetKey("missing"), "missing");
  // Loading another language replaces the current table, so the same key now gives the other text.
  language.LoadLanguageFile(Languages::vn);
  EXPECT_EQ(language.GetKey("hi"), "Xin chào");
}

TEST_F(LabelTest, LabelsRegisterOnceLeaveWhenDestroyedAndFollowALanguageChange) {
  LabelLanguages& hello = MakeLabel("Hello", "hi");
  platform::GameObject& tmpObject = world.CreateGameObject("Rich");
  tmpObject.AddComponent<platform::Text>();
  auto& rich = tmpObject.AddComponent<LabelLanguagesTMP>();
  rich.KEY = "two";
  loop.RunFrame();
  Language& language = Language::Of(world);
  // The frame has already registered both labels, in the order they were made; adding one again by
  // hand must not list it twice.
  language.AddLableLanguage(hello);
  EXPECT_EQ(language.labels(), (std::vector<LabelLanguages*>{&hello, &rich}));

  // No frame runs between the change and the checks, so the registered labels must be rewritten
  // within the call.
  language.ChangeLanguage(Languages::en);
  EXPECT_EQ(Shown(hello), "Hello");
  EXPECT_EQ(Shown(rich), "first\nsecond");

  // The list holds plain pointers, so a label that is destroyed must come off it before a later
  // language change goes through the list.
  world.DestroyImmediate(tmpObject);
  EXPECT_EQ(language.labels(), (std::vector<LabelLanguages*>{&hello}));
}

TEST_F(LabelTest, ALabelWithoutATextLogsItsObject) {
  platform::LogCapture log;
  MakeLabel("Orphan", "hi", false);
  loop.RunFrame();
  EXPECT_TRUE(log.Contains("Null Orphan"));
}

TEST_F(LabelTest, AMissingTableIsLoggedAndLeavesKeys) {
  // With the table gone, the change logs the path that failed to load, and lookups fall back to
  // the key.
  assets.texts.erase("Languages/vn");
  platform::LogCapture log;
  Language& language = Language::Of(world);
  language.ChangeLanguage(Languages::vn);
  EXPECT_EQ(language.GetKey("hi"), "hi");
  EXPECT_TRUE(log.ContainsFragment("Languages/vn"));
}

TEST(PackagedLanguage, TheEnglishTableReadsByTheseRules) {
  const char* folder = std::getenv("LUMIDELL_RESOURCES");
  // The test needs the packaged resources, and the environment says where they are; without that
  // it is skipped, not failed.
  if (!folder) GTEST_SKIP() << "LUMIDELL_RESOURCES is not set";
  platform::AssetStore store{folder};
  auto text = store.LoadText("Languages/en");
  ASSERT_TRUE(text.ok()) << text.message();
  const LanguageTable table = Language::ReadXML(*text);
  EXPECT_GT(table.size(), 20u);
  EXPECT_EQ(table.at("txt_no_internet"), "No internet connection.");

  // The game's texts by key come from the same table; a key it lacks, or no table at all,
  // shows the key itself.
  const TableTranslations texts(store);
  EXPECT_EQ(texts.Translate("PushNotificationType_Noti_Night_title"), "A cosy evening?");
  EXPECT_EQ(texts.Translate("no_such_key"), "no_such_key");
  platform::LogCapture log;
  // The folder is one that should not exist, so no table can be loaded; building the object must
  // still succeed and leave lookups working.
  const TableTranslations none(platform::AssetStore{std::filesystem::temp_directory_path() / "lumidell-no-assets"});
  EXPECT_EQ(none.Translate("txt_no_internet"), "txt_no_internet");
  EXPECT_TRUE(log.ContainsFragment("Languages/en"));
}

}  // namespace
}  // namespace lumidell
