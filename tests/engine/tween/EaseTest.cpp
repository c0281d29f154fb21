/*
 * Compares easing curves with a table of expected values at five evenly spaced times, then uses
 * the same table to check times before 0 and after 1.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Ease.h"

using engine::Ease;

namespace {
struct EaseCase {
  Ease ease;
  const char* name;
  // For example, InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. The back eases go below 0 or above
  // 1 on purpose.
  std::array<float, 5> atQuarters;  // t = 0, 0.25, 0.5, 0.75, 1
};

// Reference values of the textbook curves, back eases with overshoot 1.70158.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", {0, 0.25f, 0.5f, 0.75f, 1}},
    {Ease::InQuad, "InQuad", {0, 0.0625f, 0.25f, 0.5625f, 1}},
    {Ease::OutQuad, "OutQuad", {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {Ease::InOutQuad, "InOutQuad", {0, 0.125f, 0.5f, 0.875f, 1}},
    {Ease::InBack, "InBack", {0, -0.064137f, -0.087698f, 0.182590f, 1}},
    {Ease::OutBack, "OutBack", {0, 0.817410f, 1.087697f, 1.064137f, 1}},
    {Ease::InOutBack, "InOutBack", {0, -0.099682f, 0.5f, 1.099682f, 1}},
    {Ease::OutCubic, "OutCubic", {0, 0.578125f, 0.875f, 0.984375f, 1}},
};
}  // namespace

TEST(TweenEase, KeyTimesMatchTheStandardCurves) {
  for (const auto& c : kCases) {
    for (int i = 0; i < 5; ++i) {
      const float t = 0.25f * static_cast<float>(i);
      EXPECT_NEAR(engine::Evaluate(c.ease, t), c.atQuarters[static_cast<size_t>(i)], 1e-5f) << c.name << " at t=" << t;
    }
  }
}

TEST(TweenEase, ClampsTimeOutsideTheUnitRange) {
  for (const auto& c : kCases) {
    // Time is what gets clamped, not the result, since back eases may leave 0 to 1 in between.
    // Unclamped, InQuad at 3 would give 9.
    EXPECT_NEAR(engine::Evaluate(c.ease, -0.5f), 0.0f, 1e-6f) << c.name;
    EXPECT_NEAR(engine::Evaluate(c.ease, 3.0f), 1.0f, 1e-6f) << c.name;
  }
}
