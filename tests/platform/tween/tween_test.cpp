/*
 * Runs single tweens through their whole life on the fixture's manual clock: creation, delay,
 * start, steps, loops, completion and kill. A tween made through the manager is stepped by later
 * frames and reports through callbacks, often made by Note, whose journal is compared as a whole
 * to fix both which callbacks ran and their order. Handles are also used after the tween, its
 * target or its manager has ended, where calls on them must do nothing. At 60 frames a second, 30
 * frames are 0.5 s, which is how the frame counts match the durations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "tests/platform/tween/tween_test_support.h"

namespace lumidell::platform::tweentest {
namespace {

TEST_F(TweenTest, MoveEndsExactlyOnItsTargetAndCompletesOnce) {
  GameObject& go = world.CreateGameObject("icon");
  go.SetPosition({0.1, 0.2, 0.0});
  const Vec3 target{0.3, -7.7, 1.1};
  Tween move = tweens.DOMove(go, target, 0.5).OnComplete(Note("complete")).OnKill(Note("kill"));

  Frames(29);
  EXPECT_NE(go.position(), target);
  EXPECT_TRUE(move.IsPlaying());
  EXPECT_TRUE(Take().empty());

  Frames(1);
  EXPECT_EQ(go.position(), target);  // exactly, not within a rounding error
  // An ordinary completion also runs OnKill, after OnComplete, and the tween then leaves the
  // manager.
  EXPECT_EQ(Take(), (Journal{"complete", "kill"}));
  EXPECT_FALSE(move.IsActive());

  Frames(10);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, LocalMoveAndScaleWorkOnLocalValues) {
  GameObject& parent = world.CreateGameObject("parent");
  parent.SetLocalPosition({100.0, 0.0, 0.0});
  GameObject& child = parent.CreateChild("child");
  tweens.DOLocalMove(child, {0.0, 50.0, 0.0}, 0.25).SetEase(Ease::Linear);
  tweens.DOScale(child, 2.0, 0.25);
  Frames(15);
  EXPECT_EQ(child.localPosition(), (Vec3{0.0, 50.0, 0.0}));
  // The parent's offset of 100 is added to the local result; a tween that wrote world positions
  // would give 0 here.
  EXPECT_EQ(child.position(), (Vec3{100.0, 50.0, 0.0}));
  EXPECT_EQ(child.localScale(), (Vec3{2.0, 2.0, 2.0}));
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsTheCompletion) {
  GameObject& go = world.CreateGameObject("icon");
  Tween move = tweens.DOMove(go, {10.0, 0.0, 0.0}, 0.5).OnComplete(Note("complete")).OnKill(Note("kill"));
  Frames(15);
  const Vec3 halfway = go.position();
  ASSERT_GT(halfway.x, 0.0);
  ASSERT_LT(halfway.x, 10.0);

  move.Kill();
  EXPECT_EQ(go.position(), halfway);
  EXPECT_EQ(Take(), (Journal{"kill"}));
  Frames(30);
  EXPECT_EQ(go.position(), halfway);
  EXPECT_FALSE(move.IsActive());
  move.Kill(true);  // an ended tween's handle does nothing
  EXPECT_TRUE(Take().empty());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndByTargetOrById) {
  GameObject& a = world.CreateGameObject("a");
  GameObject& b = world.CreateGameObject("b");
  tweens.DOMove(a, {5.0, 5.0, 0.0}, 1.0).OnComplete(Note("a"));
  tweens.DOScale(a, 3.0, 1.0).OnComplete(Note("a scale"));
  tweens.DOMove(b, {7.0, 0.0, 0.0}, 1.0).SetId("fly").OnComplete(Note("b"));
  Frames(3);

  // The return value counts the tweens ended, here the move and the scale of a; b keeps running
  // because it is not their target. The completions run in order of creation.
  EXPECT_EQ(tweens.Kill(a, true), 2);
  EXPECT_EQ(a.position(), (Vec3{5.0, 5.0, 0.0}));
  EXPECT_EQ(a.localScale(), (Vec3{3.0, 3.0, 3.0}));
  EXPECT_EQ(Take(), (Journal{"a", "a scale"}));
  EXPECT_TRUE(b.position().x < 7.0);

  EXPECT_EQ(tweens.Kill("nothing"), 0);
  EXPECT_EQ(tweens.Kill("fly", true), 1);
  EXPECT_EQ(b.position(), (Vec3{7.0, 0.0, 0.0}));
  EXPECT_EQ(Take(), (Journal{"b"}));
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, CompleteBeforeTheFirstFrameStartsAndEndsTheTween) {
  GameObject& go = world.CreateGameObject("icon");
  go.SetLocalScale({0.0, 0.0, 0.0});
  Tween pop = tweens.DOScale(go, 1.2, 0.3).SetDelay(1.0).OnStart(Note("start")).OnComplete(Note("complete"));
  // Complete skips the 1 s delay that has not passed, but OnStart must still run before
  // OnComplete.
  pop.Complete();
  EXPECT_EQ(go.localScale(), (Vec3{1.2, 1.2, 1.2}));
  EXPECT_EQ(Take(), (Journal{"start", "complete"}));
}

TEST_F(TweenTest, KillingItselfFromItsOwnCallbacksIsSafe) {
  GameObject& go = world.CreateGameObject("icon");
  Tween move;
  int updates = 0;
  // The callback captures move by reference, so it sees the handle assigned here; this works
  // because updates run only from later frames.
  move = tweens.DOMove(go, {1.0, 0.0, 0.0}, 1.0)
             .OnUpdate([&] {
               // Kill(true) makes a final step, which calls this callback again from inside
               // itself. The test for exactly 3 holds once, so the nested fourth call does not
               // kill again.
               if (++updates == 3) move.Kill(true);
             })
             .OnComplete(Note("complete"))
             .OnKill(Note("kill"));
  Frames(10);
  EXPECT_EQ(go.position(), (Vec3{1.0, 0.0, 0.0}));
  EXPECT_EQ(Take(), (Journal{"complete", "kill"}));
  EXPECT_EQ(updates, 4);  // the completing jump is a step too
}

TEST_F(TweenTest, DelayedCallsOnRealTimeFireWhileTheTimeScaleIsZero) {
  world.time().SetTimeScale(0.0);
  tweens.DelayedCall(0.5, Note("real"));
  // The third argument false puts the call on scaled time; left out, it counts real time.
  tweens.DelayedCall(0.5, Note("scaled"), false);
  Frames(29);
  EXPECT_TRUE(Take().empty());
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"real"}));
  Frames(120);
  EXPECT_TRUE(Take().empty());

  world.time().SetTimeScale(1.0);
  // None of the 150 frames at scale 0 counted, so the scaled call needs its full 30 frames now.
  Frames(30);
  EXPECT_EQ(Take(), (Journal{"scaled"}));
}

TEST_F(TweenTest, SetUpdateRunsATweenOnRealTime) {
  GameObject& go = world.CreateGameObject("icon");
  world.time().SetTimeScale(0.0);
  tweens.DOMove(go, {4.0, 0.0, 0.0}, 0.5).SetUpdate(true);
  tweens.DOScale(go, 4.0, 0.5);
  Frames(30);
  EXPECT_EQ(go.position(), (Vec3{4.0, 0.0, 0.0}));
  EXPECT_EQ(go.localScale(), (Vec3{1.0, 1.0, 1.0}));
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
  GameObject& go = world.CreateGameObject("icon");
  Tween move = tweens.DOMove(go, {10.0, 0.0, 0.0}, 0.5).SetDelay(0.25).SetEase(Ease::Linear).OnStart(Note("start"));
  Frames(14);
  EXPECT_TRUE(move.IsActive());
  EXPECT_FALSE(move.IsPlaying());
  go.SetPosition({6.0, 0.0, 0.0});  // moved while the tween waits: it starts from here
  // The fifteenth frame uses up the 0.25 s delay; only then is the start value read and OnStart
  // run.
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"start"}));
  EXPECT_TRUE(move.IsPlaying());
  Frames(15);
  // Halfway from 6 to 10 is 8. A start value read at creation would give 5.
  EXPECT_NEAR(go.position().x, 8.0, 1e-9);
  Frames(15);
  EXPECT_EQ(go.position().x, 10.0);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameRunsItsFullTimeFromTheNextFrame) {
  GameObject& go = world.CreateGameObject("icon");
  int finishedAt = 0;
  tweens.DelayedCall(0.5, [&] {
    tweens.DOMove(go, {1.0, 0.0, 0.0}, 0.5).OnComplete([&] {
      finishedAt = static_cast<int>(world.time().frameCount());
    });
  });
  Frames(90);
  // The call fires in frame 30 and the new tween takes 30 frames of its own. Stepping it in the
  // frame that made it would end it at 59.
  EXPECT_EQ(finishedAt, 60);
}

TEST_F(TweenTest, LoopsYoyoAndRestart) {
  GameObject& yoyo = world.CreateGameObject("yoyo");
  GameObject& restart = world.CreateGameObject("restart");
  GameObject& forever = world.CreateGameObject("forever");
  tweens.DOMove(yoyo, {10.0, 0.0, 0.0}, 0.5).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete(Note("yoyo"));
  tweens.DOMove(restart, {10.0, 0.0, 0.0}, 0.5).SetEase(Ease::Linear).SetLoops(2).OnComplete(Note("restart"));
  Tween spin = tweens.DOMove(forever, {10.0, 0.0, 0.0}, 0.5)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Yoyo)
                   .OnComplete(Note("forever"));

  Frames(15);
  EXPECT_NEAR(yoyo.position().x, 5.0, 1e-9);
  Frames(30);  // 0.75 s: the yoyo is on its way back, the restart on its second run
  EXPECT_NEAR(yoyo.position().x, 5.0, 1e-9);
  EXPECT_NEAR(restart.position().x, 5.0, 1e-9);
  Frames(15);
  EXPECT_EQ(yoyo.position().x, 0.0);
  EXPECT_EQ(restart.position().x, 10.0);
  EXPECT_EQ(Take(), (Journal{"yoyo", "restart"}));

  Frames(600);  // ten more seconds: an endless loop never completes
  EXPECT_TRUE(spin.IsPlaying());
  EXPECT_TRUE(Take().empty());
  // By now 660 frames have run, or 22 cycles of 30. That is an even number, so the yoyo is setting
  // out from 0 again and 15 frames bring it to 5.
  Frames(15);
  EXPECT_NEAR(forever.position().x, 5.0, 1e-9);

  // Completing an endless loop ends the cycle it is in: this one is on its way back.
  Frames(15);
  // Frame 690 ends an outward cycle at 10; ten frames more lie on the way back, whose end is 0,
  // not 10.
  Frames(10);
  spin.Complete();
  EXPECT_EQ(forever.position().x, 0.0);
  EXPECT_EQ(Take(), (Journal{"forever"}));
}

TEST_F(TweenTest, PunchSwingsAboutTheStartAndReturnsToIt) {
  GameObject& go = world.CreateGameObject("view");
  go.SetLocalScale({1.0, 1.0, 1.0});
  double lowest = 1.0;
  double highest = 1.0;
  tweens.DOPunchScale(go, {0.5, 0.5, 0.0}, 1.0, 4, 0.0).OnUpdate([&] {
    lowest = std::min(lowest, go.localScale().x);
    highest = std::max(highest, go.localScale().x);
  });
  Frames(60);
  EXPECT_EQ(go.localScale(), (Vec3{1.0, 1.0, 1.0}));
  EXPECT_NEAR(highest, 1.5, 1e-2);
  EXPECT_GE(lowest, 1.0);  // no elasticity: never swings back past the start

  // Both lambdas write to the same two variables, so the first punch's extremes must be cleared
  // before the second runs.
  lowest = highest = 1.0;
  tweens.DOPunchScale(go, {0.5, 0.5, 0.0}, 1.0, 4, 1.0).OnUpdate([&] {
    lowest = std::min(lowest, go.localScale().x);
    highest = std::max(highest, go.localScale().x);
  });
  Frames(60);
  EXPECT_EQ(go.localScale(), (Vec3{1.0, 1.0, 1.0}));
  EXPECT_LT(lowest, 0.7);
}

TEST_F(TweenTest, KeyedValueTweensReportEveryStepAndAreFoundByKey) {
  std::vector<double> fade;
  std::vector<int> counter;
  tweens.To("RotateCircle", 1.0, 0.0, 0.35, [&](double v) { fade.push_back(v); });
  tweens.ToInt("", 0, 100, 1.0, [&](int v) { counter.push_back(v); }).SetEase(Ease::Linear);
  tweens.To("other", 0.0, 1.0, 1.0, [&](double) { ADD_FAILURE() << "killed before its first step"; });
  EXPECT_EQ(tweens.Kill("other"), 1);

  Frames(1);
  ASSERT_EQ(fade.size(), 1u);
  const double t = (1.0 / 60.0) / 0.35;
  // No ease was set on this tween, so the expected value uses OutQuad, the default.
  EXPECT_NEAR(fade[0], 1.0 - Evaluate(Ease::OutQuad, t), 1e-9);
  Frames(60);
  EXPECT_EQ(fade.back(), 0.0);
  // 0.35 * 60 = 21 steps; the other 40 frames add nothing after the end.
  EXPECT_EQ(fade.size(), 21u);  // 0.35 s of 1/60-s frames
  EXPECT_TRUE(std::is_sorted(fade.rbegin(), fade.rend()));
  EXPECT_EQ(counter.front(), 2);  // 1.67 rounded
  EXPECT_EQ(counter.back(), 100);
}

struct FloatColor {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
};

// Shaped like the UI's widgets: an image's colour, alpha and fill.
class Swatch : public Component {
 public:
  FloatColor color() const { return color_; }
  void SetColor(FloatColor color) { color_ = color; }
  float alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  double fillAmount() const { return fill_; }
  void SetFillAmount(double fill) { fill_ = fill; }

 private:
  // Colour and alpha share this field, so a fade of the alpha changes part of the value that
  // SetColor replaces as a whole.
  FloatColor color_;
  double fill_ = 0.0;
};

TEST_F(TweenTest, WidgetTweensFollowTheirOwnerAndStopWhenItIsDestroyed) {
  GameObject& go = world.CreateGameObject("image");
  Swatch& swatch = go.AddComponent<Swatch>();
  // The slot's pulse: towards grey and back, without end.
  Tween pulse = tweens.DOColor(swatch, FloatColor{0.78f, 0.78f, 0.78f, 1.0f}, 0.5).SetLoops(-1, LoopType::Yoyo);
  tweens.DOFillAmount(swatch, 0.75, 0.5);
  Frames(30);
  EXPECT_FLOAT_EQ(swatch.color().r, 0.78f);
  EXPECT_EQ(swatch.fillAmount(), 0.75);
  Frames(30);
  EXPECT_FLOAT_EQ(swatch.color().r, 1.0f);
  pulse.Kill();
  EXPECT_FALSE(pulse.IsActive());

  double mirrored = 1.0;  // the same through plain functions
  tweens.DOFade(
      swatch, [&] { return mirrored; }, [&](double a) { mirrored = a; }, 0.5, 0.5);
  Tween fade = tweens.DOFade(swatch, 0.0, 1.0).OnComplete(Note("complete")).OnKill(Note("kill"));
  Frames(30);
  EXPECT_EQ(mirrored, 0.5);
  // Only fade is left to find: pulse was killed, and the fill and the mirrored fade ended after
  // their 0.5 s.
  EXPECT_EQ(tweens.Kill(swatch), 1);  // found by its owner
  EXPECT_EQ(Take(), (Journal{"kill"}));

  Tween again = tweens.DOFade(swatch, 1.0, 1.0).OnUpdate(Note("update")).OnComplete(Note("complete"));
  Frames(2);
  Take();
  // Destroy waits until the end of the frame, so the tween steps once more. It still counts as
  // active afterwards and is dropped in a later frame, without OnComplete.
  world.Destroy(swatch);
  Frames(1);  // destroyed at the end of this frame, after the tween's step
  EXPECT_EQ(Take(), (Journal{"update"}));
  EXPECT_EQ(tweens.activeCount(), 1);
  Frames(60);
  EXPECT_FALSE(again.IsActive());
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectStopsWithoutTouchingIt) {
  GameObject& go = world.CreateGameObject("flyer");
  Tween move = tweens.DOMove(go, {10.0, 0.0, 0.0}, 1.0)
                   .OnUpdate(Note("update"))
                   .OnComplete(Note("complete"))
                   .OnKill(Note("kill"));
  // SetTarget ties the delayed call to the object, so the call is dropped with it.
  Tween call = tweens.DelayedCall(0.5, Note("delayed")).SetTarget(go);
  Frames(5);
  Take();
  world.DestroyImmediate(go);  // the memory is gone now: ASan reports any touch
  Frames(90);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(call.IsActive());
  EXPECT_EQ(tweens.activeCount(), 0);
  EXPECT_EQ(tweens.Kill("anything", true), 0);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheirManagerIsGone) {
  auto own = std::make_unique<TweenManager>(world);  // replaces the fixture's in the services
  EXPECT_EQ(TweenManager::Of(world), own.get());
  GameObject& go = world.CreateGameObject("icon");
  Tween move = own->DOMove(go, {1.0, 0.0, 0.0}, 1.0).OnKill(Note("kill"));
  Frames(2);
  own.reset();
  // The fixture's own manager is not put back in the services when its replacement goes.
  EXPECT_EQ(TweenManager::Of(world), nullptr);
  EXPECT_FALSE(move.IsActive());
  // Calls on a handle without its manager do nothing but can still be chained. The journal shows
  // that OnKill did not run either, neither at the reset nor here.
  move.SetEase(Ease::InBack).Kill(true);
  EXPECT_TRUE(Take().empty());
  Frames(2);

  Tween none;
  none.SetLoops(3).OnComplete(Note("never")).Complete();
  EXPECT_FALSE(none.IsActive());
  EXPECT_TRUE(Take().empty());
}

TEST_F(TweenTest, BadDurationsRunForZeroSecondsAndSayWhy) {
  LogCapture log;
  GameObject& go = world.CreateGameObject("icon");
  // Both tweens run for zero seconds: the first frame sets the end value and completes them in
  // order of creation.
  tweens.DOMove(go, {3.0, 0.0, 0.0}, -1.0).OnComplete(Note("negative"));
  tweens.DOScale(go, 2.0, std::nan("")).OnComplete(Note("nan"));
  Frames(1);
  EXPECT_EQ(go.position().x, 3.0);
  EXPECT_EQ(go.localScale().x, 2.0);
  EXPECT_EQ(Take(), (Journal{"negative", "nan"}));
  EXPECT_TRUE(log.ContainsFragment("Tween duration"));
}

}  // namespace
}  // namespace lumidell::platform::tweentest
