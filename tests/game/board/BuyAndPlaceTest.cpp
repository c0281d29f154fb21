#include <gtest/gtest.h>

#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {

// The economy on the real board: buying puts a token into the merge area, releases keep the
// stage's turrets and highest level, and everything the next price depends on survives a restart.
class BuyAndPlaceTest : public BoardTest {};

TEST_F(BuyAndPlaceTest, BoughtTurretsArePlacedMergedAndPricedAcrossARestart) {
  Launch(1000);
  auto* tm = TurretManager::Instance;
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(Slot(0).data.level, 0);  // the starting pair
  EXPECT_EQ(Slot(1).data.level, 0);
  const double firstPrice = tm->GetPrice();
  EXPECT_GT(firstPrice, 0);

  tm->OnTurretButtonClicked();
  EXPECT_DOUBLE_EQ(GameManager::Instance->Coins(), 1000 - firstPrice);
  EXPECT_EQ(Slot(2).data.level, 0);
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCount, 3);

  Cell& cell = OpenEmptyCell();
  Drag(ScreenOf(Slot(0)), ScreenOf(cell));
  ASSERT_TRUE(cell.data.isOccupied);
  Drag(ScreenOf(Slot(1)), ScreenOf(cell));  // merge on the cell
  StepSeconds(0.6f);
  EXPECT_EQ(cell.data.occupiedTurretLevel, 1);
  EXPECT_EQ(tm->GetHighest(), 1);
  int atLevel1 = 0;
  for (const auto& t : *tm->turretGoWrapped.turretGOs) atLevel1 += t.level == 1;
  EXPECT_EQ(atLevel1, 1);

  const double nextPrice = tm->GetPrice();
  const double coins = GameManager::Instance->Coins();
  Relaunch();
  tm = TurretManager::Instance;
  EXPECT_EQ(tm->turretGoWrapped.createdTurretCount, 3);
  EXPECT_EQ(tm->GetHighest(), 1);
  EXPECT_DOUBLE_EQ(tm->GetPrice(), nextPrice);
  EXPECT_DOUBLE_EQ(GameManager::Instance->Coins(), coins);
  EXPECT_EQ(Slot(2).data.level, 0);  // no second starting pair
  EXPECT_EQ(Slot(0).data.level, -1);
}

}  // namespace
}  // namespace game::testing
