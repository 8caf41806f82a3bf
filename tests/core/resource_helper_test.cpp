// The resource catalogue: amounts by item id and level, icons and animated templates through the
// bundles and the icon table with their fallbacks, the packaged tutorial overlays, and the task
// flags.

#include "core/app/resource_helper.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/ports/asset_bundles.h"
#include "platform/base/asset_store.h"
#include "platform/base/log.h"
#include "platform/engine/main_loop.h"
#include "platform/engine/world.h"

namespace lumidell {
namespace {

// Stands in for the packaged assets from memory. A path with no entry in `texts` gives a NotFound
// error, not an empty text, so erasing "icons" shows the catalogue a table that is not there.
class TextAssets final : public platform::IAssetSource {
 public:
  platform::Result<std::string> LoadText(std::string_view path) const override {
    auto it = texts.find(std::string(path));
    if (it == texts.end()) return platform::Error{"no asset " + std::string(path), platform::ErrorKind::NotFound};
    return it->second;
  }
  // A std::string carries raw bytes as well as text, so both reads share one map and one NotFound
  // error.
  platform::Result<std::string> LoadBytes(std::string_view path) const override { return LoadText(path); }
  std::map<std::string, std::string> texts;
};

// A bundle holding pictures and templates by name.
class FakeBundle final : public IAssetBundle {
 public:
  explicit FakeBundle(std::string tag) : tag_(std::move(tag)) {}
  // The held name comes back with "@" and the bundle's tag, so a test can tell which bundle
  // answered: "icon_1001_1_1" from the season bundle reads "icon_1001_1_1@season". No emoji or
  // tint is set here, so one seen on such an icon came from somewhere else.
  std::optional<IconSprite> LoadSprite(std::string_view name) const override {
    for (const std::string& held : sprites) {
      if (held == name) return IconSprite{held + "@" + tag_};
    }
    return std::nullopt;
  }
  // Hands out the very reference the test stored, so that tests can compare by identity. An
  // unknown name gives null.
  TemplateRef LoadTemplate(std::string_view name) const override {
    auto it = templates.find(std::string(name));
    return it == templates.end() ? nullptr : it->second;
  }
  std::vector<std::string> sprites;
  std::map<std::string, TemplateRef> templates;

 private:
  std::string tag_;
};

// A name that is not in `loaded` counts as a bundle that is not loaded. The map only borrows its
// pointers: each bundle is a local of the test and must live as long as lookups are made.
class FakeBundles final : public ILoadedBundles {
 public:
  const IAssetBundle* GetLoadedBundle(std::string_view name) const override {
    auto it = loaded.find(std::string(name));
    return it == loaded.end() ? nullptr : it->second;
  }
  std::map<std::string, const IAssetBundle*> loaded;
};

// The keys are bare item ids, without the "icon_" prefix that bundle names carry. Two entries are
// bad on purpose: "broken" has no emoji and is dropped, while "pale" has a tint that is no hex
// colour and is kept in white.
constexpr const char* kIcons = R"({
  "5_1_3": {"emoji": "🧈", "tint": "#EDD9BE"},
  "Coin": {"emoji": "🪙", "tint": "#FFE9A8"},
  "QuestionMask": {"emoji": "❔", "tint": "#DDDDDD"},
  "broken": {"tint": "#FFFFFF"},
  "pale": {"emoji": "🌫", "tint": "grey"}
})";

class ResourceHelperTest : public ::testing::Test {
 protected:
  // Both sources are registered before a test can call Make(), so a catalogue finds them from its
  // first moment. The world is given addresses of fixture members, not copies, so a test can still
  // change `assets` or `templates` afterwards.
  ResourceHelperTest() {
    assets.texts["icons"] = kIcons;
    world.services().Set<platform::IAssetSource>(&assets);
    world.services().Set<ITemplateSource>(&templates);
  }
  // This body runs while every member is still alive, so the services are unregistered before the
  // objects they point to go away.
  ~ResourceHelperTest() override {
    world.services().Remove<platform::IAssetSource>();
    world.services().Remove<ITemplateSource>();
  }

