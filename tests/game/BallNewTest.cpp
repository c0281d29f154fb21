/*
 * Checks the arithmetic behind a ball's value and the text that shows it, calling static functions
 * directly, so no world or scene is needed. Growth and Destruct run over tables of inputs and
 * worked results, and a separate case pins the float rounding inside Growth's factor.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/balls/BallNew.h"
#include "game/balls/BallValues.h"
#include "game/core/GameTypes.h"

namespace game {
namespace {

struct GrowthCase {
  double value;
  float dmg;
  float multiplier;
  TurretType type;
  double expected;
};

TEST(BallValueRule, GrowthTable) {
  const GrowthCase cases[] = {
      {1, 3, 2, TurretType::Default, 4},       // 2 <= 4: the damage is added
      {10, 3, 2, TurretType::Default, 20},     // 20 > 13: multiplied
      {6000, 3, 2, TurretType::Default, 9000},  // factor 1.5
      {30000, 3, 2, TurretType::Default, 30000.0 * static_cast<double>(1.0f + 1.0f / 6.0f)},
      {200000, 3, 2, TurretType::Default, 203125},  // factor 1.015625
      {5000, 0, 2, TurretType::Default, 10000},     // 5000 is still in the untapered band
      {100000, 0, 2, TurretType::Default, 106250},  // 1 + 1/16
      {7, 2.9f, 1, TurretType::DigitAddition, 9},
      {7, -2.9f, 1, TurretType::DigitAddition, 5},  // truncation toward zero
      {4, 2.5f, 1, TurretType::DigitMultiplication, 10},
  };
  // EXPECT_DOUBLE_EQ allows only 4 ULPs, so the 30000 row has to build its expected value from the
  // same float factor; a plain 35000 would fail.
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(BallValueRule::Growth(c.value, c.dmg, c.multiplier, static_cast<int>(c.type)), c.expected)
        << c.value << " dmg " << c.dmg << " m " << c.multiplier;
}

TEST(BallValueRule, TaperIsSinglePrecision) {
  const double v = BallValueRule::Growth(30000, 3, 2, 0);
  EXPECT_NE(v, 35000.0);
  // The float nearest 7/6 lies about 4e-8 below it, which takes about 0.0012 off 35000. A
  // tolerance of 0.001 is tight enough to keep 35000 itself out.
  EXPECT_NEAR(v, 34999.9988, 1e-3);
}

TEST(BallValueRule, DestructTable) {
  struct Case {
    double value;
    float dmg, multiplier;
    double expected;
  } cases[] = {
      {100, 1, 2, 50},      // min(100 / 2, 100 - 10)
      {100, 1, 1.05f, 90},  // the subtraction wins
      {5, 1, 1, 0},         // below 0 becomes 0
  };
  for (const auto& c : cases)
    EXPECT_NEAR(BallValueRule::Destruct(c.value, c.dmg, c.multiplier, 10), c.expected, 1e-9) << c.value;
}

// The size tag goes in before the letter and is not closed; text without a letter, even empty,
// comes back unchanged.
TEST(BallNewLooks, SuffixLetterIsSmaller) {
  EXPECT_EQ(BallNew::RichValueText("15M"), "15<size=70%>M");
  EXPECT_EQ(BallNew::RichValueText("42"), "42");
  EXPECT_EQ(BallNew::RichValueText(""), "");
}

}  // namespace
}  // namespace game
