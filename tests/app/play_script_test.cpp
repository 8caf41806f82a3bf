// Reading play scripts: every command's form, comments and blank lines, and the bad lines that
// must stop a run before it starts.

#include "app/play_script.h"

#include <gtest/gtest.h>

#include <string>

namespace lumidell::app {
namespace {

using namespace play;

// Hands script text to ParsePlayScript and checks the commands that come back, or the message that
// refuses the text. A parsed script holds its commands in file order, each with its source line
// and an action variant, which std::get opens as the expected type. Blank and comment lines yield
// no command but still count towards line numbers. A refused script yields an error of kind
// Invalid whose message starts with the line at fault, and the table of bad lines holds both the
// limits and the wording to account.
TEST(PlayScript, ReadsEveryCommandWithItsLine) {
  // The text opens with a UTF-8 byte order mark, which must not hide the comment behind it. The
  // drag line ends in CRLF and tapname is split by a tab, so both have to count as blanks.
  const auto parsed = ParsePlayScript(
      "\xEF\xBB\xBF# a new player's first minute\n"
      "\n"
      "wait 1.5\n"
      "  tap 540 960   # the middle\n"
      "drag 0 0 1080 1920\r\n"
      "tapcell 0 8\n"
      "dragcell 6 0 3 4\n"
      "dragcellto 2 3 btnInventory\n"
      "tapname\tgoBtnPlay\n"
      "screenshot out/board.png\n"
      "expect energy 95\n"
      "expect exp -1\n"
      "expect scene GamePlay\n"
      "expect cell 3 4 1_1_2\n"
      "expect task 0_1_1 done\n"
      "expect furniture CH0_ROOM0_1 locked\n"
      "expect cell 0 0 empty");
  ASSERT_TRUE(parsed.ok()) << parsed.message();
  const auto& c = parsed->commands;
  ASSERT_EQ(c.size(), 15u);
  EXPECT_EQ(c[0].line, 3);
  // std::get throws when the variant holds another type, so these lines check the kind of command
  // as well as its values.
  EXPECT_EQ(std::get<Wait>(c[0].action).seconds, 1.5);
  // The outer parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(std::get<Tap>(c[1].action).at, (platform::Vec2{540, 960}));
  EXPECT_EQ(std::get<Drag>(c[2].action).to, (platform::Vec2{1080, 1920}));
  // A cell is written column first, then row.
  EXPECT_EQ(std::get<TapCell>(c[3].action).cell, Point(0, 8));
  EXPECT_EQ(std::get<DragCell>(c[4].action).from, Point(6, 0));
  EXPECT_EQ(std::get<DragCell>(c[4].action).to, Point(3, 4));
  EXPECT_EQ(std::get<DragCellTo>(c[5].action).target, "btnInventory");
  EXPECT_EQ(std::get<TapName>(c[6].action).name, "goBtnPlay");
  EXPECT_EQ(std::get<Screenshot>(c[7].action).path, "out/board.png");
  // One Expect type serves these keys, and the key decides which fields carry the value: number
  // for energy, text for scene, cell with text for a cell, id with text for task and furniture.
  EXPECT_EQ(std::get<Expect>(c[8].action).number, 95);
  EXPECT_EQ(std::get<Expect>(c[9].action).key, ExpectKey::Exp);
  EXPECT_EQ(std::get<Expect>(c[10].action).text, "GamePlay");
  const Expect& cell = std::get<Expect>(c[11].action);
  EXPECT_EQ(cell.key, ExpectKey::Cell);
  EXPECT_EQ(cell.cell, Point(3, 4));
  EXPECT_EQ(cell.text, "1_1_2");
  const Expect& task = std::get<Expect>(c[12].action);
  EXPECT_EQ(task.key, ExpectKey::Task);
  EXPECT_EQ(task.id, "0_1_1");
  EXPECT_EQ(task.text, "done");
  const Expect& furniture = std::get<Expect>(c[13].action);
  EXPECT_EQ(furniture.key, ExpectKey::Furniture);
  EXPECT_EQ(furniture.id, "CH0_ROOM0_1");
  EXPECT_EQ(furniture.text, "locked");
  EXPECT_EQ(std::get<Expect>(c[14].action).text, "empty");
  EXPECT_EQ(c[14].line, 17) << "the last line needs no newline";
  // The screenshot line is what makes this true; the script without commands below gives false.
  EXPECT_TRUE(parsed->TakesPictures());

  const auto keys = ParsePlayScript("key escape\nkey tab\nkey return\nresize 1600 900\n");
  ASSERT_TRUE(keys.ok()) << keys.message();
  EXPECT_EQ(std::get<KeyPress>(keys->commands[0].action).key, platform::Key::Escape);
  EXPECT_EQ(std::get<KeyPress>(keys->commands[1].action).key, platform::Key::Tab);
  EXPECT_EQ(std::get<KeyPress>(keys->commands[2].action).key, platform::Key::Return);
  EXPECT_EQ(std::get<Resize>(keys->commands[3].action).width, 1600);
  EXPECT_EQ(std::get<Resize>(keys->commands[3].action).height, 900);

  // A script with nothing to run is accepted, not refused.
  const auto empty = ParsePlayScript("# nothing to do\n\n");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->commands.empty());
  EXPECT_FALSE(empty->TakesPictures());
}

// The text is the rest of the line: blanks inside it stay, those at its ends and a comment go.
TEST(PlayScript, TypeinTakesTheRestOfItsLine) {
  struct Case {
    const char* line;
    const char* name;
    const char* text;
  };
  // In the second case the tab and the double blank before the text are separators, the two blanks
  // between the words stay, and the closing blank and carriage return go. In the fourth, the text
  // repeats the command and the name, so it has to be taken by position, not by searching the line
  // for its words.
  const Case cases[] = {
      {"typein loginNameInput ana", "loginNameInput", "ana"},
      {"typein\tloginPasswordInput  two  words \r", "loginPasswordInput", "two  words"},
      {"  typein giftCodeInput A\"B\\C  # the code", "giftCodeInput", "A\"B\\C"},
      {"typein f typein f x", "f", "typein f x"},
      {"typein field \xC3\xA9t\xC3\xA9", "field", "\xC3\xA9t\xC3\xA9"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParsePlayScript(std::string("wait 1\n") + c.line + "\n");
    ASSERT_TRUE(parsed.ok()) << c.line << " -> " << parsed.message();
    ASSERT_EQ(parsed->commands.size(), 2u) << c.line;
    EXPECT_EQ(parsed->commands[1].line, 2);
    const TypeIn& typed = std::get<TypeIn>(parsed->commands[1].action);
    EXPECT_EQ(typed.name, c.name) << c.line;
    EXPECT_EQ(typed.text, c.text) << c.line;
  }
}

TEST(PlayScript, AdvanceTakesADurationWithItsUnit) {
  // These products are exact in a double, so plain equality holds: 1.5h is 1.5 * 3600 = 5400. 400d
  // is the longest duration allowed, and 401d is refused in the table of bad lines.
  const std::pair<const char*, double> cases[] = {
      {"90s", 90.0}, {"90m", 5400.0}, {"72h", 259200.0}, {"3d", 259200.0}, {"1.5h", 5400.0}, {"400d", 400 * 86400.0},
  };
  for (const auto& [text, seconds] : cases) {
    const auto parsed = ParsePlayScript(std::string("advance ") + text);
    ASSERT_TRUE(parsed.ok()) << text << ": " << parsed.message();
    EXPECT_EQ(std::get<Advance>(parsed->commands.front().action).seconds, seconds) << text;
  }
}

TEST(PlayScript, ReadsTheTutorialCommands) {
  const auto parsed = ParsePlayScript("taptutorial\ndragtutorial\nexpect tutorial 0006_1\nexpect tutorial none\n");
  ASSERT_TRUE(parsed.ok()) << parsed.message();
  const auto& c = parsed->commands;
  ASSERT_EQ(c.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<TapTutorial>(c[0].action));
  EXPECT_TRUE(std::holds_alternative<DragTutorial>(c[1].action));
  EXPECT_EQ(std::get<Expect>(c[2].action).key, ExpectKey::Tutorial);
  EXPECT_EQ(std::get<Expect>(c[2].action).text, "0006_1");
  // The first two take no arguments, and the expectation takes exactly one word.
  for (const char* bad : {"taptutorial 2 3", "dragtutorial 0003", "expect tutorial", "expect tutorial 0003 0004"}) {
    EXPECT_FALSE(ParsePlayScript(bad).ok()) << bad;
  }
}

TEST(PlayScript, ABadLineIsNamedWithItsNumber) {
  struct Case {
    const char* line;
    // A part of the message, not the whole of it.
    const char* says;
  };
  // Numbers are plain decimals: exponents, inf, nan, hex and a leading plus are refused. Limits
  // are tried just outside, such as 1081 for x and column 7, while the good script above uses 1080
  // and row 8, so both ends count as inside. The gem value has twenty digits and exceeds 64 bits,
  // so it must be refused, not wrapped. In the last case the control byte is shown as a question
  // mark in the message.
  const Case cases[] = {
      {"tapp 1 2", "unknown command 'tapp'"},
      {"key", "key takes a key name"},
      {"key esc", "unknown key 'esc'"},
      {"key Escape", "unknown key 'Escape'"},
      {"resize 1600", "resize takes a width and a height"},
      {"resize 99 900", "from 100 to 4096"},
      {"resize 1600 4097", "from 100 to 4096"},
      {"resize 1600.5 900", "from 100 to 4096"},
      {"TAP 1 2", "unknown command 'TAP'"},
      {"wait", "wait takes a number of seconds"},
      {"wait 1 2", "wait takes a number of seconds"},
      {"wait -1", "seconds from 0 to 86400"},
      {"wait soon", "not 'soon'"},
      {"wait 1e3", "not '1e3'"},
      {"wait inf", "not 'inf'"},
      {"wait nan", "not 'nan'"},
      {"wait 86401", "seconds from 0 to 86400"},
      {"advance", "advance takes a duration"},
      {"advance 72", "not '72'"},
      {"advance 0h", "not '0h'"},
      {"advance -3h", "not '-3h'"},
      {"advance 401d", "up to 400 days"},
      {"advance 3w", "not '3w'"},
      {"advance h", "not 'h'"},
      {"advance 1 h", "advance takes a duration"},
      {"waitgone LoadingOverlay", "waitgone takes an object name and a number of seconds"},
      {"waitgone LoadingOverlay soon", "not 'soon'"},
      {"tap 540", "tap takes a canvas point"},
      {"tap 1081 5", "x must be a number from 0 to 1080"},
      {"tap 5 1920.5", "y must be a number from 0 to 1920"},
      {"tap +5 5", "not '+5'"},
      {"tap 0x10 5", "not '0x10'"},
      {"drag 1 2 3", "drag takes two canvas points"},
      {"drag 1 2 3 -4", "y must be"},
      {"tapcell 7 0", "the column must be 0 to 6, not '7'"},
      {"tapcell 0 9", "the row must be 0 to 8, not '9'"},
      {"tapcell 1.5 2", "the column must be 0 to 6"},
      {"tapcell 3_4", "tapcell takes a cell"},
      {"dragcell 0 0 0", "dragcell takes two cells"},
      {"dragcell 0 0 0 -1", "the row must be 0 to 8"},
      {"dragcellto 0 0", "dragcellto takes a cell and an object name"},
      {"dragcellto 0 0 Inventory Button", "dragcellto takes a cell and an object name"},
      {"tapname", "tapname takes one object name"},
      {"tapname Close Button", "tapname takes one object name"},
      {"screenshot", "screenshot takes one file path"},
      {"typein", "typein takes an object name and the text"},
      {"typein loginNameInput", "typein takes an object name and the text"},
      {"typein loginNameInput   # nothing typed", "typein takes an object name and the text"},
      {"expect energy", "expect takes a key and a value"},
      {"expect mana 5", "unknown key 'mana'"},
      {"expect energy lots", "energy is a whole number, not 'lots'"},
      {"expect gold 1.5", "gold is a whole number"},
      {"expect gem 99999999999999999999", "gem is a whole number"},
      {"expect level 1 2", "expect level takes one whole number"},
      {"expect scene", "expect takes a key and a value"},
      {"expect scene Game Play", "expect scene takes a scene name"},
      {"expect cell 3 4", "expect cell takes a cell and an item id or 'empty'"},
      {"expect cell 3 4 1_1", "an item id is three numbers like 1_1_2, not '1_1'"},
      {"expect cell 3 4 nothing", "not 'nothing'"},
      {"expect cell 9 4 empty", "the column must be 0 to 6"},
      {"expect task 0_1_1", "expect task takes a task id and done, current or waiting"},
      {"expect task 0_1 done", "a task id is three numbers like 0_1_1, not '0_1'"},
      {"expect task 0_1_1 finished", "done, current or waiting, not 'finished'"},
      {"expect furniture CH0_ROOM0_1", "expect furniture takes a slot id and locked, 1, 2 or 3"},
      {"expect furniture CH0_ROOM0 1", "a slot id is like CH0_ROOM0_1, not 'CH0_ROOM0'"},
      {"expect furniture CH0_ROOM0_1_1 1", "not 'CH0_ROOM0_1_1'"},
      {"expect furniture CH0_ROOM0_1 0", "locked, 1, 2 or 3, not '0'"},
      {"tap 1\x01 2", "not '1?'"},
  };
  for (const Case& c : cases) {
    // The bad line is the third, after a good one and a comment, and before good ones.
    const std::string text = std::string("wait 1\n# fine so far\n") + c.line + "\ntap 1 1\nexpect energy 100\n";
    const auto parsed = ParsePlayScript(text);
    // A failure here ends the whole test, because the error must exist before its kind and message
    // are read.
    ASSERT_FALSE(parsed.ok()) << c.line;
    EXPECT_EQ(parsed.error().kind, platform::ErrorKind::Invalid);
    // rfind with position 0 can match only at the start, so this is a starts-with check.
    EXPECT_EQ(parsed.message().rfind("line 3: ", 0), 0u) << c.line << " -> " << parsed.message();
    EXPECT_NE(parsed.message().find(c.says), std::string::npos) << c.line << " -> " << parsed.message();
  }

  // The first bad line is the one named, however many follow.
  const auto later = ParsePlayScript("wait 1\nwait x\ntap\n");
  ASSERT_FALSE(later.ok());
  EXPECT_EQ(later.message().rfind("line 2: ", 0), 0u) << later.message();

  // A word from the file is cut short in the message.
  const auto longWord = ParsePlayScript(std::string("tapp") + std::string(500, 'x'));
  // The unknown word is 504 characters long, yet the message must stay under 250 and hold no run
  // of 100 x's.
  ASSERT_FALSE(longWord.ok());
  EXPECT_LT(longWord.message().size(), 250u) << longWord.message();
  EXPECT_EQ(longWord.message().find(std::string(100, 'x')), std::string::npos) << longWord.message();

  // One byte over the limit, and all of it a single comment, so the size alone can be the reason
  // for the refusal.
  const auto huge = ParsePlayScript(std::string(kMaxScriptBytes + 1, '#'));
  ASSERT_FALSE(huge.ok());
  EXPECT_NE(huge.message().find("larger than 1 MiB"), std::string::npos);
}

}  // namespace
}  // namespace lumidell::app
