// What a player has earned survives the end of the process at the worst moment: a turret held
// by a finger while a save runs, and a rewarded turret that arrives while every slot is full.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {
namespace fs = std::filesystem;

class KeptTurretsTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    Launch();
  }
  ~KeptTurretsTest() override { fs::remove_all(snapshot_); }

  /// Saves now and keeps what reached the disk, as a kill right after this save would leave it.
  void SaveThenKill() {
    GameManager::Instance->SavePlayer();
    SaveSystem::WaitForSaves();
    fs::remove_all(snapshot_);
    fs::copy(world.dataDir(), snapshot_, fs::copy_options::recursive);
  }
  /// The next launch on the folder the kill left.
  void RelaunchAfterKill() {
    SaveSystem::WaitForSaves();
    world.Restart();  // this run's exit save goes to the old folder's copy, which the kill never let happen
    for (auto& e : fs::directory_iterator(world.dataDir())) fs::remove_all(e.path());
    for (auto& e : fs::directory_iterator(snapshot_))
      fs::copy(e.path(), world.dataDir() / e.path().filename(), fs::copy_options::recursive);
    world.Restart();  // reads the restored folder from scratch
    BoardTest::SetUp();
    Launch();
  }
  int TokensOfLevel(int level) {
    int n = 0;
    for (MergePlace* s : board.slots) n += s->data.level == level;
    return n;
  }
  int TurretsOfLevel(int level) {
    int n = 0;
    for (Turret* t : Turrets()) n += t->turretData.level == level;
    return n;
  }
  void FillSlots(int level) {
    for (MergePlace* s : board.slots)
      if (s->data.level < 0 && !s->isMysteryBox) s->OnCreateTurret(level, TurretType::Default);
  }
  void Hold(engine::Vec2 from, engine::Vec2 to) {
    engine::Input::QueuePointer(from, true);
    engine::Input::QueuePointer(to, true, 3);
    Step(4);
  }

  fs::path snapshot_ = fs::temp_directory_path() / ("zandor-kept-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(KeptTurretsTest, ATurretHeldDuringASaveIsBackInItsPlaceAfterAKill) {
  for (int i = 0; i < static_cast<int>(board.slots.size()); ++i) Slot(i).OnCreateTurret(-1, TurretType::Default);
  Cell& cell = OpenEmptyCell();
  const std::string cellName = cell.data.name;
  Slot(0).OnCreateTurret(4, TurretType::Default);
  Slot(1).OnCreateTurret(6, TurretType::Default);
  Drag(ScreenOf(Slot(1)), ScreenOf(cell));
  ASSERT_TRUE(cell.data.isOccupied);

  struct Case {
    const char* what;
    bool fromCell;
  };
  for (const Case c : {Case{"a token lifted from its slot", false}, Case{"a turret lifted from its cell", true}}) {
    SCOPED_TRACE(c.what);
    Cell& from = *CellNamed(cellName);
    Hold(c.fromCell ? ScreenOf(from) : ScreenOf(Slot(0)), Nowhere());
    ASSERT_TRUE(TurretMover::isMoving);
    SaveThenKill();
    RelaunchAfterKill();
    EXPECT_EQ(TokensOfLevel(4), 1);
    EXPECT_EQ(TurretsOfLevel(6), 1);
    EXPECT_TRUE(CellNamed(cellName)->data.isOccupied);
  }

  // A drag that ends somewhere else leaves no copy behind at its origin.
  Drag(ScreenOf(Slot(0)), ScreenOf(Slot(3)));
  Drag(ScreenOf(*CellNamed(cellName)), ScreenOf(Slot(4)));
  SaveThenKill();
  RelaunchAfterKill();
  EXPECT_EQ(TokensOfLevel(4), 1);
  EXPECT_EQ(Slot(3).data.level, 4);
  EXPECT_EQ(Slot(4).data.level, 6);
  EXPECT_FALSE(CellNamed(cellName)->data.isOccupied);
  EXPECT_EQ(TurretsOfLevel(6), 0);
}

TEST_F(KeptTurretsTest, ARewardWithNoFreeSlotWaitsForOneAcrossAKill) {
  FillSlots(0);
  ASSERT_FALSE(TurretManager::Instance->IsMergeAreaFree());
  TurretManager::Instance->CreateTurret(7, false, TurretType::Default);  // a rewarded turret, no room
  EXPECT_EQ(TokensOfLevel(7), 0);
  EXPECT_EQ(TurretManager::Instance->pendingTurrets.data.size(), 1u);
  EXPECT_EQ(TurretManager::Instance->rewardTurretsKept, 1);
  // The buy button never gets here without room; were it to, nothing is sold.
  TurretManager::Instance->CreateTurret(2, true, TurretType::Default);
  EXPECT_EQ(TurretManager::Instance->pendingTurrets.data.size(), 1u);
  SaveThenKill();
  RelaunchAfterKill();
  ASSERT_EQ(TurretManager::Instance->pendingTurrets.data.size(), 1u);
  EXPECT_EQ(TokensOfLevel(7), 0);

  // Lifting a token frees its slot only for the drag: the reward waits until the drop.
  Hold(ScreenOf(Slot(0)), Nowhere());
  EXPECT_EQ(TokensOfLevel(7), 0);
  engine::Input::QueuePointer(TrashPoint(), true, 2);
  engine::Input::QueuePointer(TrashPoint(), false);
  Step(4);
  EXPECT_EQ(TokensOfLevel(7), 1);  // thrown away: its slot took the waiting reward
  EXPECT_TRUE(TurretManager::Instance->pendingTurrets.data.empty());
  SaveThenKill();
  RelaunchAfterKill();
  EXPECT_EQ(TokensOfLevel(7), 1);
  EXPECT_TRUE(TurretManager::Instance->pendingTurrets.data.empty());
}

TEST_F(KeptTurretsTest, SavedLevelsAndTypesOutOfReachAreBroughtBackWithAWarning) {
  Cell& cell = OpenEmptyCell();
  const std::string cellName = cell.data.name;
  CellData spoiled = cell.data;
  spoiled.isOccupied = true;
  spoiled.occupiedTurretLevel = std::numeric_limits<int32_t>::max();
  spoiled.turretType = 99;
  MergePlaceData slot = Slot(2).data;
  slot.level = std::numeric_limits<int32_t>::max();
  SaveThenKill();
  std::string slotName = slot.name.str();
  std::ofstream(snapshot_ / "data" / "map_0" / (cellName + ".json")) << engine::JsonWrite(spoiled);
  std::ofstream(snapshot_ / "data" / "map_0" / slotName, std::ios::binary) << engine::NrbfWrite(slot);
  RelaunchAfterKill();
  EXPECT_EQ(CellNamed(cellName)->data.occupiedTurretLevel, 0);
  EXPECT_EQ(CellNamed(cellName)->data.turretType, 0);
  EXPECT_EQ(Slot(2).data.level, -1);
  EXPECT_TRUE(engine::Log::Contains("occupiedTurretLevel is 2147483647"));
  EXPECT_TRUE(engine::Log::Contains("turretType is 99"));
}

}  // namespace
}  // namespace game::testing
