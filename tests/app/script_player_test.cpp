// A script played on a headless board: the cell commands find the slots of the board on
// screen, their taps and drags go through the real Input and event system, and a command that
// cannot act or a value that differs ends the script with a message naming its line.

#include "app/script_player.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "tests/board/board_rig.h"

namespace lumidell::app {
namespace {

using boardtest::BoardRig;

class FakeCapture final : public IFrameCapture {
 public:
  void CaptureNextFrame(std::filesystem::path path, std::function<void(platform::Status)> done) override {
    paths.push_back(path.string());
    pending = std::move(done);
  }
  // What the next drawn frame does with a pending capture.
  void FrameDrawn() {
    if (!pending) return;
    auto done = std::move(pending);
    pending = nullptr;
    done(answer);
  }
  std::vector<std::string> paths;
  std::function<void(platform::Status)> pending;
  platform::Status answer;
};

// Counts what is dropped on its object.
class DropProbe final : public platform::Component, public platform::IDropHandler {
 public:
  void OnDrop(platform::PointerEventData&) override { ++drops; }
  int drops = 0;
};

// Switches its object off once the world's clock reaches `at`.
class LeavesAt final : public platform::Component {
 public:
  double at = 0.0;

 protected:
  void Update() override {
    if (world().time().realtimeSinceStartup() >= at) gameObject().SetActive(false);
  }
};

class ScriptPlayerTest : public BoardRig {
 protected:
  ScriptPlayerTest() {
    // A button above the board's top row, and one that is switched off.
    platform::GameObject& go = canvas->CreateChild("btnProbe");
    go.SetAnchorMin({0.0, 0.0});
    go.SetAnchorMax({0.0, 0.0});
    go.SetAnchoredPosition({540.0, 1800.0});
    go.SetSizeDelta({300.0, 120.0});
    go.AddComponent<platform::Image>();
    go.AddComponent<platform::Button>().onClick.Add([this] { ++probeClicks; });
    probe = &go.AddComponent<DropProbe>();
    canvas->CreateChild("btnHidden").SetActive(false);
    field = &canvas->CreateChild("nameInput").AddComponent<platform::InputField>();
    field->SetCharacterLimit(8);
    field->onEndEdit.Add([this](const std::string& text) { ended.push_back(text); });
    canvas->CreateChild("fieldHidden").AddComponent<platform::InputField>().gameObject().SetActive(false);
    locked = &canvas->CreateChild("fieldLocked").AddComponent<platform::InputField>();
    locked->SetInteractable(false);
  }

  // Plays `text` the way the app does, one step after each frame; the frames it took.
  int Play(const std::string& text, IFrameCapture* capture = nullptr, RealTimePace pace = {}) {
    auto script = ParsePlayScript(text);
    EXPECT_TRUE(script.ok()) << script.message();
    player = std::make_unique<ScriptPlayer>(std::move(script.value()), world, input, source, capture, std::move(pace));
    int frames = 0;
    while (frames < 100000) {
      Frames();
      if (fake) fake->FrameDrawn();
      ++frames;
      if (!player->AfterFrame()) break;
    }
    return frames;
  }

