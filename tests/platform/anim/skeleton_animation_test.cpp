/*
 * Plays named animations on numbered tracks of a skeleton component and compares the callbacks it
 * makes with an expected journal. The fixture's handlers write each event and completion as a line
 * of text, and Take hands over the lines gathered since the last call, so each check covers just
 * the frames before it. Times are chosen to land on frame borders at sixty frames to the second.
 * The order of the lines matters as much as their content.
 */
#include <gtest/gtest.h>

#include "platform/anim/skeleton_animation.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "tests/platform/anim/anim_test_support.h"

namespace lumidell::platform::animtest {
namespace {

class SkeletonTest : public AnimTest {
 protected:
  // The base fixture is built first, so its world exists when the box is created here. Each
  // animation is given as a name, a length in seconds and its events with their times. The "blink"
  // at 0.0 covers an event on the very start of a loop.
  SkeletonTest()
      : box(world.CreateGameObject("box").AddComponent<SkeletonAnimation>(std::vector<SkeletonAnimationData>{
            {"start", 1.0, {{"open", 0.4}}},
            {"end", 0.5, {}},
            {"idle", 0.5, {{"blink", 0.0}, {"tap", 0.25}}},
            {"press", 0.5, {}},
        })) {
    // The handlers capture this and write to the fixture's journal, so they may run only while the
    // fixture lives.
    box.onComplete.Add([this](const SkeletonTrackEntry& e) {
      journal.push_back("complete " + std::to_string(e.track) + " " + e.animation + (e.loop ? " loop" : ""));
    });
    box.onEvent.Add(
        [this](const SkeletonTrackEntry& e, const std::string& name) { journal.push_back(e.animation + " " + name); });
  }

  SkeletonAnimation& box;
};

TEST_F(SkeletonTest, ANonLoopingAnimationFiresItsEventsAndCompletesOnce) {
  ASSERT_TRUE(box.SetAnimation(0, "start", false));
  EXPECT_EQ(box.currentAnimation(0), "start");
  // 23 frames are about 0.383 s, just short of the event at 0.4 s; the 24th frame reaches it. With
  // 36 more the track stands at 60 frames, the full 1.0 s.
  Frames(23);
  EXPECT_TRUE(Take().empty());
  Frames(1);  // 0.4 s
  EXPECT_EQ(Take(), (Journal{"start open"}));
  Frames(36);
  EXPECT_EQ(Take(), (Journal{"complete 0 start"}));
  Frames(60);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(box.currentAnimation(0), "start");  // holds its last pose
  EXPECT_EQ(box.trackTime(0), 1.0);
}

TEST_F(SkeletonTest, ALoopingAnimationCompletesEveryLoop) {
  // 75 frames are 1.25 s, or two loops of 0.5 s and 0.25 s of a third. The third "tap" lies
  // exactly at 0.25 s and is still expected, so an event fires on the frame that reaches its time.
  // A loop's completion comes before the first event of the next loop.
  box.SetAnimation(0, "idle", true);
  Frames(75);  // 2.5 loops
  EXPECT_EQ(Take(), (Journal{"idle blink", "idle tap", "complete 0 idle loop", "idle blink", "idle tap",
                             "complete 0 idle loop", "idle blink", "idle tap"}));
  EXPECT_NEAR(box.trackTime(0), 0.25, 1e-9);
}

TEST_F(SkeletonTest, QueuedAnimationsFollowAndTracksRunApart) {
  box.SetAnimation(0, "press", false);
  box.AddAnimation(0, "idle", true);
  box.AddAnimation(1, "end", false, 0.25);  // an empty track waits its delay
  Frames(15);
  EXPECT_EQ(box.currentAnimation(1), "end");
  Frames(15);
  EXPECT_EQ(box.currentAnimation(0), "idle");
  EXPECT_EQ(Take(), (Journal{"complete 0 press"}));
  // At frame 45 the queued "idle" has run 0.25 s, enough for both of its events. Track 1 started
  // after 0.25 s and needs 0.5 s, so "end" completes on this same frame, and track 0 reports
  // first.
  Frames(15);
  EXPECT_EQ(Take(), (Journal{"idle blink", "idle tap", "complete 1 end"}));

  // The interrupted loop leaves no completion line in the journal: being replaced is not the same
  // as completing.
  box.SetAnimation(0, "start", false);  // replaces the loop and anything queued
  Frames(60);
  EXPECT_EQ(Take(), (Journal{"start open", "complete 0 start"}));
}

TEST_F(SkeletonTest, ACompletionHandlerMayPlayTheNextAnimation) {
  // The curtain: "start" closes it, then its handler opens it with "end".
  box.onComplete.Add([this](const SkeletonTrackEntry& e) {
    // This runs inside the completion callback, so the component must accept a change of its own
    // track while it is still reporting the old entry.
    if (e.animation == "start") box.SetAnimation(0, "end", false);
  });
  box.SetAnimation(0, "start", false);
  // At double speed the 1.0 s "start" takes 30 frames and the 0.5 s "end" takes 15. The scale
  // belongs to the component and stays in force for the animation the handler starts.
  box.SetTimeScale(2.0);
  Frames(30);
  EXPECT_EQ(Take(), (Journal{"start open", "complete 0 start"}));
  EXPECT_EQ(box.currentAnimation(0), "end");
  Frames(15);
  EXPECT_EQ(Take(), (Journal{"complete 0 end"}));
}

TEST_F(SkeletonTest, RefusesUnknownAnimationsAndBadScales) {
  LogCapture log;
  // A valid loop is playing first, so the test can show that a refused call leaves the track as it
  // was.
  box.SetAnimation(0, "idle", true);
  EXPECT_FALSE(box.SetAnimation(0, "throw", false));
  EXPECT_FALSE(box.AddAnimation(-1, "idle", true));
  EXPECT_EQ(box.currentAnimation(0), "idle");
  EXPECT_EQ(box.currentAnimation(7), "");
  box.SetTimeScale(-1.0);
  EXPECT_EQ(box.timeScale(), 1.0);
  EXPECT_TRUE(log.ContainsFragment("cannot play 'throw'"));
}

}  // namespace
}  // namespace lumidell::platform::animtest
