/*
 * Checks random draws of level indices weighted by a list, and the calculation that picks one such
 * list by the highest level reached. The statistical tests tally thousands of draws through Draws
 * and compare shares with the weights. The others use inputs with a single possible result, so
 * they can demand exact values.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/board/AddGunLevelCalculations.h"
#include "game/board/WeightedRandom.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using WeightedRandomTest = engine::testing::TestWorld;

std::map<int, int> Draws(WeightedRandom& w, int max, int exclude, int n = 6000) {
  std::map<int, int> seen;
  for (int i = 0; i < n; ++i) ++seen[w.Next(max, exclude)];
  return seen;
}

TEST_F(WeightedRandomTest, ExcludedLevelIsNeverDrawnAndTheOthersShareEvenly) {
  WeightedRandom w({1, 1, 1, 1});
  auto seen = Draws(w, 3, 1);
  EXPECT_EQ(seen.count(1), 0u);
  // At 6000 draws a share of one third has a standard deviation of about 0.006, so the 0.03
  // tolerance leaves nearly five deviations of room.
  for (int level : {0, 2, 3}) EXPECT_NEAR(seen[level] / 6000.0, 1.0 / 3.0, 0.03) << level;
}

TEST_F(WeightedRandomTest, DrawsFollowTheWeightsWithinTheAvailableLevels) {
  WeightedRandom w({1, 3, 0, 6});
  auto upTo1 = Draws(w, 1, -1);
  EXPECT_EQ(upTo1.size(), 2u);
  // Only levels 0 and 1 are in reach, so level 1 gets 3 / (1 + 3).
  EXPECT_NEAR(upTo1[1] / 6000.0, 0.75, 0.03);
  // A maximum past the list draws among every entry; a zero weight is (almost) never drawn.
  auto all = Draws(w, 5, -1);
  EXPECT_EQ(all.count(2), 0u);
  EXPECT_NEAR(all[3] / 6000.0, 0.6, 0.03);
}

TEST_F(WeightedRandomTest, DegenerateDrawsGiveZero) {
  WeightedRandom w({0, 5, 5});
  WeightedRandom empty;
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(w.Next(0, -1), 0);
    EXPECT_EQ(w.Next(-3, -1), 0);
    EXPECT_EQ(empty.Next(4, -1), 0);
    EXPECT_EQ(empty.NextUsingAllLevels(), 0);
  }
}

TEST_F(WeightedRandomTest, AddGunLevelUsesTheListOfTheHighestLevelClamped) {
  AddGunLevelCalculations calc;
  ASSERT_TRUE(AddGunLevelCalculations::Parse(R"({"data":[{"data":[1]},{"data":[0,1]},{"data":[0,0,1]}]})", calc));
  for (int i = 0; i < 20; ++i) {
    // Values outside the three lists are clamped: -2 uses the first list and 9 the last, whose
    // single non-zero weight sits at index 2.
    EXPECT_EQ(calc.Next(-2), 0);
    EXPECT_EQ(calc.Next(1), 1);
    EXPECT_EQ(calc.Next(9), 2);
  }
  AddGunLevelCalculations none;
  EXPECT_FALSE(AddGunLevelCalculations::Parse("not json", none));
  EXPECT_EQ(none.Next(4), 0);
}

}  // namespace
}  // namespace game
