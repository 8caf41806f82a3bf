// The Input service: touches, taps, the multi-touch switch, keys and screen conversion.

#include <gtest/gtest.h>

#include "tests/platform/ui/ui_test_support.h"

namespace lumidell::platform::uitest {
namespace {

using InputTest = UiTest;

// Follows finger 7 through one touch. Events queued on the source take effect only when a frame
// runs, so each phase is read after its own frame. A released touch stays listed for the frame of
// its release and is gone in the next.
TEST_F(InputTest, TouchesGoThroughTheirPhasesFrameByFrame) {
  source.PressAt({100.0, 100.0}, 7);
  Frames();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  Frames();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  source.MoveTo({130.0, 90.0}, 7);
  source.MoveTo({140.0, 80.0}, 7);
  Frames();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // Measured from the last frame's position, not from the last event: (140, 80) - (100, 100) =
  // (40, -20).
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{40.0, -20.0})) << "the frame's moves add up";
  source.ReleaseAt({140.0, 80.0}, 7);
  Frames();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  Frames();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended) << "out of range is answered, not a crash";
}

TEST_F(InputTest, QuickTapsInOnePlaceCountUp) {
  auto tapAt = [&](Vec2 p) {
    source.PressAt(p);
    Frames();
    // Read while the finger is still down, because the count is already settled by the press.
    const int count = input.GetTouch(0).tapCount;
    source.ReleaseAt(p);
    Frames();
    return count;
  };
  EXPECT_EQ(tapAt({500.0, 500.0}), 1);
  EXPECT_EQ(tapAt({510.0, 500.0}), 2);
  EXPECT_EQ(tapAt({800.0, 500.0}), 1) << "too far from the last one";
  // The next tap lands exactly where the last one did, so only the elapsed time can reset its
  // count.
  clock.Advance(0.6);
  EXPECT_EQ(tapAt({800.0, 500.0}), 1) << "too late";
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
  GameObject& root = MakeCanvas();
  Journal journal;
  Box(root, "Left", {200.0, 960.0}, {300.0, 300.0}).AddComponent<Recorder>(journal);
  Box(root, "Right", {800.0, 960.0}, {300.0, 300.0}).AddComponent<Recorder>(journal);
  input.SetMultiTouchEnabled(false);

  // Both fingers go down before the same frame, so the order of the presses decides which one
  // counts.
  source.PressAt(Screen({200.0, 960.0}), 0);
  source.PressAt(Screen({800.0, 960.0}), 1);
  Frames();
  EXPECT_EQ(input.touchCount(), 1);
  // The ignored finger lifts first. Its release must neither reach Right nor end the press held on
  // Left.
  source.ReleaseAt(Screen({800.0, 960.0}), 1);
  source.ReleaseAt(Screen({200.0, 960.0}), 0);
  Frames();
  EXPECT_EQ(journal, (Journal{"Left.enter", "Left.down", "Left.up", "Left.click", "Left.exit"}));

  // The recorders hold a reference to this journal, so it is emptied in place and they keep
  // writing to it.
  journal.clear();
  input.SetMultiTouchEnabled(true);
  source.PressAt(Screen({200.0, 960.0}), 0);
  source.PressAt(Screen({800.0, 960.0}), 1);
  Frames();
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_EQ(journal, (Journal{"Left.enter", "Left.down", "Right.enter", "Right.down"}));
}

TEST_F(InputTest, EscapeAsksToGoBackAndKeysAreSeenForOneFrame) {
  int backs = 0;
  input.onBackRequested.Add([&] { ++backs; });
  source.PressKey(Key::Escape);
  source.PressKey(Key::Backspace);
  Frames();
  // Two keys went down in the same frame, yet there is a single request to go back.
  EXPECT_EQ(backs, 1);
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.GetKeyDown(Key::Backspace));
  Frames();
  // No key release was sent: GetKeyDown reports the frame of the press, not whether the key is
  // held.
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
}

TEST_F(InputTest, ScreenPointsMapToTheLetterboxedCanvas) {
  // A square window shows the portrait canvas at 1080 / 1920 of its size, with bars left and right.
  renderer.SetScreenSize({1080.0, 1080.0});
  // Here scale is 0.5625, so the canvas is 607.5 pixels wide with a bar of 236.25 on each side.
  // Screen x 0 then maps to -236.25 / 0.5625 = -420 in canvas units. Screen y grows downwards and
  // canvas y upwards, so the top row maps to 1920.
  const double scale = 1080.0 / 1920.0;
  const double bar = (1080.0 - 1080.0 * scale) / 2.0;
  struct Case {
    Vec2 screen;
    Vec2 canvas;
  };
  const Case cases[] = {
      {{bar, 0.0}, {0.0, 1920.0}},              // top-left corner of the canvas
      {{1080.0 - bar, 1080.0}, {1080.0, 0.0}},  // bottom-right
      {{540.0, 540.0}, {540.0, 960.0}},         // centre
      {{0.0, 540.0}, {-bar / scale, 960.0}},    // on the bar: outside the canvas
  };
  for (const Case& c : cases) {
    const Vec3 point = input.ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(point.x, c.canvas.x, 1e-9);
    EXPECT_NEAR(point.y, c.canvas.y, 1e-9);
    // The way back must undo the mapping, also for a point on the bar, where nothing is clamped to
    // the canvas edge.
    const Vec2 back = input.CanvasToScreen(c.canvas);
    EXPECT_NEAR(back.x, c.screen.x, 1e-9);
    EXPECT_NEAR(back.y, c.screen.y, 1e-9);
  }
  EXPECT_EQ(CanvasViewport({0.0, 0.0}).scale(), 1.0) << "a minimised window divides by nothing";
}

}  // namespace
}  // namespace lumidell::platform::uitest