  std::unique_ptr<ScriptPlayer> player;
  FakeCapture* fake = nullptr;
  int probeClicks = 0;
  DropProbe* probe = nullptr;
  platform::InputField* field = nullptr;
  platform::InputField* locked = nullptr;
  std::vector<std::string> ended;
};

TEST_F(ScriptPlayerTest, CellCommandsPlayTheBoardThroughTheEventSystem) {
  Build({{"3_1_3", {0, 0}}, {"3_1_3", {3, 2}}, {"4_1_1", {1, 1}}});
  Play(
      "expect cell 0 0 3_1_3\n"
      "dragcell 0 0 3 2\n"
      "wait 0.7\n"
      "expect cell 3 2 3_1_4\n"
      "expect cell 0 0 empty\n"
      "expect cell 1 1 4_1_1\n"
      "tapcell 3 2\n"
      "wait 0.2\n"
      "tapname btnProbe\n");
  EXPECT_TRUE(player->finished());
  EXPECT_EQ(player->exitCode(), 0) << player->failure();
  EXPECT_EQ(IdAt(3, 2), "3_1_4");
  EXPECT_EQ(board->CurrentSelectedItem.get(), ItemAt(3, 2)) << "the tap selected the merged item";
  EXPECT_EQ(probeClicks, 1);
  ExpectBoardAndSaveAgree();

  // Dragged onto an object by name: it hears the drop, and the item lands on the board.
  Play("dragcellto 3 2 btnProbe\nwait 0.7\n");
  EXPECT_EQ(player->exitCode(), 0) << player->failure();
  EXPECT_EQ(probe->drops, 1);
  EXPECT_EQ(probeClicks, 1) << "a drag is no click";
  ExpectBoardAndSaveAgree();
}

// Typed text lands in the field as a finished edit, within the field's limit, and a later
// typein replaces rather than appends.
TEST_F(ScriptPlayerTest, TypeinFillsTheNamedField) {
  Build({});
  Play("typein nameInput ana\nwait 0.1\n");
  EXPECT_EQ(player->exitCode(), 0) << player->failure();
  EXPECT_EQ(field->text(), "ana");
  Play("typein nameInput a much longer name\n");
  EXPECT_EQ(player->exitCode(), 0) << player->failure();
  EXPECT_EQ(field->text(), "a much l");
  EXPECT_EQ(ended, (std::vector<std::string>{"ana", "a much l"}));
  EXPECT_EQ(locked->text(), "");
}

TEST_F(ScriptPlayerTest, WaitsCountTheWorldsClock) {
  Build({});
  const double start = clock.Now();
  const int frames = Play("wait 2\nwait 0\nwait 0.5\n");
  EXPECT_EQ(player->exitCode(), 0) << player->failure();
  EXPECT_NEAR(clock.Now() - start, 2.5, 1.0 / 30.0);
  EXPECT_NEAR(frames, 150, 2);
}

TEST_F(ScriptPlayerTest, WaitgoneWaitsForTheObjectToLeaveOrFailsAtItsLimit) {
  Build({});
  auto& overlay = canvas->CreateChild("goOverlay").AddComponent<LeavesAt>();
  overlay.at = clock.Now() + 1.0;
  const double start = clock.Now();
  Play("waitgone goOverlay 5\nwaitgone goNeverThere 5\n");
  EXPECT_EQ(player->exitCode(), 0) << player->failure();
  EXPECT_NEAR(clock.Now() - start, 1.0, 0.1) << "it goes on as soon as the object has left";

  canvas->CreateChild("goStays");
  Play("wait 0.1\nwaitgone goStays 2\n");
  EXPECT_EQ(player->exitCode(), ScriptPlayer::kRunFailed);
  EXPECT_EQ(player->failure(), "script line 2: 'goStays' is still there");
  EXPECT_NEAR(clock.Now() - start, 3.1, 0.1);
}

// While waitgone waits, the game's clock moves no faster than real time, so what answers in
// real time (a server) sees the same game on a fast build as on a slow one; other waits do not
// sleep.
TEST_F(ScriptPlayerTest, WaitgoneKeepsTheGameClockToRealTime) {
  Build({});
  platform::ManualClock real;
  double slept = 0.0;
  RealTimePace pace{&real, [&](double seconds) {
                      slept += seconds;
                      real.Advance(seconds);
                    }};
  auto& overlay = canvas->CreateChild("goOverlay").AddComponent<LeavesAt>();
  overlay.at = clock.Now() + 4.5;
  const double start = clock.Now();
  Play("wait 3\nwaitgone goOverlay 5\nwait 2\n", nullptr, std::move(pace));
  EXPECT_EQ(player->exitCode(), 0) << player->failure();
  EXPECT_NEAR(clock.Now() - start, 6.5, 0.1);
  EXPECT_NEAR(slept, 1.5, 1.0 / 30.0) << "only the waitgone is held to real time";
}

TEST_F(ScriptPlayerTest, ACommandThatCannotActOrAValueThatDiffersFailsItsLine) {
  Build({{"3_1_3", {0, 0}}});
  struct Case {
    const char* script;
    const char* says;
    std::function<void(boardtest::TestBoard&)> before;
  };
  const Case cases[] = {
      {"wait 0.1\nexpect cell 0 0 3_1_4\ntap 5 5", "script line 2: expected cell 0 0 3_1_4, found 3_1_3"},
      {"expect cell 6 8 3_1_3", "script line 1: expected cell 6 8 3_1_3, found empty"},
      {"tapname btnHidden", "script line 1: no active object is called 'btnHidden'"},
      {"# first\ndragcellto 0 0 btnNowhere", "script line 2: no active object is called 'btnNowhere'"},
      {"expect energy 100", "script line 1: no player is loaded to read energy from"},
      {"expect task 0_1_1 done", "script line 1: no player is loaded to read task from"},
      {"expect furniture CH0_ROOM0_1 1", "script line 1: no player is loaded to read furniture from"},
      {"expect scene GamePlay", "script line 1: expected scene GamePlay, found Boot"},
      {"screenshot board.png", "script line 1: this run draws no pictures"},
      {"typein btnProbe x", "script line 1: 'btnProbe' has no input field that takes text"},
      {"typein fieldHidden x", "script line 1: no active object is called 'fieldHidden'"},
      {"typein fieldLocked x", "script line 1: 'fieldLocked' has no input field that takes text"},
      {"tapcell 0 0", "script line 1: no board is on screen", [](boardtest::TestBoard& b) { b.shown = false; }},
      {"dragcell 0 0 1 1", "script line 1: no board is on screen",
       [](boardtest::TestBoard& b) { b.gameObject().SetActive(false); }},
      {"expect cell 0 0 3_1_3", "script line 1: no board is on screen and no player is loaded",
       [](boardtest::TestBoard& b) { b.gameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    board->shown = true;
    board->gameObject().SetActive(true);
    if (c.before) c.before(*board);
    const int frames = Play(c.script);
    EXPECT_TRUE(player->finished()) << c.script;
    EXPECT_EQ(player->exitCode(), ScriptPlayer::kRunFailed) << c.script;
    EXPECT_EQ(player->failure().rfind(c.says, 0), 0u) << c.script << " -> " << player->failure();
    EXPECT_LT(frames, 20) << "it stops at the failing line: " << c.script;
  }
  board->gameObject().SetActive(true);
}

TEST_F(ScriptPlayerTest, ScreenshotsWaitForTheirFrameAndAFailedSaveFails) {
  Build({});
  FakeCapture capture;
  fake = &capture;
  Play("screenshot a.png\nscreenshot b.png\n", &capture);
  EXPECT_EQ(player->exitCode(), 0) << player->failure();
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"a.png", "b.png"}));