  // The two callbacks read `enteredEvent` and `doneTasks` when they are called, so a test can
  // change them after Make(). Each call adds another catalogue to the same world, which owns it.
  // No frame is run here, so work done at start has to wait for loop.RunFrame().
  ResourceHelper& Make() {
    ResourceHelperServices services;
    services.bundles = &bundles;
    services.enteredEventID = [this] { return enteredEvent; };
    services.isDoneTask = [this](std::string_view id) { return doneTasks.count(std::string(id)) > 0; };
    return world.CreateGameObject("ResourceHelper").AddComponent<ResourceHelper>(std::move(services));
  }

  TextAssets assets;
  TemplateLibrary templates;
  FakeBundles bundles;
  // Empty means that no event is entered. A number selects the bundle named after it: 100 leads to
  // "event100".
  std::optional<int> enteredEvent;
  std::set<std::string> doneTasks;
  platform::ManualClock clock;
  // Declared after everything the catalogue borrows, since members are destroyed in reverse order:
  // the loop goes first, then the world with its catalogues, then the clock, bundles and sources.
  platform::World world{clock};
  platform::MainLoop loop{world, clock};
};

// The last part of an id is a level counted from one: "20_4_4" reads entry 3 of its table, which
// is 20. Level 0, a level past the end, an id without a table and an id that does not have exactly
// three parts give no amount.
TEST_F(ResourceHelperTest, AmountsByItemIdAreTheTableEntryAtLevelMinusOne) {
  ResourceHelper& catalogue = Make();
  const struct {
    const char* id;
    std::optional<int> amount;
  } cases[] = {
      {"20_4_1", 1},
      {"20_4_4", 20},
      {"20_4_6", 120},
      {"22_4_5", 100},
      {"35_4_4", 20},
      {"36_4_5", 50},
      {"1023_4_2", 3},
      {"1123_4_3", 8},
      {"27_4_5", 57600},
      {"20_4_7", std::nullopt},
      {"20_4_0", std::nullopt},
      {"35_4_5", std::nullopt},
      {"5_1_3", std::nullopt},
      {"20_4", std::nullopt},
      {"20_4_2_1", std::nullopt},
      {"coin", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(catalogue.GetItemAmount(c.id), c.amount) << c.id;

  // With two entries left, level 2 reads entry 1, which is 10. Level 4 would need entry 3, so it
  // now has no amount, though the default table gave 20.
  catalogue.GoldItem = {5, 10};
  EXPECT_EQ(catalogue.GetItemAmount("20_4_2"), 10) << "the scene's table replaces the default";
  EXPECT_EQ(catalogue.GetItemAmount("20_4_4"), std::nullopt);
}

TEST_F(ResourceHelperTest, IconsComeFromTheIconBundleThenTheEnteredEventsThenTheQuestionMark) {
  FakeBundle season("season");
  // The season also holds "icon_5_1_3", so the later check for the butter emoji would fail if an
  // event's bundle were asked before the icon table.
  season.sprites = {"icon_1001_1_1", "icon_5_1_3"};
  FakeBundle event100("event100");
  event100.sprites = {"icon_1002_1_1"};
  bundles.loaded = {{"ss_event100", &season}, {"event100", &event100}};
  ResourceHelper& catalogue = Make();

  // No "iconitem" bundle is loaded yet, so the name comes back without an "@" tag.
  const IconSprite butter = catalogue.GetIconSprite("5_1_3");
  EXPECT_EQ(butter.name, "icon_5_1_3");
  EXPECT_EQ(butter.emoji, "🧈") << "the icon table stands in for \"iconitem\"";
  EXPECT_EQ(butter.tint, platform::Color::FromRgb(0xEDD9BE));
  EXPECT_EQ(catalogue.GetIconSprite("1001_1_1"), catalogue.QuestionMask) << "no event entered: no event bundle";
  EXPECT_EQ(catalogue.QuestionMask.emoji, "❔");
  EXPECT_EQ(catalogue.IconCoin.emoji, "🪙");

  // The same catalogue sees the change, because the event is asked for at each lookup and not
  // stored when the catalogue is made.
  enteredEvent = 100;
  EXPECT_EQ(catalogue.GetIconSprite("1001_1_1").name, "icon_1001_1_1@season");
  EXPECT_EQ(catalogue.GetIconSprite("1002_1_1").name, "icon_1002_1_1@event100");
  EXPECT_EQ(catalogue.GetIconSprite("9_9_9"), catalogue.QuestionMask);
  EXPECT_EQ(catalogue.GetIconSprite("5_1_3").emoji, "🧈") << "the icon bundle comes first";

  FakeBundle iconitem("iconitem");
  iconitem.sprites = {"icon_5_1_3"};
  bundles.loaded["iconitem"] = &iconitem;
  EXPECT_EQ(catalogue.GetIconSprite("5_1_3").name, "icon_5_1_3@iconitem") << "a loaded bundle replaces the table";
  EXPECT_EQ(catalogue.GetIconSprite("5_1_3").tint, platform::Color::FromRgb(0xEDD9BE)) << "and keeps the table's tint";
}

TEST_F(ResourceHelperTest, AnimatedTemplatesFollowTheSameBundlesAndElseAreNull) {
  TemplateRef inIcons = MakeTemplate("a", nullptr);
  TemplateRef inSeason = MakeTemplate("b", nullptr);
  TemplateRef inEvent = MakeTemplate("c", nullptr);
  FakeBundle iconitem("iconitem");
  iconitem.templates = {{"5_1_3", inIcons}};
  FakeBundle season("season");
  season.templates = {{"1001_1_1", inSeason}};
  // The number differs from the season's on purpose: "ss_event100" is searched whatever event is
  // entered, while "event1" is searched only when event 1 is.
  FakeBundle event1("event1");
  event1.templates = {{"1002_1_1", inEvent}};
  bundles.loaded = {{"iconitem", &iconitem}, {"ss_event100", &season}, {"event1", &event1}};
  ResourceHelper& catalogue = Make();

  EXPECT_EQ(catalogue.GetPfAnimatedItem("5_1_3"), inIcons);
  EXPECT_EQ(catalogue.GetPfAnimatedItem("1001_1_1"), inSeason) << "the season bundle needs no entered event";
  // The bundle is loaded and holds the template, but its event is not entered. Unlike icons,
  // templates have no placeholder, so the answer is null.
  EXPECT_EQ(catalogue.GetPfAnimatedItem("1002_1_1"), nullptr);
  enteredEvent = 1;
  EXPECT_EQ(catalogue.GetPfAnimatedItem("1002_1_1"), inEvent);
  EXPECT_EQ(catalogue.GetPfAnimatedItem("7_7_7"), nullptr);
}

TEST_F(ResourceHelperTest, TutorialOverlaysLoadFromTheirPackagedPaths) {
  TemplateRef merge3 = MakeTemplate("MergeTutorial3", nullptr);
  TemplateRef story = MakeTemplate("ConversationStory", nullptr);
  templates.Add("Tutorials/MergeTutorial3", merge3);
  templates.Add("Tutorials/ConversationStory", story);
  ResourceHelper& catalogue = Make();
  // The number is appended to the path, so 3 loads "Tutorials/MergeTutorial3". Nothing is
  // registered for 4, and that gives null, not an error.
  EXPECT_EQ(catalogue.GetMergeTutorialCanvas(3), merge3);
  EXPECT_EQ(catalogue.GetConversationStory(), story);
  EXPECT_EQ(catalogue.GetMergeTutorialCanvas(4), nullptr);
  EXPECT_EQ(catalogue.GetTutorialCoreLoopEvent(), nullptr);
}

TEST_F(ResourceHelperTest, ReplacementPicturesAndHighlightsByName) {
  ResourceHelper& catalogue = Make();
  // Two pictures share one name and only the first has an emoji, so the emoji shows which of them
  // was returned.
  catalogue.HotFix = {IconSprite{"CH0_ROOM0_1_1_ICON", std::nullopt, "🛋"}, IconSprite{"CH0_ROOM0_1_1_ICON"}};
  catalogue.EffectItemHightLightBlue = {"27_4_1"};
  ASSERT_TRUE(catalogue.GetHotFixSprite("CH0_ROOM0_1_1_ICON"));
  EXPECT_EQ(catalogue.GetHotFixSprite("CH0_ROOM0_1_1_ICON")->emoji, "🛋") << "the first of that name";
  EXPECT_FALSE(catalogue.GetHotFixSprite("CH0_ROOM0_1_2_ICON"));
  EXPECT_TRUE(catalogue.CanEffectItemHightLightBlue("27_4_1"));
  EXPECT_FALSE(catalogue.CanEffectItemHightLightBlue("27_4_2"));
}

TEST_F(ResourceHelperTest, TaskFlagsAreReadAtStartAndOnlyEverSet) {
  doneTasks = {"0_1_8", "1_5_1", "0_1_3"};
  ResourceHelper& catalogue = Make();
  // The flags are filled when the component starts, which takes a frame. Without this line they
  // would all still be false.
  loop.RunFrame();
  EXPECT_TRUE(catalogue.IsDoneTask0_1_8);
  EXPECT_TRUE(catalogue.IsDoneTask1_5_1);
  EXPECT_FALSE(catalogue.IsDoneTask0_1_4);
  EXPECT_FALSE(catalogue.IsDoneTask0_1_9);

  catalogue.SetDoneTaskFlag("0_1_9");
  // An id that has no flag must be accepted quietly and leave the other flags as they were.
  catalogue.SetDoneTaskFlag("0_1_99");
  EXPECT_TRUE(catalogue.IsDoneTask0_1_9);
  EXPECT_FALSE(catalogue.IsDoneTask0_1_12);
}

TEST_F(ResourceHelperTest, ABrokenOrMissingIconTableLeavesTheQuestionMark) {
  // Three ways to fail: valid JSON with the wrong root, JSON cut off in the middle, and no table
  // at all, for which nullptr stands.
  for (const char* text : std::initializer_list<const char*>{"[1, 2]", "{\"5_1_3\": ", nullptr}) {
    SCOPED_TRACE(text ? text : "no table");
    if (text) {
      assets.texts["icons"] = text;
    } else {
      assets.texts.erase("icons");
    }
    // Opened before Make(), so that complaints logged while the catalogue is being made are caught
    // too.
    platform::LogCapture log;
    ResourceHelper& catalogue = Make();
    const IconSprite icon = catalogue.GetIconSprite("5_1_3");
    EXPECT_EQ(icon, catalogue.QuestionMask);
    EXPECT_FALSE(icon.emoji.empty()) << "the question mark still shows something";
    EXPECT_TRUE(log.ContainsFragment("ResourceHelper:"));
  }
}

TEST(IconTableTest, SkipsEntriesWithoutAnEmojiAndWhitensBadTints) {
  platform::LogCapture log;
  auto table = IconTable::Parse(kIcons);
  ASSERT_TRUE(table.ok());
  // Five entries less "broken" leaves four; "pale" still counts.
  EXPECT_EQ(table->size(), 4);
  EXPECT_FALSE(table->Find("broken"));
  EXPECT_EQ(table->Find("pale")->tint, platform::Color::White());
  // LoadSprite takes off the "icon_" prefix and looks up "Coin", while Find takes the bare key.
  // That lets the table answer to the same names as a real bundle.
  EXPECT_EQ(table->LoadSprite("icon_Coin")->emoji, "🪙");
  EXPECT_FALSE(table->LoadSprite("Coin")) << "the bundle's names carry the prefix";
  EXPECT_TRUE(log.ContainsFragment("\"broken\" has no emoji"));
}

}  // namespace
}  // namespace lumidell
