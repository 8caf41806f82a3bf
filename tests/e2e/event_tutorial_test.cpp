// The event boards' tutorials through the real executable, acting only where the overlay on
// screen asks (its tap area, its hand): event 1's first run from its story through the drills,
// the producer taps, the recipe and its oven, the first task, the level panel and the loop
// picture; the season's from its welcome through its drills, its first task, the queue and the
// battle pass, whose row 1 free reward is claimed once. A second visit shows no tutorial, and
// the save holds every step once, in the order it was met.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/game_data.h"
#include "platform/render/png.h"
#include "tests/e2e/event_save.h"
#include "tests/e2e/play_kit.h"
#include "tests/testkit/process.h"
#include "tests/testkit/temp_dir.h"

namespace lumidell::e2e {
namespace {

namespace fs = std::filesystem;

// ASSERT_EQ leaves the function it stands in, so this is a macro and not a helper: a run that
// fails ends the test itself, before later checks read a save or shot that was not made. The
// argument is evaluated once, into played_, so the process starts once and its output can still be
// printed. The do-while makes the whole a single statement, and the call's own parentheses keep
// its commas from splitting the macro argument.
#define ASSERT_PLAYED(run)                            \
  do {                                                \
    const testkit::ProcessResult played_ = (run);     \
    ASSERT_EQ(played_.exitCode, 0) << played_.output; \
  } while (false)

// A player at home with every main step done, the event steps of `prefix` taken out again.
void StartWithoutEventSteps(const testkit::TempDir& dir, const std::string& prefix,
                            const std::vector<std::string>& more = {}) {
  // The script does no more than reach home. It is played for the save it leaves behind, which the
  // lines below then edit.
  testkit::WriteFile(dir / "first.play", kToHome);
  std::vector<std::string> args{"--headless", "--tutorials",          "done", "--play", (dir / "first.play").string(),
                                "--data-dir", (dir / "data").string()};
  // The extra arguments go behind the fixed ones. The season tests pass their clock, server and
  // seed here, so this first run starts from the same moment in March 2027 as the runs that follow
  // it.
  args.insert(args.end(), more.begin(), more.end());
  // The helper has to return void because ASSERT_EQ leaves by a bare return. The save is read only
  // after this line, when the process has ended and nothing else writes the folder.
  ASSERT_EQ(testkit::RunProcess(LUMIDELL_EXE, args).exitCode, 0);
  // The record is read whole, changed and written whole. Both the event and the season are opened
  // whichever prefix is asked for, so the two tutorials start from the same kind of player.
  GameData record = ReadSave(dir / "data");
  OpenTheEvent(record);
  OpenTheSeason(record);
  // The match is anchored at the front of the id: "Event_Gameplay_" does not match
  // "SSEvent_Gameplay_0001", so taking out one event's steps leaves the other's done and its
  // overlays do not mix into the script.
  std::erase_if(record.Tutorials, [&](const std::string& id) { return id.starts_with(prefix); });
  WriteSave(dir / "data", record);
}

// Keeps the save's own order and any repeats, without sorting. That is what lets one comparison
// with an expected list catch a step that is missing, recorded twice or recorded out of turn.
std::vector<std::string> StepsOf(const GameData& record, const std::string& prefix) {
  std::vector<std::string> steps;
  for (const std::string& id : record.Tutorials) {
    if (id.starts_with(prefix)) steps.push_back(id);
  }
  return steps;
}

// Story lines are revealed before they can be passed: a tap shows the whole line, the next one
// moves on.
const std::string kStoryLine = "taptutorial\nwait 0.3\ntaptutorial\nwait 1.5\n";

// Mean brightness (0-255) of a canvas square (y upwards) of a 1080 x 1920 shot.
double Brightness(const fs::path& file, int cx, int cy, int half) {
  // A function that returns a value cannot use ASSERT_, so a shot that does not decode is marked
  // as a failure here and 0 is returned, which keeps value() from being called on a failed result.
  auto decoded = platform::DecodePng(testkit::ReadFile(file));
  EXPECT_TRUE(decoded.ok()) << file;
  if (!decoded.ok()) return 0;
  const platform::PixelImage& shot = decoded.value();
  double sum = 0.0;
  int n = 0;
  // Every third unit is sampled each way, enough for a mean: with half = 20 the offsets run from
  // -20 to 19, 14 a side and 196 samples in all; with half = 15 there are 11 a side and 121
  // samples.
  for (int y = cy - half; y <= cy + half; y += 3) {
    for (int x = cx - half; x <= cx + half; x += 3) {
      // Canvas units are scaled to the shot's real size, multiplying before the integer division
      // so that nothing is lost early. Rows count from the top while canvas y counts upwards,
      // hence the flip: in a shot 1920 high, y = 905 reads row 1919 - 905 = 1014; in one 960 high
      // it reads 959 - 452 = 507.
      const std::uint8_t* p = shot.PixelAt(x * shot.width / 1080, shot.height - 1 - y * shot.height / 1920);
      // The usual luma weights for red, green and blue. They add up to 1, so the result stays
      // within 0 to 255 and white gives 255.
      sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      ++n;
    }
  }
  // With a negative half neither loop runs and n stays 0; the test on n avoids dividing by it.
  return n ? sum / n : 0.0;
}

// The whole first run is one script. Each "expect tutorial" names the step that must be on screen
// before the next action, and the cell checks show what that action made, so a step that comes up
// but does nothing is caught as well as one that does not come up.
TEST(EventTutorial, TheFirstEventRunIsLedThroughItsBoardTasksAndLevelOnce) {
  testkit::TempDir dir;
  const char* keep = std::getenv("LUMIDELL_SHOT_DIR");
  // When the variable names a folder the shots are written straight into it, otherwise into the
  // test's own temporary folder. The file names begin with "event_" or "season_", so the two tests
  // can share one folder without overwriting each other.
  const fs::path shots = keep && *keep ? fs::path(keep) : dir / "shots";
  fs::create_directories(shots);
  const std::string story = (shots / "event_story.png").string();
  const std::string drill = (shots / "event_drill.png").string();
  StartWithoutEventSteps(dir, "Event_Gameplay_");
  // Read after the first run, so the script can ask for an amount relative to it. The first task
  // must bring exactly gold + 3, whatever a new player starts with.
  const int gold = ReadSave(dir / "data").Gold;

  // Step 0001 holds two story lines, hence kStoryLine twice before step 0002. The drills build one
  // chain: 1001_1_2 on (3,3), 1001_1_3 on (3,5), 1001_1_4 on (3,2). Step 0010 gives way to 0011
  // over the 40 second wait with no tap, so it is the baking that moves it on. The second entry
  // needs no BtnGo or BtnConfirmYes, because the run has already started.
  ASSERT_PLAYED(PlayWithTutorials(dir, "event.play",
                                  kToHome +
                                      "tapname goBtnEvent\nwait 1\n"
                                      "tapname BtnGo\nwait 1\n"
                                      "tapname BtnConfirmYes\nwait 6\n"
                                      "expect scene GamePlayEvent\n"
                                      "expect tutorial Event_Gameplay_0001\n"
                                      "wait 1\n"
                                      "screenshot " +
                                      story + "\n" + kStoryLine + kStoryLine +
                                      "expect tutorial Event_Gameplay_0002\n"
                                      "screenshot " +
                                      drill +
                                      "\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect cell 3 3 1001_1_2\n"
                                      "expect tutorial Event_Gameplay_0003\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect cell 3 5 1001_1_3\n"
                                      "expect tutorial Event_Gameplay_0004\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect cell 3 2 1001_1_4\n"
                                      // Two taps on the producer, each through its overlay.
                                      "expect tutorial Event_Gameplay_0005\n"
                                      "taptutorial\nwait 2\n"
                                      "expect cell 3 3 1002_1_1\n"
                                      "expect tutorial Event_Gameplay_0005_2\n"
                                      "taptutorial\nwait 2\n"
                                      "expect cell 3 4 1002_1_1\n"
                                      "expect tutorial Event_Gameplay_0006\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect cell 3 6 1002_1_2\n"
                                      // Three ingredients into the recipe box on (4,6).
                                      "expect tutorial Event_Gameplay_0007\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect cell 3 6 empty\n"
                                      "expect tutorial Event_Gameplay_0008\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect tutorial Event_Gameplay_0009\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect cell 4 6 1008_9_73\n"
                                      // The oven bakes; once it opens, a tap makes the treat.
                                      "expect tutorial Event_Gameplay_0010\n"
                                      "wait 40\n"
                                      "expect tutorial Event_Gameplay_0011\n"
                                      "taptutorial\nwait 2\n"
                                      "expect tutorial Event_Gameplay_0012\n"
                                      "taptutorial\nwait 2\n"
                                      "expect tutorial Event_Gameplay_0013\n"
                                      "taptutorial\nwait 4\n"
                                      "expect gold " +
                                      std::to_string(gold + 3) +
                                      "\n"
                                      "expect tutorial Event_Gameplay_0014\n"
                                      "taptutorial\nwait 2\n"
                                      "expect tutorial Event_Gameplay_0015\n"
                                      "taptutorial\nwait 2\n"
                                      "expect tutorial CoreLoop\n"
                                      "taptutorial\nwait 1\n"
                                      "expect tutorial none\n"
                                      // Home and in again: nothing more.
                                      "tapname goBtnBack\nwait 6\n"
                                      "expect scene GamePlay\n"
                                      "tapname goBtnEvent\nwait 6\n"
                                      "expect scene GamePlayEvent\n"
                                      "expect tutorial none\n",
                                  {"--seed", "5"}));
  const GameData saved = ReadSave(dir / "data");
  // Sixteen steps, with 0005_2 between 0005 and 0006 as the second producer tap. CoreLoop is also
  // shown in the script, but it does not carry the prefix, so StepsOf drops it and this list does
  // not cover it.
  const std::vector<std::string> expected = {
      "Event_Gameplay_0001", "Event_Gameplay_0002",   "Event_Gameplay_0003", "Event_Gameplay_0004",
      "Event_Gameplay_0005", "Event_Gameplay_0005_2", "Event_Gameplay_0006", "Event_Gameplay_0007",
      "Event_Gameplay_0008", "Event_Gameplay_0009",   "Event_Gameplay_0010", "Event_Gameplay_0011",
      "Event_Gameplay_0012", "Event_Gameplay_0013",   "Event_Gameplay_0014", "Event_Gameplay_0015"};
  EXPECT_EQ(StepsOf(saved, "Event_Gameplay_"), expected);
  // The story's speech box over the dimmed board; the drill lifts its two slots above the dim.
  EXPECT_GT(Brightness(story, 395, 311, 20), Brightness(story, 395, 905, 20) + 80.0) << "the speech box";
  // Both squares lie on the same row, 145 units apart and 41 wide, so they do not overlap. The
  // values are kept in variables so that a failure can print them both. The margin of 40 means a
  // board dimmed evenly, or not dimmed at all, does not pass by a small difference in colour.
  const double lifted = Brightness(drill, 540, 905, 20);
  const double dimmed = Brightness(drill, 395, 905, 20);
  EXPECT_GT(lifted, dimmed + 40.0) << "a drill slot " << lifted << ", its dimmed neighbour " << dimmed;
}

// Inside the season of 8 to 22 March 2027 (UTC), with no server to answer the time.
const std::vector<std::string> kInSeason = {
    "--start-time", "2027-03-10T10:00:00", "--server", "http://127.0.0.1:9", "--seed", "5"};

// Works like the event 1 test but under kInSeason, since the season has to be running on the
// game's clock. It goes further in two places: the task's reward comes through the queue, and the
// battle pass pays a reward that is then asked for again.
TEST(EventTutorial, TheFirstSeasonRunIsLedThroughItsBoardQueueAndPassClaimingRowOneOnce) {
  testkit::TempDir dir;
  const char* keep = std::getenv("LUMIDELL_SHOT_DIR");
  const fs::path shots = keep && *keep ? fs::path(keep) : dir / "shots";
  fs::create_directories(shots);
  const std::string welcome = (shots / "season_welcome.png").string();
  const std::string pass = (shots / "season_pass_step.png").string();
  // This prefix takes out the season's steps only; event 1's stay done.
  StartWithoutEventSteps(dir, "SSEvent_Gameplay_", kInSeason);
  // The first task pays 3 coins, row 1's free reward 50.
  const int gold = ReadSave(dir / "data").Gold;

  // The gold checks follow the payments: gold + 3 once the task is paid, gold + 53 after step 0017
  // claims row 1, and still gold + 53 after two more taps on goFree1. From the queue, 1101_1_1
  // lands on (3,4) and three drags raise it to 1101_1_4 on (4,6). CoreLoop is expected twice, the
  // second time through BtnInfo, so having been shown once must not keep the button from opening
  // it.
  ASSERT_PLAYED(PlayWithTutorials(dir, "season.play",
                                  kToHome +
                                      "tapname goBtnEventSS\nwait 1\n"
                                      "tapname BtnPlay\nwait 6\n"
                                      "expect scene GamePlaySeasonEvent100\n"
                                      "expect tutorial SSEvent_Gameplay_0001\n"
                                      "wait 1\n"
                                      "screenshot " +
                                      welcome +
                                      "\n"
                                      "taptutorial\nwait 2\n"
                                      "expect tutorial SSEvent_Gameplay_0002\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect cell 3 3 1102_1_2\n"
                                      "expect tutorial SSEvent_Gameplay_0003\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect cell 3 2 1102_1_3\n"
                                      "expect tutorial SSEvent_Gameplay_0004\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect cell 2 2 1102_1_4\n"
                                      "expect tutorial SSEvent_Gameplay_0005\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect cell 2 2 1108_9_1\n"
                                      // The oven bakes under its highlight; once it opens, a tap
                                      // makes the bread.
                                      "expect tutorial SSEvent_Gameplay_0006\n"
                                      "wait 40\n"
                                      "expect tutorial SSEvent_Gameplay_0007\n"
                                      "taptutorial\nwait 2\n"
                                      "expect tutorial SSEvent_Gameplay_0008\n"
                                      "taptutorial\nwait 2\n"
                                      "expect tutorial SSEvent_Gameplay_0009\n"
                                      "taptutorial\nwait 4\n"
                                      // The task's reward waits in the queue: the step puts it on (3,4).
                                      "expect tutorial SSEvent_Gameplay_0010\n"
                                      "taptutorial\nwait 2\n"
                                      "expect cell 3 4 1101_1_1\n"
                                      "expect tutorial SSEvent_Gameplay_0011\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect tutorial SSEvent_Gameplay_0012\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect tutorial SSEvent_Gameplay_0013\n"
                                      "dragtutorial\nwait 2\n"
                                      "expect cell 4 6 1101_1_4\n"
                                      "expect tutorial SSEvent_Gameplay_0014\n"
                                      "taptutorial\nwait 2\n"
                                      "expect tutorial SSEvent_Gameplay_0015\n"
                                      "taptutorial\nwait 4\n"
                                      // The pass: opened, row 1's free reward claimed, closed.
                                      "expect gold " +
                                      std::to_string(gold + 3) +
                                      "\n"
                                      "expect tutorial SSEvent_Gameplay_0016\n"
                                      "taptutorial\nwait 2\n"
                                      "expect tutorial SSEvent_Gameplay_0017\n"
                                      "screenshot " +
                                      pass +
                                      "\n"
                                      "taptutorial\nwait 2\n"
                                      "expect gold " +
                                      std::to_string(gold + 53) +
                                      "\n"
                                      "expect tutorial SSEvent_Gameplay_0018\n"
                                      "taptutorial\nwait 2\n"
                                      "expect tutorial CoreLoop\n"
                                      "taptutorial\nwait 1\n"
                                      "expect tutorial none\n"
                                      // Row 1's free reward again by hand: paid once only.
                                      "tapname BattlePassButton\nwait 2\n"
                                      "screenshot " +
                                      (shots / "season_pass.png").string() +
                                      "\n"
                                      "tapname goFree1\nwait 1\n"
                                      "tapname goFree1\nwait 2\n"
                                      "expect gold " +
                                      std::to_string(gold + 53) +
                                      "\n"
                                      // Its information button shows the loop picture again.
                                      "tapname BtnInfo\nwait 1\n"
                                      "expect tutorial CoreLoop\n"
                                      "screenshot " +
                                      (shots / "season_loop.png").string() +
                                      "\n"
                                      "taptutorial\nwait 1\n"
                                      "expect tutorial none\n"
                                      "tapname Close\nwait 1\n"
                                      "tapname goBtnBack\nwait 6\n"
                                      "expect scene GamePlay\n"
                                      "tapname goBtnEventSS\nwait 6\n"
                                      "expect scene GamePlaySeasonEvent100\n"
                                      "expect tutorial none\n",
                                  kInSeason));
  const GameData saved = ReadSave(dir / "data");
  std::vector<std::string> expected;
  // The list stops at 0017. The script also meets step 0018, which closes the pass, and the
  // comparison below holds only when that step is not in the save under this prefix.
  for (int n = 1; n <= 17; ++n) {
    const std::string number = std::to_string(n);
    // Pads the number to four digits: 9 becomes "00" + "0" + "9", so 0009, and 17 becomes "00" +
    // "17", so 0017.
    expected.push_back("SSEvent_Gameplay_00" + std::string(number.size() < 2 ? "0" : "") + number);
  }
  EXPECT_EQ(StepsOf(saved, "SSEvent_Gameplay_"), expected);
  // Both pointers are checked before the next line follows them; a save without a season run or
  // without pass data ends the test here instead of crashing it.
  ASSERT_TRUE(saved.CurrentGameSeasonEvent && saved.CurrentGameSeasonEvent->BattlePassData);
  const auto& claimed = saved.CurrentGameSeasonEvent->BattlePassData->ClaimedDatas;
  // Row 1 was tapped once by the step and twice by hand, yet only one claim may be recorded. The
  // size is asserted, not just expected, because claimed[0] is read next.
  ASSERT_EQ(claimed.size(), 1U);
  EXPECT_EQ(claimed[0].BPLevel, 1);
  EXPECT_TRUE(claimed[0].IsClaimedFree);
  // The welcome's highlight stands in the middle of the screen.
  EXPECT_GT(Brightness(welcome, 540, 960, 15), Brightness(welcome, 540, 1500, 15) + 40.0) << "the highlight's hole";
}

// The steps that act on what the board holds do nothing harmful when it is not as they expect:
// event 1's finish step leaves a task without its item alone, and the season's queue step puts
// the queue head beside a taken (3,4), never onto it.
TEST(EventTutorial, TaskAndQueueStepsLeaveWhatTheyCannotDoAlone) {
  {
    // Each half has its own block and its own folder, so the season's player starts from a fresh
    // save and carries nothing over from event 1.
    testkit::TempDir dir;
    StartWithoutEventSteps(dir, "Event_Gameplay_");
    {
      GameData record = ReadSave(dir / "data");
      // Puts back the steps up to 0012, 0005_2 included, so that 0013 is the first one still due.
      // That is why the script sees no tutorial on entering the board and meets 0013 only once the
      // task panel is open.
      for (const char* id : {"Event_Gameplay_0001", "Event_Gameplay_0002", "Event_Gameplay_0003", "Event_Gameplay_0004",
                             "Event_Gameplay_0005", "Event_Gameplay_0005_2", "Event_Gameplay_0006",
                             "Event_Gameplay_0007", "Event_Gameplay_0008", "Event_Gameplay_0009", "Event_Gameplay_0010",
                             "Event_Gameplay_0011", "Event_Gameplay_0012"}) {
        record.Tutorials.emplace_back(id);
      }
      WriteSave(dir / "data", record);
    }
    // Taken after the edit and expected unchanged at the end: the tap on the finish step must not
    // pay anything.
    const int gold = ReadSave(dir / "data").Gold;
    // The first board holds no treat: the first task cannot be finished.
    ASSERT_PLAYED(PlayWithTutorials(dir, "finish.play",
                                    kToHome +
                                        "tapname goBtnEvent\nwait 1\n"
                                        "tapname BtnGo\nwait 1\n"
                                        "tapname BtnConfirmYes\nwait 6\n"
                                        "expect scene GamePlayEvent\n"
                                        "expect tutorial none\n"
                                        "tapname BtnTaskEvent\nwait 1\n"
                                        "expect tutorial Event_Gameplay_0013\n"
                                        "taptutorial\nwait 4\n"
                                        "expect tutorial none\n"
                                        "expect gold " +
                                        std::to_string(gold) + "\n",
                                    {"--seed", "5"}));
    const GameData saved = ReadSave(dir / "data");
    // The tap closes the overlay, but a step that could not do its work must not be recorded. A
    // count of 0 here together with "expect tutorial none" in the script shows both halves of
    // that.
    const auto& tutorials = saved.Tutorials;
    EXPECT_EQ(std::count(tutorials.begin(), tutorials.end(), "Event_Gameplay_0013"), 0) << "shown again later";
    ASSERT_TRUE(saved.CurrentGameEvent);
    EXPECT_TRUE(saved.CurrentGameEvent->DoneTasks.empty()) << "no task finished without its item";
  }
  {
    testkit::TempDir dir;
    StartWithoutEventSteps(dir, "SSEvent_Gameplay_", kInSeason);
    // A season run started past its tutorial.
    testkit::WriteFile(dir / "enter.play", kToHome +
                                               "tapname goBtnEventSS\nwait 1\ntapname BtnPlay\nwait 6\n"
                                               "expect scene GamePlaySeasonEvent100\n");
    // Started directly, with the tutorials set to done, although the helper has just taken the
    // season's steps out: here no step may stand over the board while the season run is being
    // created. The steps this test needs are made due again below.
    std::vector<std::string> args{"--headless", "--tutorials",          "done", "--play", (dir / "enter.play").string(),
                                  "--data-dir", (dir / "data").string()};
    args.insert(args.end(), kInSeason.begin(), kInSeason.end());
    const testkit::ProcessResult entered = testkit::RunProcess(LUMIDELL_EXE, args);
    ASSERT_EQ(entered.exitCode, 0) << entered.output;
    {
      GameData record = ReadSave(dir / "data");
      // The ids are padded to the same length, so comparing them as text follows their numbers:
      // 0009 sorts before 0010 and stays, while 0010 and later go. The prefix test is needed as
      // well, because an unrelated id that sorts after "SSEvent" would also pass the comparison.
      std::erase_if(record.Tutorials, [](const std::string& id) {
        return id >= std::string("SSEvent_Gameplay_0010") && id.starts_with("SSEvent_Gameplay_");
      });
      ASSERT_TRUE(record.CurrentGameSeasonEvent);
      // Two items of the same kind are queued, so only InstanceID can tell them apart later. The
      // one ending in 1 is pushed first and is therefore the head. Neither is given a Point, since
      // they are waiting and not on the board.
      for (const char* instance : {"00000000000000000000000000000001", "00000000000000000000000000000002"}) {
        auto queued = std::make_shared<IngameItemData>();
        queued->ID = "1101_1_1";
        queued->InstanceID = instance;
        record.CurrentGameSeasonEvent->ListItemInQueue.push_back(queued);
      }
      WriteSave(dir / "data", record);
    }
    // No drill was played in this run, so a starting piece, 1102_1_1, still lies on (3,4), the
    // cell the step fills in the full tutorial. It is checked before and after the tap: the queued
    // item must go elsewhere and the piece must stay as it was.
    ASSERT_PLAYED(PlayWithTutorials(dir, "queue.play",
                                    kToHome + "tapname goBtnEventSS\nwait 6\n"
                                              "expect scene GamePlaySeasonEvent100\n"
                                              "expect cell 3 4 1102_1_1\n"
                                              "expect tutorial SSEvent_Gameplay_0010\n"
                                              "wait 1\n"
                                              "taptutorial\nwait 2\n"
                                              "expect cell 3 4 1102_1_1\n"
                                              "expect tutorial none\n",
                                    kInSeason));
    const GameData saved = ReadSave(dir / "data");
    ASSERT_TRUE(saved.CurrentGameSeasonEvent);
    // A reference into saved, without a copy, so saved has to outlive every use of run below.
    const GameDataEvent& run = *saved.CurrentGameSeasonEvent;
    // Two were queued and the step was tapped once, so one must be left. This is also why step
    // 0010 may not be in the save yet.
    EXPECT_EQ(run.ListItemInQueue.size(), 1U) << "one placed, one still waiting";
    std::vector<std::pair<int, int>> cells;
    int placed = 0;
    for (const ItemRef& item : run.IIDOnBoard) {
      if (!item->Point) continue;
      cells.emplace_back(item->Point->X, item->Point->Y);
      // The comparison adds 0 or 1. A total of exactly 1 shows that the head was the item placed,
      // not the second in line, and that it was not put down twice.
      placed += item->InstanceID == "00000000000000000000000000000001";
    }
    EXPECT_EQ(placed, 1);
    // Sorting brings equal pairs next to each other, which adjacent_find relies on: two items on
    // (3,4) would stand side by side and be found, while end() means that every cell occurs once.
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end()) << "no two items share a cell";
    EXPECT_EQ(std::count(saved.Tutorials.begin(), saved.Tutorials.end(), "SSEvent_Gameplay_0010"), 0)
        << "recorded only once the queue is empty";
  }
}

}  // namespace
}  // namespace lumidell::e2e
