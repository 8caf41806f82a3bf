/*
 * Checks the easing curves in two ways: every listed curve must give 0 and 1 exactly at the ends
 * and hold those values for times outside them, while a smaller table compares values in between
 * with known numbers. Evaluate takes a curve and a time fraction, and no case relies on an earlier
 * one.
 */
#include <gtest/gtest.h>

#include "platform/tween/ease.h"

namespace lumidell::platform {
namespace {

// A curve added to Ease is covered by the end checks only once it is listed here.
constexpr Ease kAll[] = {
    Ease::Linear,       Ease::InSine,   Ease::OutSine,   Ease::InOutSine,   Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic,  Ease::InQuint,   Ease::OutQuint,
    Ease::InOutQuint,   Ease::InBack,   Ease::OutBack,   Ease::InOutBack,   Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease ease : kAll) {
    SCOPED_TRACE(ToString(ease));
    EXPECT_EQ(Evaluate(ease, 0.0), 0.0);
    EXPECT_EQ(Evaluate(ease, 1.0), 1.0);
    EXPECT_EQ(Evaluate(ease, -0.5), 0.0);
    EXPECT_EQ(Evaluate(ease, 3.0), 1.0);
    // Near the ends each curve is close to them (no jump at the last step).
    EXPECT_NEAR(Evaluate(ease, 1e-6), 0.0, 1e-3);
    EXPECT_NEAR(Evaluate(ease, 1.0 - 1e-6), 1.0, 1e-3);
  }
}

TEST(EaseTest, MiddleValues) {
  struct Case {
    Ease ease;
    double t;
    double expected;
  };
  // The InOut curves join two halves: InOutQuad gives 2 * 0.25^2 = 0.125 at 0.25, and by symmetry
  // 1 - 0.125 = 0.875 at 0.75.
  const Case cases[] = {
      {Ease::Linear, 0.5, 0.5},       {Ease::InQuad, 0.5, 0.25},        {Ease::OutQuad, 0.5, 0.75},
      {Ease::InOutQuad, 0.25, 0.125}, {Ease::InOutQuad, 0.75, 0.875},   {Ease::InCubic, 0.5, 0.125},
      {Ease::OutCubic, 0.5, 0.875},   {Ease::OutQuint, 0.5, 0.96875},   {Ease::InQuint, 0.5, 0.03125},
      {Ease::InOutSine, 0.5, 0.5},    {Ease::OutBounce, 0.5, 0.765625}, {Ease::InOutCubic, 0.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-12);
  }
  EXPECT_LT(Evaluate(Ease::InBack, 0.3), 0.0);   // winds back before it goes
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7), 1.0);  // overshoots, then settles
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.1), 1.0);
}

}  // namespace
}  // namespace lumidell::platform
