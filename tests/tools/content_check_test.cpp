/*
 * Tests the content checker from both sides: the shipped resources must pass without a problem,
 * and a copy damaged in a known way must be reported with the expected line. Most of the damage
 * sits in one table, whose cases each copy the whole resource folder to a temporary place, change
 * it through the JSON, text or bundle helpers, and run CheckContent on the result. The shipped
 * folder is only read, so the tests do not affect one another. The edits rely on ids, row
 * positions and exact text in the shipped content, so a change there can call for a change here.
 */
#include "tools/content_check/content_check.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/bundle/bundle_file.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::content_check {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path ShippedResources() {
  if (const char* env = std::getenv("LUMIDELL_RESOURCES"); env != nullptr && *env != '\0') return env;
  return LUMIDELL_SOURCE_RESOURCES;
}

// Puts each problem on its own line, so a test can search the whole report for part of one line
// and print all of it when the search fails.
std::string Lines(const Report& report) {
  std::string text;
  for (const Problem& problem : report.problems) text += FormatProblem(problem) + "\n";
  return text;
}

json ReadJson(const fs::path& path) { return json::parse(testkit::ReadFile(path)); }
// The file is written anew from the parsed value: spacing and key order may differ from the
// shipped text, while the data stays the same apart from the edit.
void WriteJson(const fs::path& path, const json& value) { testkit::WriteFile(path, value.dump(1)); }

// Applies `edit` to the row of a root-array text whose `key` field is `id`.
void EditRow(const fs::path& dir, const std::string& file, const std::string& key, const std::string& id,
             const std::function<void(json&)>& edit) {
  json rows = ReadJson(dir / file);
  // ASSERT_TRUE below only leaves this helper, not the test that called it. The test is marked
  // failed, the file stays as it was, and the caller carries on.
  bool found = false;
  for (json& row : rows) {
    // A row without the key compares as an empty string and is passed over. There is no early
    // exit, so several rows with the same id would all be edited.
    if (row.value(key, "") == id) {
      edit(row);
      found = true;
    }
  }
  ASSERT_TRUE(found) << file << " has no row " << id;
  WriteJson(dir / file, rows);
}

void EditItem(const fs::path& dir, const std::string& id, const std::function<void(json&)>& edit) {
  EditRow(dir, "Item_Data.json", "ID", id, edit);
}

// Writes the bundle at `path` again without its entry `name`.
void DropFromBundle(const fs::path& path, const std::string& name) {
  // A bundle is not edited in place: its entries are read, copied one by one into a writer under
  // the same bundle name, and the finished bytes replace the file. A `name` the bundle does not
  // hold goes unnoticed here; the case then fails because its expected problem is not reported.
  auto bundle = platform::BundleFile::Load(path);
  ASSERT_TRUE(bundle.ok()) << bundle.message();
  platform::BundleWriter writer(bundle->name());
  for (const platform::BundleEntry& entry : bundle->entries()) {
    if (entry.name == name) continue;
    const std::string bytes(bundle->Bytes(entry));
    // Each entry goes back in as the kind it was, and a sprite keeps its pivot, so the dropped
    // entry is the only intended difference. Whatever is neither sprite nor layout is added as
    // text.
    const bool added = entry.kind == platform::BundleEntryKind::Sprite
                           ? writer.AddSprite(entry.name, bytes, entry.pivotX, entry.pivotY).ok()
                       : entry.kind == platform::BundleEntryKind::Layout ? writer.AddLayout(entry.name, bytes).ok()
                                                                         : writer.AddText(entry.name, bytes).ok();
    ASSERT_TRUE(added) << entry.name;
  }
  auto written = writer.Finish();
  ASSERT_TRUE(written.ok()) << written.message();
  testkit::WriteFile(path, *written);
}

// Replaces the one `from` in the French table by `to`.
void EditFrench(const fs::path& dir, const std::string& from, const std::string& to) {
  const fs::path path = dir / "Languages" / "fr.txt";
  std::string text = testkit::ReadFile(path);
  // Only the first match is replaced, so `from` must be long enough to single out its entry. An
  // empty `to` deletes it, which is how a case makes a key go missing from the translation.
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  testkit::WriteFile(path, text);
}

void EditTask(const fs::path& dir, const std::string& id, const std::function<void(json&)>& edit) {
  EditRow(dir, "Task_Data.json", "TaskID", id, edit);
}

