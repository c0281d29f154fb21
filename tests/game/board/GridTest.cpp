/*
 * Exercises the cells of the board grid: their prices, opening them for coins or for an advert,
 * reading their saved records, the temporary clone turret and the layout export. Tests call Launch
 * first, since it sets up the board, and most then load a six-cell map with a three-entry price
 * table. State that LoadCells should pick up, such as a saved cell or the map number, has to be in
 * place before that load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/TextLabel.h"
#include "game/progression/Level.h"
#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {

// Leaves occupancy, level and turret type at their defaults, so a test sets just the fields it is
// about.
CellData Record(std::string name, bool unlocked = false, bool isFree = false, float x = 0, float y = 0) {
  CellData c;
  c.name = std::move(name);
  c.isUnlocked = unlocked;
  c.isFree = isFree;
  c.posX = x;
  c.posY = y;
  return c;
}

class GridTest : public BoardTest {
 protected:
  // Two paid growth cells, a free one, and two paid destruct cells.
  Level SmallMap() {
    // The d cells lie around y = -22.5, the same offset the layout export applies to its destruct
    // copy.
    Level l;
    l.cells = {Record("g0", false, false, -2, 0),     Record("g1", false, false, 0, 0),
               Record("g2", false, true, 2, 0),       Record("g3", false, false, -2, 3),
               Record("d0", false, false, 0, -22.5f), Record("d1", false, false, 2, -22.5f)};
    return l;
  }
  void LoadSmallMap() {
    // Three prices for four paid growth and destruct positions and more, so that running past the
    // end of the table can be tested.
    board.gridHelper->cellPrices.prices = {100, 250, 500};
    board.gridHelper->LoadCells(SmallMap());
  }
};

// The price index is the count of open paid cells in the current stage: none open gives 100, one
// gives 250, two give 500, and three stay on 500.
TEST_F(GridTest, PricesFollowPaidUnlockedCellsOfTheCurrentStage) {
  Launch();
  LoadSmallMap();
  auto& grid = *board.gridHelper;
  EXPECT_EQ(grid.GetPrice(), 100);
  Open(*CellNamed("g0"));
  EXPECT_EQ(grid.GetPrice(), 250);
  Open(*CellNamed("g2"));  // a free cell does not count
  EXPECT_EQ(grid.GetPrice(), 250);
  Open(*CellNamed("d0"));  // nor does one of the other stage
  EXPECT_EQ(grid.GetPrice(), 250);
  Open(*CellNamed("g1"));
  EXPECT_EQ(grid.GetPrice(), 500);
  Open(*CellNamed("g3"));
  EXPECT_EQ(grid.GetPrice(), 500);  // the last entry repeats
  // Every locked cell shows the one next price.
  EXPECT_EQ(CellNamed("d1")->price, 500);

  // Opening d0 left the growth price alone, but here it counts as one open paid cell, which
  // selects index 1, 250, scaled by inflation.
  LevelLoader::Instance->mapState = MapState::Destruct;
  EXPECT_EQ(grid.GetPrice(), 250 * GameManager::Instance->inflation());  // d0 is the stage's first
  grid.cellPrices.prices.clear();
  EXPECT_EQ(grid.GetPrice(), 0);
}

TEST_F(GridTest, BuyingACellTakesExactlyItsPriceAndNothingWithLess) {
  Launch();
  LoadSmallMap();
  Cell& g0 = *CellNamed("g0");
  // One coin short. No frame is stepped before the colour check, so SetCoins itself has to refresh
  // the price text.
  GameManager::Instance->SetCoins(99);
  EXPECT_EQ(g0.priceText->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  g0.ClickToUnlock();
  EXPECT_FALSE(g0.data.isUnlocked);
  EXPECT_EQ(GameManager::Instance->Coins(), 99);

  GameManager::Instance->SetCoins(100);
  EXPECT_EQ(g0.priceText->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(g0.priceText->text(), "100<br><size=120%><sprite=0>");
  g0.ClickToUnlock();
  EXPECT_TRUE(g0.data.isUnlocked);
  EXPECT_EQ(GameManager::Instance->Coins(), 0);
  EXPECT_TRUE(g0.unlockedVisual->activeSelf());
  EXPECT_FALSE(g0.pricedVisuals->activeSelf());
  EXPECT_EQ(CellNamed("g1")->price, 250);
  // Saved at once: a reload of the record sees it open.
  CellData again = Record("g0");
  // The fresh record starts locked, so an unlocked result can come only from the saved file.
  again.Load(GameManager::Instance->mapString());
  EXPECT_TRUE(again.isUnlocked);
}

TEST_F(GridTest, AFreeCellOpensOnlyWhenTheAdvertPays) {
  Launch();
  LoadSmallMap();
  Cell& g2 = *CellNamed("g2");
  EXPECT_TRUE(g2.rwVisuals->activeSelf());
  EXPECT_TRUE(g2.rwLoading->activeSelf());
  g2.ClickToUnlock();  // no advert ready
  EXPECT_EQ(AdManager::Instance->currentReward.rewardId, "");

  // The flag is set before the event is raised, so that whatever reacts to the event finds an
  // advert ready and swaps the loading visual for the watchable one.
  ads.rewardedReady = true;
  AdManager::Instance->OnRewardedLoadEvent.Raise();
  EXPECT_TRUE(g2.rwWatchable->activeSelf());
  EXPECT_FALSE(g2.rwLoading->activeSelf());
  // The click just requests the reward; the cell opens inside CompleteRewarded.
  g2.ClickToUnlock();
  EXPECT_EQ(AdManager::Instance->currentReward.rewardId, "cell_unlock");
  EXPECT_FALSE(g2.data.isUnlocked);  // not before the advert pays
  ads.CompleteRewarded();
  EXPECT_TRUE(g2.data.isUnlocked);
  EXPECT_FALSE(g2.rwVisuals->activeSelf());
}

TEST_F(GridTest, AFileThatNamesAnotherCellIsIgnored) {
  Launch();
  CellData stranger = Record("c_unknown", true);
  // Open, occupied and level 4 all differ from what the map says about g1, so any field taken over
  // from this record would show up below.
  stranger.isOccupied = true;
  stranger.occupiedTurretLevel = 4;
  // Stored under g1's file name while the record inside says c_unknown; the name inside decides
  // whether it is accepted.
  SaveSystem::SaveDataJson(stranger, "g1", GameManager::Instance->mapString());
  LoadSmallMap();
  Cell& g1 = *CellNamed("g1");
  EXPECT_FALSE(g1.data.isUnlocked);
  EXPECT_FALSE(g1.data.isOccupied);
  EXPECT_EQ(g1.data.name, "g1");
  EXPECT_TRUE(engine::Log::Contains("names cell 'c_unknown'"));
}

TEST_F(GridTest, OnADigitMapASavedDefaultTurretGetsADigitTypeOnce) {
  Launch();
  GameManager::Instance->map = 1;
  // One cell from each stage, because the permitted types differ: digit turrets for growth,
  // missile or mini gun for destruct.
  for (const char* name : {"g0", "d0"}) {
    CellData saved = Record(name, true);
    saved.isOccupied = true;
    saved.occupiedTurretLevel = 2;
    SaveSystem::SaveDataJson(saved, name, "map_1");
  }
  LoadSmallMap();
  const int g = CellNamed("g0")->data.turretType;
  const int d = CellNamed("d0")->data.turretType;
  EXPECT_TRUE(g == int(TurretType::DigitAddition) || g == int(TurretType::DigitMultiplication)) << g;
  EXPECT_TRUE(d == int(TurretType::DestructMissile) || d == int(TurretType::DestructMiniGun)) << d;
  EXPECT_EQ(static_cast<int>(CellNamed("g0")->occupyingTurret->turretType), g);
  // The chosen type has to be kept with the cell. If it were drawn again on each load, an even
  // pick between two types would still match five times in a row once in 32 runs.
  for (int i = 0; i < 5; ++i) {
    LoadSmallMap();
    EXPECT_EQ(CellNamed("g0")->data.turretType, g);
    EXPECT_EQ(CellNamed("d0")->data.turretType, d);
  }
}

TEST_F(GridTest, TheCloneTurretStandsThirtySecondsForAnAdvert) {
  Launch();
  auto& grid = *board.gridHelper;
  int made = 0;
  grid.clonerTurret = [&made] {
    ++made;
    auto* go = engine::GameObject::Create("Clone");
    // The tag is how the test finds the clone later, and how it sees that it is gone.
    go->SetTag("CloneTurret");
    return go;
  };
  grid.clonerPermaButton = engine::GameObject::Create("CloneButton");
  grid.CreateCloneBall();
  EXPECT_EQ(made, 0);  // no advert ready
  ads.rewardedReady = true;
  grid.CreateCloneBall();
  EXPECT_EQ(AdManager::Instance->currentReward.rewardId, "cloner_turret");
  ads.CompleteRewarded();
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(grid.clonerPermaButton->activeSelf());
  // 29.5 s is just inside the thirty seconds and the further 1.0 s brings the total to 30.5, just
  // past them. The permanent button is hidden for that whole time and returns when the clone goes.
  StepSeconds(29.5f);
  EXPECT_NE(engine::GameObject::FindWithTag("CloneTurret"), nullptr);
  StepSeconds(1.0f);
  EXPECT_EQ(engine::GameObject::FindWithTag("CloneTurret"), nullptr);
  EXPECT_TRUE(grid.clonerPermaButton->activeSelf());
}

TEST_F(GridTest, TheLayoutExportLowersTheDestructCopy) {
  Launch();
  LoadSmallMap();
  ASSERT_TRUE(board.gridHelper->ExportLayout(true));
  ASSERT_TRUE(board.gridHelper->ExportLayout(false));
  std::ifstream in(std::filesystem::path(SaveSystem::persistentDataPath()) / "tmpd.json");
  const auto doc = nlohmann::json::parse(in);
  // All six cells are exported, in map order, so index 3 is g3: its y of 3 becomes -19.5.
  ASSERT_EQ(doc["cells"].size(), 6u);
  EXPECT_EQ(doc["cells"][0]["name"], "d_g0");
  EXPECT_FLOAT_EQ(doc["cells"][0]["posY"].get<float>(), -22.5f);
  EXPECT_FLOAT_EQ(doc["cells"][3]["posY"].get<float>(), 3 - 22.5f);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SaveSystem::persistentDataPath()) / "tmp.json"));
}

}  // namespace
}  // namespace game::testing
