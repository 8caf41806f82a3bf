/*
 * Plays sequences of tweens, callbacks and waits on a manual clock of 60 frames a second and
 * checks values and callback order at chosen frames. Callbacks made by Note write to the fixture's
 * journal, and Take returns it and empties it, so a comparison sees only what ran since the last
 * Take. Frame counts within a test add up, so a change to one step moves the time of the later
 * checks. The last tests cover killing, destroyed targets and refused calls.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "tests/platform/tween/tween_test_support.h"

namespace lumidell::platform::tweentest {
namespace {

TEST_F(TweenTest, SequenceAppendsInOrderAndJoinsAtTheSameStart) {
  // The reward icon's flight: grow, settle, then grow and shrink while it moves to the counter.
  GameObject& icon = world.CreateGameObject("icon");
  Sequence seq = tweens.CreateSequence();
  // The three appended scales fill 0 to 0.2, 0.2 to 0.4 and 0.4 to 0.7 s. Join starts the move
  // together with the last appended scale, so it runs from 0.4 to 1.0 s, and Insert sets the
  // shrink at the absolute time 0.7 s.
  seq.Append(tweens.DOScale(icon, 1.5, 0.2).SetEase(Ease::Linear))
      .Append(tweens.DOScale(icon, 1.2, 0.2).SetEase(Ease::Linear))
      .Append(tweens.DOScale(icon, 2.0, 0.3).SetEase(Ease::Linear))
      .Join(tweens.DOMove(icon, {60.0, 0.0, 0.0}, 0.6).SetEase(Ease::Linear).OnComplete(Note("moved")))
      .Insert(0.7, tweens.DOScale(icon, 1.0, 0.3).SetEase(Ease::Linear))
      .OnComplete(Note("done"));

  Frames(12);  // 0.2 s
  EXPECT_NEAR(icon.localScale().x, 1.5, 1e-9);
  EXPECT_EQ(icon.position().x, 0.0);
  Frames(12);  // 0.4 s: the move starts with the third scale
  EXPECT_NEAR(icon.localScale().x, 1.2, 1e-9);
  EXPECT_NEAR(icon.position().x, 0.0, 1e-9);
  Frames(9);  // 0.55 s
  // Half of the third scale is done, 1.2 + 0.8 / 2 = 1.6, and a quarter of the move, 60 * 0.15 /
  // 0.6 = 15.
  EXPECT_NEAR(icon.localScale().x, 1.6, 1e-9);
  EXPECT_NEAR(icon.position().x, 15.0, 1e-9);
  Frames(18);  // 0.85 s: shrinking again from 2
  EXPECT_NEAR(icon.localScale().x, 1.5, 1e-9);
  EXPECT_TRUE(Take().empty());
  Frames(9);  // 1.0 s
  EXPECT_EQ(icon.localScale().x, 1.0);
  EXPECT_EQ(icon.position().x, 60.0);
  EXPECT_EQ(Take(), (Journal{"moved", "done"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceCallbacksAndIntervalsRunInTimelineOrder) {
  GameObject& go = world.CreateGameObject("clock");
  Sequence seq = tweens.CreateSequence();
  // PrependInterval shifts everything already in the sequence by 0.5 s: "first" falls at 0.5 s,
  // the move ends and "second" runs at 0.7 s, and "third" closes the sequence at 1.0 s.
  seq.AppendCallback(Note("first"))
      .Append(tweens.DOLocalMove(go, {0.0, 0.0, 0.0}, 0.2).OnComplete(Note("moved")))
      .AppendCallback(Note("second"))
      .AppendInterval(0.3)
      .AppendCallback(Note("third"))
      .PrependInterval(0.5)
      .OnStart(Note("start"))
      .OnComplete(Note("done"));

  Frames(29);
  EXPECT_EQ(Take(), (Journal{"start"}));  // the prepended wait is part of the sequence
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"first"}));
  Frames(12);
  EXPECT_EQ(Take(), (Journal{"moved", "second"}));
  Frames(17);
  EXPECT_TRUE(Take().empty());
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"third", "done"}));
}

TEST_F(TweenTest, ALongFrameBringsEveryStepOfTheSequenceAlongInOrder) {
  GameObject& go = world.CreateGameObject("icon");
  tweens.CreateSequence()
      .Append(tweens.DOScale(go, 3.0, 0.1).OnComplete(Note("grown")))
      .AppendCallback(Note("between"))
      .Append(tweens.DOScale(go, 0.5, 0.1).OnComplete(Note("shrunk")))
      .OnComplete(Note("done"));
  // One step passes the whole 0.2 s timeline, so callbacks may not be skipped or grouped by kind,
  // and the later scale must have the last word.
  Frame(0.3);
  EXPECT_EQ(go.localScale().x, 0.5);
  EXPECT_EQ(Take(), (Journal{"grown", "between", "shrunk", "done"}));
}

TEST_F(TweenTest, SequenceLoops) {
  GameObject& yoyo = world.CreateGameObject("yoyo");
  GameObject& restart = world.CreateGameObject("restart");
  tweens.CreateSequence()
      .Append(tweens.DOLocalMove(yoyo, {10.0, 0.0, 0.0}, 0.25).SetEase(Ease::Linear))
      .Append(tweens.DOScale(yoyo, 2.0, 0.25).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete(Note("yoyo"));
  int laps = 0;
  tweens.CreateSequence()
      .AppendCallback([&] { ++laps; })
      .Append(tweens.DOLocalMove(restart, {10.0, 0.0, 0.0}, 0.5).SetEase(Ease::Linear))
      .SetLoops(3)
      .OnComplete(Note("restart"));

  Frames(30);
  EXPECT_NEAR(yoyo.localPosition().x, 10.0, 1e-9);
  EXPECT_NEAR(yoyo.localScale().x, 2.0, 1e-9);
  Frames(15);  // on the way back: the scale has gone back, the move not yet
  EXPECT_NEAR(yoyo.localScale().x, 1.0, 1e-9);
  EXPECT_NEAR(yoyo.localPosition().x, 10.0, 1e-9);
  EXPECT_NEAR(restart.localPosition().x, 5.0, 1e-9);  // second lap, from the start again
  EXPECT_EQ(laps, 2);
  Frames(15);
  EXPECT_EQ(yoyo.localPosition().x, 0.0);
  EXPECT_EQ(yoyo.localScale().x, 1.0);
  EXPECT_EQ(Take(), (Journal{"yoyo"}));
  Frames(30);
  // The third lap ends the loop, so the callback at its head does not run a fourth time.
  EXPECT_EQ(laps, 3);
  EXPECT_EQ(restart.localPosition().x, 10.0);
  EXPECT_EQ(Take(), (Journal{"restart"}));
}

TEST_F(TweenTest, KillingATargetKillsTheSequencesThatMoveIt) {
  GameObject& view = world.CreateGameObject("view");
  GameObject& other = world.CreateGameObject("other");
  Sequence select = tweens.CreateSequence();
  select.Append(tweens.DOPunchScale(view, {-0.1, -0.1, 1.0}, 0.2, 1, 1.0))
      .Append(tweens.DOPunchScale(view, {0.1, 0.1, 1.0}, 0.3, 1, 1.0))
      .OnKill(Note("select killed"));
  tweens.DOMove(other, {1.0, 0.0, 0.0}, 1.0);
  Frames(3);
  // Both punches act on view, yet the count is 1: the sequence is killed as one unit, and the
  // separate move of other lives on.
  EXPECT_EQ(tweens.Kill(view), 1);
  EXPECT_EQ(Take(), (Journal{"select killed"}));
  EXPECT_FALSE(select.IsActive());
  EXPECT_EQ(tweens.activeCount(), 1);
}

TEST_F(TweenTest, ASequenceDiesSilentlyWhenAnObjectItMovesIsDestroyed) {
  GameObject& dial = world.CreateGameObject("clock");
  Sequence seq = tweens.CreateSequence();
  seq.Append(tweens.DOLocalMove(dial, {0.0, 0.0, 0.0}, 0.2))
      .Append(tweens.DOScale(dial, 2.8, 0.3))
      .AppendCallback(Note("hide the clock"))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  Frames(6);
  world.DestroyImmediate(dial);
  Frames(60);
  // Unlike Kill, the loss of the target runs neither OnKill nor OnComplete, and the callback still
  // ahead in the timeline is dropped too.
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequencesRefuseWhatCannotGoIntoThem) {
  LogCapture log;
  GameObject& go = world.CreateGameObject("icon");
  Tween ran = tweens.DOScale(go, 2.0, 1.0);
  Frames(1);
  Sequence seq = tweens.CreateSequence();
  seq.Append(ran);  // already running on its own
  EXPECT_TRUE(log.ContainsFragment("only a tween that has not run yet"));
  seq.Append(seq);  // itself
  Sequence inner = tweens.CreateSequence();
  inner.AppendInterval(0.1);
  seq.Append(inner);
  inner.AppendCallback(Note("late"));  // inner now sits in seq
  EXPECT_TRUE(log.ContainsFragment("Sequence AppendCallback refused"));
  Tween nested = tweens.DOMove(go, {1.0, 0.0, 0.0}, 0.1).SetLoops(-1);
  seq.Append(nested);
  EXPECT_TRUE(log.ContainsFragment("looping forever plays once"));
  nested.Kill();
  EXPECT_TRUE(log.ContainsFragment("cannot be killed alone"));
  seq.OnComplete(Note("done"));

  Frames(15);
  // The inner wait and the nested move take 0.1 s each, so 15 frames are enough. The absence of
  // "late" shows that the refused callback was not added.
  EXPECT_EQ(Take(), (Journal{"done"}));
  // nested.Kill() had no effect: the move still reached its end.
  EXPECT_EQ(go.position().x, 1.0);
  EXPECT_TRUE(ran.IsActive());
  Frames(1);
  seq.AppendInterval(1.0);  // ended: nothing happens
  EXPECT_FALSE(seq.IsActive());
}

}  // namespace
}  // namespace lumidell::platform::tweentest