TEST(ContentCheck, ShippedContentPassesAndCoversEveryRoom) {
  // This is the baseline for the broken copies: with no problem in the shipped content, a problem
  // reported for a copy comes from its edit.
  const Report report = CheckContent(ShippedResources());
  EXPECT_TRUE(report.problems.empty()) << Lines(report);
  for (const char* room : {"CH0_ROOM0", "CH0_ROOM1", "CH0_ROOM2", "CH1_ROOM0", "CH1_ROOM1"}) {
    EXPECT_NE(report.summary.find(std::string("Room ") + room), std::string::npos) << room;
  }
  // The first task of the tutorial is listed with what it asks for.
  EXPECT_NE(report.summary.find("0_1_1   CH0_ROOM0_1_1    3_1_3 x1"), std::string::npos) << report.summary;
}

// One way to damage a copy of the resources. `breakIt` gets the root of the copy and may change,
// remove or add files below it.
struct BrokenCopy {
  const char* what;
  std::function<void(const fs::path&)> breakIt;
  const char* expected;  // part of the problem line that must be reported
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description; without
// it, the parameter would be shown as raw bytes.
void PrintTo(const BrokenCopy& broken, std::ostream* out) { *out << broken.what; }

class ContentCheckBroken : public ::testing::TestWithParam<BrokenCopy> {};

TEST_P(ContentCheckBroken, NamesTheProblem) {
  testkit::TempDir temp;
  const fs::path dir = temp / "resources";
  // The copy is complete because the checks compare files with each other; a partial copy would
  // add problems that have nothing to do with the case.
  fs::copy(ShippedResources(), dir, fs::copy_options::recursive);
  GetParam().breakIt(dir);

  const Report report = CheckContent(dir);

  // The expected text only has to be among the problems. One edit can rightly cause several, for
  // example when other rows refer to the item it changed.
  EXPECT_NE(Lines(report).find(GetParam().expected), std::string::npos)
      << GetParam().what << ": expected \"" << GetParam().expected << "\" among\n"
      << Lines(report);
}

const BrokenCopy kBrokenCopies[] = {
    {"a dangling merge target",
     [](const fs::path& dir) { EditItem(dir, "3_1_2", [](json& row) { row["MergeID"] = "3_1_99"; }); },
     "Item_Data: 3_1_2: MergeID \"3_1_99\" has no definition"},
    {"a prerequisite that does not exist",
     [](const fs::path& dir) {
       EditTask(dir, "0_1_5", [](json& row) { row["UnlockRequirements"][0]["Value"] = "0_1_999"; });
     },
     "Task_Data: 0_1_5: needs the task \"0_1_999\", which does not exist"},
    {"a furniture style no task unlocks",
     [](const fs::path& dir) { EditTask(dir, "0_1_9", [](json& row) { row["FunitureID"] = "CH0_ROOM0_3_1"; }); },
     "Task_Data: CH0_ROOM0_3: no task unlocks style 2"},
    {"a short inventory price list",
     [](const fs::path& dir) {
       json prices = ReadJson(dir / "Buy_Slot.json");
       // Keeps the prices at indexes 0 to 19, so the list ends well before the 31 slots it has to
       // cover.
       prices.erase(prices.begin() + 20, prices.end());
       WriteJson(dir / "Buy_Slot.json", prices);
     },
     "Buy_Slot: needs a price for every slot count up to 31"},
    {"a text that is not JSON",
     [](const fs::path& dir) {
       std::string text = testkit::ReadFile(dir / "Item_Data.json");
       // Half of the text leaves the root array unclosed, so the parser runs out of input.
       testkit::WriteFile(dir / "Item_Data.json", text.substr(0, text.size() / 2));
     },
     "Item_Data: does not read"},
    {"drop counters out of step with the drop table",
     [](const fs::path& dir) {
       // Both values remain valid by themselves; only their order no longer matches the drops they
       // belong to.
       EditItem(dir, "1_2_4", [](json& row) { std::swap(row["DropItemPoint"][0], row["DropItemPoint"][1]); });
     },
     "Item_Data: 1_2_4: DropItemPoint entry 1"},
    {"a key in the wrong letter case",
     [](const fs::path& dir) {
       EditItem(dir, "5_1_1", [](json& row) {
         // The value is carried over before the old key is erased, so the spelling of the key is
         // the only thing wrong.
         row["Mergeid"] = row["MergeID"];
         row.erase("MergeID");
       });
     },
     "Item_Data: 5_1_1: key \"Mergeid\" should be written \"MergeID\""},
    {"an item without its picture in the icon bundle",
     [](const fs::path& dir) { DropFromBundle(dir / "AndroidBundle/iconitem", "icon_5_1_3"); },
     "bundles: 5_1_3: iconitem has no picture \"icon_5_1_3\""},
    {"a furniture style without its picture",
     [](const fs::path& dir) { DropFromBundle(dir / "RoomBundles/Android/room_0_2", "CH0_ROOM2_4_2_ICON"); },
     "bundles: CH0_ROOM2_4: room_0_2 has no picture \"CH0_ROOM2_4_2_ICON\""},
    {"a room without its avatar",
     [](const fs::path& dir) { DropFromBundle(dir / "AndroidBundle/roomavatar", "CH1_ROOM0_AVA_OFF"); },
     "bundles: CH1_ROOM0: roomavatar has no picture \"CH1_ROOM0_AVA_OFF\""},
    {"a room bundle that is not there", [](const fs::path& dir) { fs::remove(dir / "RoomBundles/Android/room_1_1"); },
     "bundles: room_1_1: cannot be read"},
    {"an item without an icon",
     [](const fs::path& dir) {
       json icons = ReadJson(dir / "icons.json");
       icons.erase("6_1_1");
       WriteJson(dir / "icons.json", icons);
     },
     "icons: 6_1_1: has no icon"},
    {"an item nothing makes by the time it is asked for",
     [](const fs::path& dir) {
       EditTask(dir, "0_1_2", [](json& row) { row["CompleteCondition"][0]["Key"] = "12_1_2"; });
     },
     "Task_Data: 0_1_2: asks for 12_1_2 x1, which nothing the player has by then can make"},
    {"a level gate the experience cannot reach",
     [](const fs::path& dir) {
       // The level gate is taken to be the last requirement of this task. If a requirement were
       // added after it, this edit would change the wrong one.
       EditTask(dir, "0_4_2", [](json& row) { row["UnlockRequirements"].back()["Value"] = "15"; });
     },
     "Task_Data: 0_4_2: needs level 15"},
    {"prerequisites that go round in a circle",
     [](const fs::path& dir) {
       // 0_1_4 already depends on 0_1_3, directly or through other tasks, so pointing 0_1_3 at it
       // closes the circle.
       EditTask(dir, "0_1_3", [](json& row) { row["UnlockRequirements"][0]["Value"] = "0_1_4"; });
     },
     "Task_Data: 0_1_3: can never become current: its prerequisites lead back to itself"},
    {"an event text that reuses a main chain",
     [](const fs::path& dir) {
       fs::create_directories(dir / "Event");
       // The file is replaced by a single row whose id and ItemTypeID both name chain 3, which the
       // main game already uses.
       WriteJson(dir / "Event" / "EV1_Item_Data.json",
                 json::array({{{"ID", "3_1_1"}, {"ItemType", 1}, {"ItemLevel", 1}, {"ItemTypeID", 3}}}));
     },
     "chain 3 is also used by the event text Event/EV1_Item_Data"},
    {"a tutorial cell left empty",
     [](const fs::path& dir) {
       json board = ReadJson(dir / "First_Board_Data.json");
       for (json& row : board) {
         // Moves what stands on (3,3) to (3,2). The board keeps its number of rows, but the cell
         // the drill needs is now empty.
         if (row["Point"]["X"] == 3 && row["Point"]["Y"] == 3) row["Point"]["Y"] = 2;
       }
       WriteJson(dir / "First_Board_Data.json", board);
     },
     "First_Board_Data: tutorial: the fourth drill"},
    {"an item without a name",
     [](const fs::path& dir) {
       std::string text = testkit::ReadFile(dir / "Languages" / "en.txt");
       // The closing quote belongs to the search text; without it, a longer key such as
       // name_5_1_10 would match as well.
       const std::string entry = "<item key=\"name_5_1_1\">";
       const auto at = text.find(entry);
       ASSERT_NE(at, std::string::npos);
       // Erases up to the line break but not the break itself, so the entries around it stay on
       // lines of their own.
       text.erase(at, text.find('\n', at) - at);
       testkit::WriteFile(dir / "Languages" / "en.txt", text);
     },
     "Languages/en: name_5_1_1: has no text"},
    {"a short bubble list",
     [](const fs::path& dir) {
       json config = ReadJson(dir / "Double_Bubble_Config.json");
       // Two entries cover item types 1 and 2, leaving 3 and 4 without one.
       config["Max"] = json::array({15, 10});
       WriteJson(dir / "Double_Bubble_Config.json", config);
     },
     "Double_Bubble_Config: Max: needs an entry for each item type 1 to 4"},
    {"a room that can never be downloaded",
     [](const fs::path& dir) {
       json houses = ReadJson(dir / "DecorateConfig.json");
       // The word "None" has to be treated like a missing link. Rooms[1] of the first house is
       // CH0_ROOM1, the room named in the expected line.
       houses[0]["Rooms"][1]["LinkDownloadAsset"] = "None";
       WriteJson(dir / "DecorateConfig.json", houses);
     },
     "DecorateConfig: CH0_ROOM1: has no LinkDownloadAsset"},
    {"a room without furniture slots",
     [](const fs::path& dir) {
       json houses = ReadJson(dir / "DecorateConfig.json");
       houses[0]["Rooms"][1].erase("Furniture");
       WriteJson(dir / "DecorateConfig.json", houses);
     },
     "DecorateConfig: CH0_ROOM1: has no Furniture list"},
    {"an event recipe whose target is not an event item",
     [](const fs::path& dir) {
       EditRow(dir, "Event/EV1_Item_Type_8_Data.json", "ItemID", "1005_8_1",
               [](json& row) { row["Receipts"][0]["Target"] = "1099_1_1"; });
     },
     "Event/EV1_Item_Type_8_Data: 1005_8_1: a recipe's target \"1099_1_1\" is not an event item"},
    {"an event task asking for an item nothing on the event board makes",
     [](const fs::path& dir) {
       json items = ReadJson(dir / "Event/EV1_Item_Data.json");
       // Starting from a copy of an existing row gives the new item every field a row needs. It
       // has to be defined, or the report would be about an unknown id rather than an item nothing
       // makes.
       json lone = items[0];
       lone["ID"] = "1011_1_1";
       lone["ItemTypeID"] = 1011;
       lone["MergeID"] = "0";
       items.push_back(lone);
       WriteJson(dir / "Event/EV1_Item_Data.json", items);
       // The Key holds two ids joined by a comma. 1003_1_2 can be had and 1011_1_1 cannot, so the
       // checker has to look at each part separately.
       EditRow(dir, "Event/EV1_Task_Data.json", "TaskID", "1_3_1",
               [](json& row) { row["CompleteCondition"][1]["Key"] = "1003_1_2,1011_1_1"; });
     },
     "Event/EV1_Task_Data: 1_3_1: asks for 1011_1_1, which neither the first board nor the event's producers make"},
    {"an event level table that stops below the level the tasks reach",
     [](const fs::path& dir) {
       json rows = ReadJson(dir / "Event/EV1_Level_Data.json");
       // Keeps the first three rows, so level 4 is the first one missing, and the tasks give
       // enough event EXP to reach it.
       rows.erase(rows.begin() + 3, rows.end());
       WriteJson(dir / "Event/EV1_Level_Data.json", rows);
     },
     "Event/EV1_Level_Data: 4: the tasks' event EXP reaches level 4 but the table has no row for level 4"},
    {"event 1's producer drops no longer feeding the drill after its taps",
     [](const fs::path& dir) {
       json drops = ReadJson(dir / "Event/EV1_First_Drop_Data.json");
       // Changes one of the scripted first drops, so the two equal items the later drill expects
       // on (3,4) and (3,6) no longer come together. Finding this means following the tutorial tap
       // by tap.
       drops[0]["DropIDs"][1] = "1003_1_1";
       WriteJson(dir / "Event/EV1_First_Drop_Data.json", drops);
     },
     "Event/EV1_First_Board_Data: tutorial: Event_Gameplay_0006: needs two free equal items on (3,4) and (3,6)"},
    {"event 1's recipe no longer making the oven the tutorial waits for",
     [](const fs::path& dir) {
       EditRow(dir, "Event/EV1_Item_Type_8_Data.json", "ItemID", "1005_8_1",
               [](json& row) { row["Receipts"][0]["Source"][1] = "1003_1_1"; });
     },
     "Event/EV1_First_Board_Data: tutorial: Event_Gameplay_0010: the ingredients dropped must make 1008_9_73"},
    {"a season drill slot sealed",
     [](const fs::path& dir) {
       json board = ReadJson(dir / "SeasonEvent/SSEV100_First_Board_Data.json");
       for (json& row : board) {
         // The item stays on its cell and only its status changes, so the drill must fail because
         // the item is not free, not because it is absent.
         if (row["Point"]["X"] == 3 && row["Point"]["Y"] == 5) row["ITEM_STATUS"] = 3;
       }
       WriteJson(dir / "SeasonEvent/SSEV100_First_Board_Data.json", board);
     },
     "SeasonEvent/SSEV100_First_Board_Data: tutorial: SSEvent_Gameplay_0011: needs two free equal items"},
    {"a season first task that asks for something the tutorial does not make",
     [](const fs::path& dir) {
       EditRow(dir, "SeasonEvent/SSEV100_Task_Data.json", "TaskID", "2_1_1",
               [](json& row) { row["CompleteCondition"][0]["Key"] = "1101_1_2"; });
     },
     "SeasonEvent/SSEV100_First_Board_Data: tutorial: SSEvent_Gameplay_0009: the first task must ask for 1109_1_1"},
    {"an event board without the merge EXP the shared rules drop on it",
     [](const fs::path& dir) {
       json items = ReadJson(dir / "Event/EV1_Item_Data.json");
       for (auto it = items.begin(); it != items.end(); ++it) {
         if ((*it)["ID"] == "36_4_1") {
           // Erasing invalidates the iterator, so the loop has to stop right here.
           items.erase(it);
           break;
         }
       }
       WriteJson(dir / "Event/EV1_Item_Data.json", items);
     },
     "Event/EV1_Item_Data: 36_4_1: the board's shared rules make it on the event board"},
    {"an event chain inside the main game's range",
     [](const fs::path& dir) {
       // Only the ID changes and ItemTypeID is left alone, so the chain number in the expected
       // line is the first part of the id: 101 from "101_1_1".
       EditRow(dir, "Event/EV1_Item_Data.json", "ID", "1001_1_1", [](json& row) { row["ID"] = "101_1_1"; });
     },
     "Event/EV1_Item_Data: 101_1_1: chain 101 is a main-game chain"},
    {"a gap in the season schedule",
     [](const fs::path& dir) {
       json rows = ReadJson(dir / "EventSeasonConfig.json");
       // With index 10 gone, the next season moves up to become row 11, counted from 1. The gap is
       // the length of the removed season: 14 days of 86400 s make 1209600 s.
       rows.erase(rows.begin() + 10);
       WriteJson(dir / "EventSeasonConfig.json", rows);
     },
     "EventSeasonConfig: season row 11 starts 1209600 s after the row before ends: a gap"},
    {"two seasons at once",
     [](const fs::path& dir) {
       json rows = ReadJson(dir / "EventSeasonConfig.json");
       // Index 5 is row 6 in the report. Starting it 3600 s early makes it overlap the season
       // before by one hour. The value is taken out as a 64-bit integer because a JSON value has
       // no arithmetic of its own.
       rows[5]["TimeStampUTCStart"] = rows[5]["TimeStampUTCStart"].get<std::int64_t>() - 3600;
       WriteJson(dir / "EventSeasonConfig.json", rows);
     },
     "EventSeasonConfig: season row 6 starts before the row before ends: an overlap"},
    {"a schedule that stops before 2031",
     [](const fs::path& dir) {
       json rows = ReadJson(dir / "EventSeasonConfig.json");
       // The limit in the expected line, 1924992000, is midnight UTC on 1 January 2031. Without
       // its last three seasons the schedule ends before that.
       rows.erase(rows.end() - 3, rows.end());
       WriteJson(dir / "EventSeasonConfig.json", rows);
     },
     "EventSeasonConfig: the last season ends before 1924992000"},
    {"a pass reward nobody can receive",
     [](const fs::path& dir) {
       json rows = ReadJson(dir / "SeasonEvent/BattlePass/SSEV100_BPElements_Data.json");
       // Index 4 is reported as 5: the report counts the pass rows from 1.
       rows[4]["VIP"]["Key"] = "1199_1_1";
       WriteJson(dir / "SeasonEvent/BattlePass/SSEV100_BPElements_Data.json", rows);
     },
     "SeasonEvent/BattlePass/SSEV100_BPElements_Data: 5: the VIP reward \"1199_1_1\" has no definition"},
    {"a pass reward that pays nothing",
     [](const fs::path& dir) {
       json rows = ReadJson(dir / "SeasonEvent/BattlePass/SSEV100_BPElements_Data.json");
       // Reward amounts are kept as strings, so the zero is written as one too; a number here
       // would be a different mistake.
       rows[6]["Free"]["Value"] = "0";
       WriteJson(dir / "SeasonEvent/BattlePass/SSEV100_BPElements_Data.json", rows);
     },
     "SeasonEvent/BattlePass/SSEV100_BPElements_Data: 7: the free reward pays \"0\""},
    {"a pass without its last level",
     [](const fs::path& dir) {
       json rows = ReadJson(dir / "SeasonEvent/BattlePass/SSEV100_BPElements_Data.json");
       rows.erase(rows.end() - 1);
       WriteJson(dir / "SeasonEvent/BattlePass/SSEV100_BPElements_Data.json", rows);
     },
     "SeasonEvent/BattlePass/SSEV100_BPElements_Data: has 49 rows, not 50"},
    {"a pass without the free reward the tutorial claims",
     [](const fs::path& dir) {
       json rows = ReadJson(dir / "SeasonEvent/BattlePass/SSEV100_BPElements_Data.json");
       // The reward is emptied rather than removed, so an empty object must count as no reward.
       rows[0]["Free"] = json::object();
       WriteJson(dir / "SeasonEvent/BattlePass/SSEV100_BPElements_Data.json", rows);
     },
     "SeasonEvent/BattlePass/SSEV100_BPElements_Data: 1: has no free reward; the season tutorial claims it"},
    {"a season level table shorter than the pass",
     [](const fs::path& dir) {
       json rows = ReadJson(dir / "SeasonEvent/SSEV100_Level_Data.json");
       // Keeps 40 rows, which makes 41 the first missing level of the 49 the pass needs.
       rows.erase(rows.begin() + 40, rows.end());
       WriteJson(dir / "SeasonEvent/SSEV100_Level_Data.json", rows);
     },
     "SeasonEvent/SSEV100_Level_Data: 41: the battle pass needs a row for every level up to 49"},
    {"a season chain of event 1",
     [](const fs::path& dir) {
       EditRow(dir, "SeasonEvent/SSEV100_Item_Data.json", "ID", "1110_1_3", [](json& row) { row["ID"] = "1010_1_9"; });
     },
     "SeasonEvent/SSEV100_Item_Data: 1010_1_9: chain 1010 is also a chain of event 1"},
    {"a season board without the unknown-id gem the shared rules drop on it",
     [](const fs::path& dir) {
       json items = ReadJson(dir / "SeasonEvent/SSEV100_Item_Data.json");
       for (auto it = items.begin(); it != items.end(); ++it) {
         if ((*it)["ID"] == "35_4_1") {
           items.erase(it);
           break;
         }
       }
       WriteJson(dir / "SeasonEvent/SSEV100_Item_Data.json", items);
     },
     "SeasonEvent/SSEV100_Item_Data: 35_4_1: the board's shared rules make it on the event board"},
    {"a season item without a name",
     [](const fs::path& dir) {
       std::string text = testkit::ReadFile(dir / "Languages" / "en.txt");
       // Must match en.txt exactly, indentation and line break included: the result of find goes
       // straight into erase, which throws std::out_of_range when nothing was found.
       const std::string line = "  <item key=\"name_1109_1_2\">Bread Loaf</item>\n";
       text.erase(text.find(line), line.size());
       testkit::WriteFile(dir / "Languages" / "en.txt", text);
     },
     "SeasonEvent/SSEV100_Item_Data: 1109_1_2: has no text \"name_1109_1_2\""},
    {"junk after a table",
     [](const fs::path& dir) {
       // The table itself is still complete and valid, so the problem only shows if the reader
       // insists that the input ends after the root value.
       testkit::WriteFile(dir / "Level_Data.json", testkit::ReadFile(dir / "Level_Data.json") + "\n]]junk");
     },
     "Level_Data: does not read"},
    {"junk after the language table",
     [](const fs::path& dir) {
       testkit::WriteFile(dir / "Languages" / "en.txt", testkit::ReadFile(dir / "Languages" / "en.txt") + "junk<b/>");
     },
     "Languages/en: has something after its root element"},
    {"a byte that is not UTF-8 in a table",
     [](const fs::path& dir) {
       std::string text = testkit::ReadFile(dir / "Task_Data.json");
       // The byte goes just inside the opening quote of a key, so the JSON structure stays whole
       // and only the encoding is wrong. 0xFF never occurs in UTF-8.
       text.insert(text.find("\"TaskID\"") + 1, "\xff");
       testkit::WriteFile(dir / "Task_Data.json", text);
     },
     "Task_Data: is not UTF-8 text"},
    {"a byte that is not UTF-8 in the language table",
     [](const fs::path& dir) {
       std::string text = testkit::ReadFile(dir / "Languages" / "en.txt");
       // 0xC0 0xAF is an overlong form of "/", which UTF-8 forbids. A check that looks only at
       // lead and continuation bytes would let it through.
       text.insert(text.find("<item") + 1, "\xc0\xaf");
       testkit::WriteFile(dir / "Languages" / "en.txt", text);
     },
     "Languages/en: is not UTF-8 text"},
    {"a translation without one of the English keys",
     [](const fs::path& dir) { EditFrench(dir, "<item key=\"txt_Sell\">Vendre</item>", ""); },
     "Languages/fr: txt_Sell: is missing (the English table has it)"},
    {"a translation that loses its placeholder",
     [](const fs::path& dir) { EditFrench(dir, "Encore {0}", "Encore {1}"); },
     "Languages/fr: txt_left: has the placeholders {1} where the English text has {0}"},
    {"a translation with a character no font of the game draws",
     [](const fs::path& dir) { EditFrench(dir, ">Vendre<", ">Vendre \xE1\x80\x99<"); },
     "Languages/fr: txt_Sell: the game's fonts cannot draw U+1019"},
    {"a key only a translation has",
     [](const fs::path& dir) { EditFrench(dir, "</Languages>", "<item key=\"txt_stray\">Perdu</item></Languages>"); },
     "Languages/fr: txt_stray: is not in the English table"},
    {"a null row in the first board",
     [](const fs::path& dir) {
       json rows = ReadJson(dir / "First_Board_Data.json");
       // The row is valid JSON but not an object, so the checker must test its type before it asks
       // for any field.
       rows.push_back(nullptr);
       WriteJson(dir / "First_Board_Data.json", rows);
     },
     "First_Board_Data: row "},
    {"a required version with an empty part",
     [](const fs::path& dir) {
       json version = ReadJson(dir / "version_data.json");
       // Splitting at the dots gives "1", an empty part and "2"; the empty part must not be read
       // as zero.
       version["androidVersion"] = "1..2";
       WriteJson(dir / "version_data.json", version);
     },
     "androidVersion: \"1..2\" is not numbers joined by"},
    {"a required version past what a number holds",
     [](const fs::path& dir) {
       json version = ReadJson(dir / "version_data.json");
       // The second part has only digits but does not fit a signed 64-bit integer, so testing for
       // digits alone is not enough.
       version["androidVersion"] = "1.99999999999999999999";
       WriteJson(dir / "version_data.json", version);
     },
     "is not numbers joined by"},
};

// Makes one test per table entry, named by its index. A case added in the middle therefore shifts
// the numbers of those after it; the printed description still identifies each one.
INSTANTIATE_TEST_SUITE_P(Table, ContentCheckBroken, ::testing::ValuesIn(kBrokenCopies));

TEST(ContentCheck, RunPrintsOneLinePerProblemAndCountsThem) {
  std::ostringstream good;
  // The return value is the number of problems, so 0 means the content passed.
  EXPECT_EQ(RunContentCheck(ShippedResources().string(), good), 0);
  EXPECT_NE(good.str().find("Content check passed."), std::string::npos);

  testkit::TempDir temp;
  const fs::path dir = temp / "resources";
  fs::copy(ShippedResources(), dir, fs::copy_options::recursive);
  fs::remove(dir / "Level_Data.json");
  std::ostringstream bad;
  const int problems = RunContentCheck(dir.string(), bad);
  // Other checks may also miss the removed table, so the exact count is left open. What matters is
  // that the number printed at the end equals the one returned.
  EXPECT_GE(problems, 1);
  // rfind with position 0 can only match at the start, so this asks that the missing table be the
  // very first thing printed.
  EXPECT_EQ(bad.str().rfind("Level_Data: cannot be read", 0), 0u) << bad.str();
  EXPECT_NE(bad.str().find("found " + std::to_string(problems) + " problem"), std::string::npos);
}

// Absurd numbers, deep nesting and garbage must come out as problems, never as a crash or an
// overflow (the sanitizers stop the test on either).
TEST(ContentCheck, HostileTextsAreReportedNotFatal) {
  testkit::TempDir temp;
  const fs::path dir = temp / "resources";
  fs::copy(ShippedResources(), dir, fs::copy_options::recursive);
  // The largest value of a 32-bit int: adding anything positive to it in that type overflows. It
  // is a string because these fields hold their numbers as text.
  const std::string huge = "2147483647";
  EditTask(dir, "0_1_1", [&](json& row) {
    row["CompleteCondition"][0]["Value"] = huge;
    row["Rewards"] = json::array({{{"Key", "36_4_5"}, {"Value", huge}}});
  });
  EditTask(dir, "0_1_2", [&](json& row) { row["CompleteCondition"][0]["Key"] = "3_1_" + huge; });
  EditItem(dir, "1_2_4", [&](json& row) {
    // With every weight at the maximum, two drops are enough to take a 32-bit sum past its range;
    // the last expectation looks for the report of that total.
    for (json& drop : row["DropItem"]) drop["Value"] = huge;
  });
  EditItem(dir, "3_1_8", [&](json& row) { row["ItemLevel"] = 2147483647; });
  // Written as a subtraction because 2147483648 does not fit an int, so negating it would not give
  // an int constant.
  EditItem(dir, "4_1_1", [&](json& row) { row["ItemLevel"] = -2147483647 - 1; });
  // Read again only after the EditItem calls, which rewrite this file; a copy read before them
  // would undo their edits when written back.
  json items = ReadJson(dir / "Item_Data.json");
  items.push_back(
      {{"ID", "3_1_" + huge}, {"ItemType", 1}, {"ItemLevel", 2147483647}, {"ItemTypeID", 3}, {"MergeID", "3_1_1"}});
  WriteJson(dir / "Item_Data.json", items);
  json levels = ReadJson(dir / "Level_Data.json");
  // Even the first two levels added together exceed a 32-bit int, so a running total of the
  // experience needs a wider type or a limit.
  for (json& row : levels) row["Exp"] = 2147483647;
  WriteJson(dir / "Level_Data.json", levels);
  // The brackets balance, so this is well-formed JSON, but 100000 levels can exhaust the stack of
  // code that recurses once per level. It must be reported as unreadable. The next text is never
  // closed at all.
  testkit::WriteFile(dir / "DecorateConfig.json", std::string(100000, '[') + std::string(100000, ']'));
  testkit::WriteFile(dir / "icons.json", std::string(100000, '['));
  testkit::WriteFile(dir / "Languages" / "en.txt", "<<<not xml");

  const Report report = CheckContent(dir);

  // The expectations pick out four of the problems; the other edits only have to get through
  // without a crash or an overflow.
  const std::string lines = Lines(report);
  EXPECT_NE(lines.find("DecorateConfig: does not read"), std::string::npos) << lines;
  EXPECT_NE(lines.find("icons: is not a JSON object"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Languages/en: is not valid XML"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Item_Data: 1_2_4: DropItem weights add up to"), std::string::npos) << lines;
}

TEST(ContentCheck, AMissingFolderIsOneProblem) {
  testkit::TempDir temp;
  const Report report = CheckContent(temp / "nowhere");
  // A missing root must end the check at once, not produce a problem for every table below it. The
  // assertion also guards the access to the first element that follows.
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(FormatProblem(report.problems[0]).find("is not a folder"), std::string::npos);
}

}  // namespace
}  // namespace lumidell::content_check
