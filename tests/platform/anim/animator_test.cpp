/*
 * Checks how an animator times its states, poses its object, reports events and ends, and answers
 * to being switched off. Time moves only by whole frames of 1/60 s, so 30 frames are half a second
 * and results can be compared closely. The fixture's listeners write to a journal that Take
 * empties, so each check sees only what happened since the last one.
 */
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "tests/platform/anim/anim_test_support.h"

namespace lumidell::platform::animtest {
namespace {

// A panel's animator: an entry state that loops, and the two states panels open and close with.
std::vector<AnimatorState> PanelStates() {
  // Each state gives its name, length in seconds, whether it loops, its events and a function that
  // poses the object.
  return {
      {"Idle", 1.0, true, {}, {}},
      {"Appear",
       0.5,
       false,
       {},
       [](GameObject& go, double t) {
         // The function receives the share of the state played, not seconds: 15 frames into this
         // 0.5 s state it gets 0.5.
         go.SetLocalScale({t, t, 1.0});
       }},
      {"Disappear", 0.2, false, {}, {}},
  };
}

class AnimatorTest : public AnimTest {
 protected:
  // The panel is declared before the animator because the animator is created from it.
  AnimatorTest() : panel(world.CreateGameObject("panel")), animator(panel.AddComponent<Animator>(PanelStates())) {
    animator.onStateEnd.Add([this](const std::string& state) { journal.push_back("end " + state); });
    animator.onEvent.Add(
        [this](const std::string& state, const std::string& event) { journal.push_back(state + " " + event); });
  }

  GameObject& panel;
  Animator& animator;
};

TEST_F(AnimatorTest, PlaysItsDefaultStateOnEnableAndTimesItByItsLength) {
  EXPECT_TRUE(animator.IsName("Idle"));
  EXPECT_EQ(animator.normalizedTime(), 0.0);
  Frames(30);
  EXPECT_NEAR(animator.normalizedTime(), 0.5, 1e-9);
  // 90 frames in all make 1.5 loops of the one second state, which wraps to 0.5 again.
  Frames(60);  // a looping state wraps and never ends
  EXPECT_NEAR(animator.normalizedTime(), 0.5, 1e-9);
  EXPECT_TRUE(Take().empty());

  animator.Play("Appear");
  EXPECT_TRUE(animator.IsName("Appear"));
  EXPECT_FALSE(animator.IsName("Idle"));
  EXPECT_EQ(animator.normalizedTime(), 0.0);
  Frames(15);
  EXPECT_NEAR(animator.normalizedTime(), 0.5, 1e-9);
  Frames(15);
  EXPECT_EQ(animator.normalizedTime(), 1.0);
  EXPECT_EQ(Take(), (Journal{"end Appear"}));
  Frames(30);
  EXPECT_EQ(animator.normalizedTime(), 1.0);  // held at its end, ended once
  EXPECT_TRUE(Take().empty());

  // Deactivated and shown again, a panel starts over at its entry state.
  animator.Play("Disappear");
  panel.SetActive(false);
  panel.SetActive(true);
  EXPECT_TRUE(animator.IsName("Idle"));
}

TEST_F(AnimatorTest, AStateDrivesItsObjectUntilItEnds) {
  animator.Play("Appear");
  EXPECT_EQ(panel.localScale().x, 0.0);  // the first pose shows at once
  Frames(15);
  EXPECT_NEAR(panel.localScale().x, 0.5, 1e-9);
  Frames(15);
  EXPECT_EQ(panel.localScale().x, 1.0);
  panel.SetLocalScale({2.0, 2.0, 1.0});  // an ended state lets go of its object
  Frames(5);
  EXPECT_EQ(panel.localScale().x, 2.0);
}

TEST_F(AnimatorTest, EventsFireAsTheirTimeIsPassedEveryLoop) {
  // Both event lists are out of time order on purpose, as events are expected in order of time.
  animator.AddState({"Pulse", 0.5, true, {{"beat", 0.5}, {"top", 0.0}}, {}});
  animator.AddState({"Once", 1.0, false, {{"last", 1.0}, {"first", 0.0}, {"mid", 0.5}}, {}});
  animator.Play("Once");
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"Once first"}));
  // Frame 60 reaches the end, where the last event must come before the end notice.
  Frames(59);
  EXPECT_EQ(Take(), (Journal{"Once mid", "Once last", "end Once"}));

  animator.Play("Pulse");
  Frames(40);  // 1.33 loops
  // The second loop has passed its start but not yet its beat.
  EXPECT_EQ(Take(), (Journal{"Pulse top", "Pulse beat", "Pulse top"}));
}

TEST_F(AnimatorTest, ACallbackMayPlayTheNextState) {
  // Runs after the fixture's listener, which has already noted the end. The new state starts at 0
  // and gets its full 30 frames.
  animator.onStateEnd.Add([this](const std::string& state) {
    if (state == "Disappear") animator.Play("Appear");
  });
  animator.Play("Disappear");
  Frames(12);
  EXPECT_EQ(Take(), (Journal{"end Disappear"}));
  EXPECT_TRUE(animator.IsName("Appear"));
  EXPECT_EQ(animator.normalizedTime(), 0.0);
  Frames(30);
  EXPECT_EQ(Take(), (Journal{"end Appear"}));
}

TEST_F(AnimatorTest, RefusesWhatItCannotPlay) {
  LogCapture log;
  animator.Play("Popdown");
  EXPECT_TRUE(log.ContainsFragment("has no state 'Popdown'"));
  EXPECT_TRUE(animator.IsName("Idle"));
  EXPECT_FALSE(animator.SetDefaultState("Popdown").ok());

  animator.SetEnabled(false);  // an animator switched off holds still and ignores Play
  animator.Play("Appear");
  EXPECT_TRUE(animator.IsName("Idle"));
  const double held = animator.normalizedTime();
  Frames(10);
  EXPECT_EQ(animator.normalizedTime(), held);

  // Enabling again starts the current default state and does not resume the held one.
  ASSERT_TRUE(animator.SetDefaultState("Appear").ok());
  animator.SetEnabled(true);
  EXPECT_TRUE(animator.IsName("Appear"));
}

TEST_F(AnimatorTest, RunsOnScaledTime) {
  world.time().SetTimeScale(0.0);
  Frames(30);
  EXPECT_EQ(animator.normalizedTime(), 0.0);
  world.time().SetTimeScale(2.0);
  // At double speed, 15 frames count as 0.5 s.
  Frames(15);
  EXPECT_NEAR(animator.normalizedTime(), 0.5, 1e-9);
}

}  // namespace
}  // namespace lumidell::platform::animtest
