/*
 * Checks the shipped map data and how the level loader uses it. The first two tests parse the
 * configured JSON directly and test the rules the game relies on, without launching. The others
 * launch the game and follow the loader as it picks a table entry, lays the saved stage record
 * over it, and builds cells and obstacles. They edit the loader's table in memory, so the shipped
 * data stays as it is.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "game/core/DataArray.h"
#include "game/core/RemoteConfigManager.h"
#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {

class MapTableTest : public BoardTest {};

TEST_F(MapTableTest, TheShippedTableHasEightMapsWithBothStagesAndPrices) {
  Levels table;
  std::string error;
  ASSERT_TRUE(engine::JsonRead(RemoteConfigManager::GetJsonString("Levels"), table, &error)) << error;
  ASSERT_GE(table.levels.size(), 8u);
  for (size_t m = 0; m < table.levels.size(); ++m) {
    // Adds the map's index to every failure message inside the loop.
    SCOPED_TRACE(m);
    const Level& l = table.levels[m];
    int growth = 0, destruct = 0, openGrowth = 0;
    std::set<std::string> names;
    for (const CellData& c : l.cells) {
      // Records are saved per map under the cell's name, so two cells sharing one would also share
      // a record. Inserting a repeated name returns false.
      EXPECT_TRUE(names.insert(c.name).second) << c.name;
      (c.IsDestruct() ? destruct : growth)++;
      if (!c.IsDestruct() && c.isForceUnlocked) ++openGrowth;
      if (c.IsDestruct()) {
        // The stages occupy separate bands: destruct cells below -15, growth cells within 5.1 of
        // zero.
        EXPECT_LT(c.posY, -15.0f);
      } else {
        EXPECT_TRUE(c.posY > -5.1f && c.posY < 5.1f) << c.posY;
      }
    }
    EXPECT_GT(growth, 0);
    EXPECT_GT(destruct, 0);
    EXPECT_GE(openGrowth, 2);  // room for the first merge at once
    EXPECT_GT(l.secondPartPrice, 0);
    // The last entry is left out because no further map follows it in the table.
    if (m + 1 < table.levels.size()) {
      EXPECT_GT(l.nextMapPrice, l.secondPartPrice);
    }
    ASSERT_TRUE(l.multipliers.has_value());
  }
}

TEST_F(MapTableTest, TheCellPricesAndTheMysteryBoxChancesAreUsable) {
  PriceData prices;
  ASSERT_TRUE(engine::JsonRead(RemoteConfigManager::GetJsonString("CellPrices"), prices));
  ASSERT_FALSE(prices.prices.empty());
  // Equal neighbours are allowed; the price just may not fall as more cells are opened.
  for (size_t i = 1; i < prices.prices.size(); ++i) EXPECT_GE(prices.prices[i], prices.prices[i - 1]);
  DataArray<double> chances;
  ASSERT_TRUE(engine::JsonRead(RemoteConfigManager::GetJsonString("MysteryBoxChanceList"), chances));
  ASSERT_FALSE(chances.data.empty());
  // With the first weight above zero and none negative, the weights cannot add up to zero.
  EXPECT_GT(chances.data[0], 0);
  for (double w : chances.data) EXPECT_GE(w, 0);
}

// With eight entries last is 7, so map 12 is held at index 7. In the destruct stage GetMapIndex
// gives 2 * 7 + 1 = 15, as each map takes two numbers, one per stage.
TEST_F(MapTableTest, MapsPastTheTableReuseItsLastEntry) {
  Launch();
  auto& loader = *LevelLoader::Instance;
  const int last = static_cast<int>(loader.levels.levels.size()) - 1;
  GameManager::Instance->map = last + 5;
  EXPECT_EQ(loader.mapIndex(), last);
  loader.mapState = MapState::Destruct;
  EXPECT_EQ(loader.GetMapIndex(), 2 * last + 1);
  EXPECT_EQ(loader.LoadData().nextMapPrice, loader.levels.levels.back().nextMapPrice);
  EXPECT_FALSE(loader.levelHasNoCells());
  // Empties the entry the loader currently points at, since the map number is still past the end.
  loader.levels.levels.back().cells.clear();
  EXPECT_TRUE(loader.levelHasNoCells());
}

TEST_F(MapTableTest, TheStageRecordOverridesOnlyTheStageAndThePurchase) {
  Launch();
  Level record;
  record.secondPartUnlocked = true;
  record.mapState = 1;
  record.secondPartPrice = 1;  // ignored: prices always come from the table
  // A single cell cannot be mistaken for the table's list, which holds at least two growth cells
  // and one destruct cell.
  record.cells.push_back(CellData{});
  SaveSystem::SaveDataJson(record, "tmp_level", "map_0");
  auto& loader = *LevelLoader::Instance;
  const double tablePrice = loader.levels.levels[0].secondPartPrice;
  const Level& entry = loader.LoadData();
  EXPECT_EQ(loader.mapState, MapState::Destruct);
  EXPECT_TRUE(loader.secondPartUnlocked);
  EXPECT_EQ(loader.secondPartPrice, tablePrice);
  EXPECT_EQ(loader.price, entry.nextMapPrice);
  EXPECT_EQ(entry.cells.size(), loader.levels.levels[0].cells.size());
}

TEST_F(MapTableTest, LoadingTheMapLaysOutItsCellsAndObstacles) {
  Launch();
  auto& loader = *LevelLoader::Instance;
  int made = 0;
  // The factory sets no tag, so the loader has to put "Multiplier" on what it receives for the
  // search below to find it.
  loader.MultiplyObstacle = [&made] {
    ++made;
    return engine::GameObject::Create("Obstacle");
  };
  loader.LoadLevel();
  const Level& map0 = loader.levels.levels[0];
  EXPECT_EQ(board.gridHelper->cells.size(), map0.cells.size());
  EXPECT_EQ(made, static_cast<int>(map0.multipliers->size()));
  loader.LoadLevel();  // a second layout replaces the first
  // Runs a frame before counting, so obstacles removed by the second load are gone by then.
  Step();
  EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Multiplier").size(), map0.multipliers->size());
}

TEST_F(MapTableTest, WithoutATableTheBoardStaysEmpty) {
  // Has to be registered before Launch to take effect. It builds a board with only a turret
  // manager set.
  engine::SceneManager::Register("Dev", [this] {
    BoardDef def;
    def.turretManager = engine::GameObject::Create("TurretManager")->AddComponent<TurretManager>();
    board = BuildBoard(def);
  });
  Launch();
  auto& loader = *LevelLoader::Instance;
  loader.levels.levels.clear();
  // Size minus one would be -1 here, so the index has to stop at 0.
  EXPECT_EQ(loader.mapIndex(), 0);
  // A missing entry is not reported as one without cells; only an existing entry with an empty
  // list is.
  EXPECT_FALSE(loader.levelHasNoCells());
  loader.LoadLevel();
  EXPECT_TRUE(board.gridHelper->cells.empty());
}

}  // namespace
}  // namespace game::testing
