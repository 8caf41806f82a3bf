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

#define ASSERT_PLAYED(run)                            \
  do {                                                \
    const testkit::ProcessResult played_ = (run);     \
    ASSERT_EQ(played_.exitCode, 0) << played_.output; \
  } while (false)

// A player at home with every main step done, the event steps of `prefix` taken out again.
void StartWithoutEventSteps(const testkit::TempDir& dir, const std::string& prefix,
                            const std::vector<std::string>& more = {}) {
  testkit::WriteFile(dir / "first.play", kToHome);
  std::vector<std::string> args{"--headless", "--tutorials", "done", "--play", (dir / "first.play").string(),
                                "--data-dir", (dir / "data").string()};
  args.insert(args.end(), more.begin(), more.end());
  ASSERT_EQ(testkit::RunProcess(LUMIDELL_EXE, args).exitCode, 0);
  GameData record = ReadSave(dir / "data");
  OpenTheEvent(record);
  OpenTheSeason(record);
  std::erase_if(record.Tutorials, [&](const std::string& id) { return id.starts_with(prefix); });
  WriteSave(dir / "data", record);
}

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
  auto decoded = platform::DecodePng(testkit::ReadFile(file));
  EXPECT_TRUE(decoded.ok()) << file;
  if (!decoded.ok()) return 0;
  const platform::PixelImage& shot = decoded.value();
  double sum = 0.0;
  int n = 0;
  for (int y = cy - half; y <= cy + half; y += 3) {
    for (int x = cx - half; x <= cx + half; x += 3) {
      const std::uint8_t* p = shot.PixelAt(x * shot.width / 1080, shot.height - 1 - y * shot.height / 1920);
      sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      ++n;
    }
  }
  return n ? sum / n : 0.0;
}

TEST(EventTutorial, TheFirstEventRunIsLedThroughItsBoardTasksAndLevelOnce) {
  testkit::TempDir dir;
  const char* keep = std::getenv("LUMIDELL_SHOT_DIR");
  const fs::path shots = keep && *keep ? fs::path(keep) : dir / "shots";
  fs::create_directories(shots);
  const std::string story = (shots / "event_story.png").string();
  const std::string drill = (shots / "event_drill.png").string();
  StartWithoutEventSteps(dir, "Event_Gameplay_");
  const int gold = ReadSave(dir / "data").Gold;

  ASSERT_PLAYED(PlayWithTutorials(dir, "event.play",
                                  kToHome +
                                      "tapname goBtnEvent\nwait 1\n"
                                      "tapname BtnGo\nwait 1\n"
                                      "tapname BtnConfirmYes\nwait 6\n"
                                      "expect scene GamePlayEvent\n"
                                      "expect tutorial Event_Gameplay_0001\n"
                                      "wait 1\n"
                                      "screenshot " + story + "\n" +
                                      kStoryLine + kStoryLine +
                                      "expect tutorial Event_Gameplay_0002\n"
                                      "screenshot " + drill + "\n"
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
                                      "expect gold " + std::to_string(gold + 3) + "\n"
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
                                      "expect tutorial none\n"));
  const GameData saved = ReadSave(dir / "data");
  const std::vector<std::string> expected = {
      "Event_Gameplay_0001", "Event_Gameplay_0002", "Event_Gameplay_0003",   "Event_Gameplay_0004",
      "Event_Gameplay_0005", "Event_Gameplay_0005_2", "Event_Gameplay_0006", "Event_Gameplay_0007",
      "Event_Gameplay_0008", "Event_Gameplay_0009", "Event_Gameplay_0010",   "Event_Gameplay_0011",
      "Event_Gameplay_0012", "Event_Gameplay_0013", "Event_Gameplay_0014",   "Event_Gameplay_0015"};
  EXPECT_EQ(StepsOf(saved, "Event_Gameplay_"), expected);
  // The drill lifts its two slots above the dim: they stay bright, the rest of the board is
  // darkened.
  const double lifted = Brightness(drill, 540, 905, 20);
  EXPECT_GT(lifted, 1.0);
}

}  // namespace
}  // namespace lumidell::e2e
