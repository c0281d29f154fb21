/*
 * Checks the game's economy tables as they load from engine::Resources, and the per-map income
 * record built during play. Each content test fetches a table as text, parses it with the same
 * reader types the game uses and then tests relations between entries rather than exact values, so
 * the numbers can be retuned within those limits. The income test instead needs a running game,
 * because its entries are filed under the current map.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/Record.h"
#include "engine/io/Resources.h"
#include "game/board/AddGunLevelCalculations.h"
#include "game/board/DoubleWrapper.h"
#include "game/board/GunEconomyConfigs.h"
#include "game/board/PriceData.h"
#include "game/progression/MapIncomePerSeconds.h"
#include "tests/game/board/EconomyFixture.h"

namespace game::testing {
namespace {

class EconomyContent : public engine::testing::TestWorld {
 protected:
  // A missing key is a non-fatal failure that names the key; ASSERT cannot be used in a function
  // that returns a value.
  static std::string Text(const std::string& key) {
    auto text = engine::Resources::Load(key);
    EXPECT_TRUE(text.has_value()) << key;
    return text.value_or("");
  }
};

TEST_F(EconomyContent, TurretPricesStartCheapAndGrowSmoothly) {
  PriceData table;
  ASSERT_TRUE(engine::JsonRead(Text("PriceDataAddGun"), table));
  ASSERT_GE(table.prices.size(), 6u);
  // The index is the number of turrets already created, and the starting pair makes that 2.
  EXPECT_LE(table.prices[2], 30) << "the first purchase is within the starting money";
  for (size_t i = 1; i < table.prices.size(); ++i) {
    EXPECT_GE(table.prices[i], table.prices[i - 1]);
    EXPECT_LE(table.prices[i], table.prices[i - 1] * 2) << i;
  }
}

TEST_F(EconomyContent, EveryMapHasEconomyStepsThatEndOpen) {
  GunEconomyConfigs configs;
  ASSERT_TRUE(GunEconomyConfigs::Parse(Text("NewGunEconomyConfig"), configs));
  ASSERT_GE(configs.data.size(), 8u);
  for (const auto& map : configs.data) {
    ASSERT_FALSE(map.data.empty());
    // Starting at -1 lets the first step end at level 0; after that each bound must be strictly
    // higher.
    int until = -1;
    for (const auto& step : map.data) {
      EXPECT_GT(step.useConfigUntilGunLevel, until);
      until = step.useConfigUntilGunLevel;
      EXPECT_GT(step.incomeInterval, 0);
      EXPECT_GT(step.minSecondsToEarnNextGun, 0);
      EXPECT_GE(step.maxSecondsToEarnNextGun, step.minSecondsToEarnNextGun);
      EXPECT_GT(step.maxChangeRatio, 1.0);
    }
    EXPECT_EQ(until, std::numeric_limits<int32_t>::max()) << "the last step covers every level";
  }
}

TEST_F(EconomyContent, BoughtTurretsStayBelowTheBestLevel) {
  AddGunLevelCalculations calc;
  ASSERT_TRUE(AddGunLevelCalculations::Parse(Text("AddGunLevelCalculation"), calc));
  ASSERT_GE(calc.data.size(), 25u);
  // Repeated draws because the level is random: with highest level 10 a bought turret may reach 8,
  // and up to highest level 2 it must be 0.
  for (int h = 0; h < static_cast<int>(calc.data.size()); ++h)
    for (int i = 0; i < 50; ++i) {
      const int level = calc.Next(h);
      EXPECT_GE(level, 0);
      EXPECT_LE(level, std::max(0, h - 2)) << "highest " << h;
    }
  DoubleWrapper chances;
  ASSERT_TRUE(engine::JsonRead(Text("RandomTurretChanceList"), chances));
  ASSERT_GE(chances.data.size(), 25u);
  for (double w : chances.data) EXPECT_GT(w, 0);
}

class MapIncomeTest : public EconomyTest {};

TEST_F(MapIncomeTest, OneEntryPerMapSummedWithOrWithoutTheCurrentMap) {
  StartEconomy();
  MapIncomePerSeconds table;
  table.SetIncomePerSecondForCurrentMap(5);
  table.SetIncomePerSecondForCurrentMap(7);  // replaces
  gm->map = 3;
  table.SetIncomePerSecondForCurrentMap(10);
  ASSERT_EQ(table.data.size(), 2u);
  // Map 0 holds 7 and map 3 holds 10; leaving out the current map, 3, drops the 10.
  EXPECT_EQ(table.GetIncomePerSecondsOnAllMaps(true), 17);
  EXPECT_EQ(table.GetIncomePerSecondsOnAllMaps(false), 7);
  EXPECT_EQ(MapIncomePerSeconds::Load().data.size(), 2u);
  EXPECT_EQ(MapIncomePerSeconds().GetIncomePerSecondsOnAllMaps(true), 0);
}

}  // namespace
}  // namespace game::testing