  capture.answer = platform::Error{"disk full"};
  Play("screenshot c.png\ntap 1 1\n", &capture);
  EXPECT_EQ(player->failure(), "script line 1: the screenshot was not saved: disk full");

  // A frame that never gets drawn cannot hold the run.
  fake = nullptr;
  EXPECT_LT(Play("screenshot d.png\n", &capture), 20);
  EXPECT_EQ(player->failure(), "script line 1: no frame was drawn for the screenshot");
}

TEST_F(ScriptPlayerTest, ARunThatEndsFirstFailsAtTheLineInProgress) {
  Build({});
  auto script = ParsePlayScript("wait 0.1\nwait 30\ntap 1 1\n");
  ASSERT_TRUE(script.ok());
  ScriptPlayer cut(std::move(script.value()), world, input, source, nullptr);
  for (int i = 0; i < 60; ++i) {
    Frames();
    ASSERT_TRUE(cut.AfterFrame());
  }
  cut.RunEnded();
  EXPECT_EQ(cut.exitCode(), ScriptPlayer::kRunFailed);
  EXPECT_EQ(cut.failure(), "script line 2: the run ended before the script did");

  ScriptPlayer nothing(PlayScript{}, world, input, source, nullptr);
  nothing.RunEnded();
  EXPECT_EQ(nothing.exitCode(), 0);
}

}  // namespace
}  // namespace lumidell::app
