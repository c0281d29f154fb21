/*
 * Starts the game on player records that carry an older version and checks what the migration does
 * to them. Most tests lay out save files under the root, store a record through `StartWith`, let
 * `StartGame` load it, and then read the log, the folders and the manager's values. The log shows
 * which fixes ran and in what order, while the files show what they did. One table test calls the
 * version comparison directly, and one test builds its own world to control the running version.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "game/board/CellData.h"
#include "game/board/MergePlaceData.h"
#include "game/core/UpdateFixer.h"
#include "game/progression/Level.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing::GameTest;

// Parts are compared as numbers, not as text: 1.9 is below 1.11 because 9 < 11, though "9" sorts
// after "1". A missing part counts as lower, so 1.2 is below 1.2.1, and equal versions are not
// below. A part that is not a number gives `nullopt` instead of an answer.
TEST(UpdateFixerVersion, Comparisons) {
  struct Case {
    const char* version;
    const char* value;
    std::optional<bool> below;
  };
  const Case cases[] = {
      {"", "1.11", true},
      {"1.10", "1.11", true},
      {"1.11", "1.11", false},
      {"1.2", "1.2.1", true},
      {"1.24", "1.24", false},
      {"1.24.1", "1.24", false},
      {"2.0", "1.24", false},
      {"1.9", "1.11", true},
      {"1.x", "1.11", std::nullopt},
      {"1..2", "1.11", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(UpdateFixer::CheckVersionBelowValue(c.version, c.value), c.below) << c.version;
}

class UpdateFixerTest : public GameTest {
 protected:
  std::string root() const { return SaveSystem::persistentDataPath(); }
  // `std::ofstream` creates no folders, so the parent must exist first. The temporary stream
  // closes at the end of its statement, so the file is complete on return.
  void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  GameManager& StartWith(const std::string& version, int map, int maxMap, double coins = 0) {
    PlayerData p;
    p.versionPlayed = version;
    p.map = map;
    p.maxUnlockedMap = maxMap;
    p.coins = coins;
    p.currentLevel = 1;
    SaveSystem::SavePlayer(p);
    // The record must be on disk before the game starts, or `StartGame` could read an older one.
    SaveSystem::WaitForSaves();
    return StartGame();
  }
  // Compares whole lines and keeps log order, so the result shows both which fixes ran and their
  // sequence.
  std::vector<std::string> FixLines() {
    std::vector<std::string> out;
    for (auto& l : engine::Log::Lines())
      for (const char* marker : {"FixComingFrom110AndBelow", "FixComingFrom114AndBelow", "Fixing", "!Fixing from 123"})
        if (l.text == marker) out.push_back(marker);
    return out;
  }
};

// A record runs each fix whose threshold it has not passed: 1.14 skips the first and runs the
// other three, 1.23 runs the last one, and 1.24 runs none. An unreadable version runs none either.
TEST_F(UpdateFixerTest, FixesRunByTheSavedVersionInOrder) {
  struct Case {
    const char* version;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"1.10", {"FixComingFrom110AndBelow", "FixComingFrom114AndBelow", "Fixing", "!Fixing from 123"}},
      {"", {"FixComingFrom110AndBelow", "FixComingFrom114AndBelow", "Fixing", "!Fixing from 123"}},
      {"1.14", {"FixComingFrom114AndBelow", "Fixing", "!Fixing from 123"}},
      {"1.23", {"!Fixing from 123"}},
      {"1.24", {}},
      {"1.x", {}},
  };
  for (const Case& c : cases) {
    world.Restart();
    // Without this, lines from the previous case would count for this one.
    engine::Log::Clear();
    StartWith(c.version, 0, 0);
    EXPECT_EQ(FixLines(), c.lines) << c.version;
  }
  // The log is cleared at the start of each round, so this sees the last case alone; "1.x" must
  // stay last in the table.
  EXPECT_TRUE(engine::Log::Contains("is not a number list"));
}

TEST_F(UpdateFixerTest, RootFilesMoveIntoTheMapFolderUnlessItExists) {
  WriteText(root() + "/grid_3.json", "{}");
  WriteText(root() + "/TurretData.tur", "t");
  WriteText(root() + "/OfflineData.json", "{}");
  GameManager& gm = StartWith("1.10", 0, 0);
  EXPECT_EQ(gm.mapString(), "map_0");
  EXPECT_TRUE(fs::exists(root() + "/map_0/grid_3.json"));
  EXPECT_TRUE(fs::exists(root() + "/map_0/TurretData.tur"));
  EXPECT_TRUE(fs::exists(root() + "/OfflineData.json"));

  // The first start left `map_0` on disk, so this second old record finds the folder present and
  // its root file stays where it is.
  world.Restart();
  WriteText(root() + "/grid_4.json", "{}");
  StartWith("1.10", 0, 0);
  EXPECT_TRUE(fs::exists(root() + "/grid_4.json"));  // map_0 already existed
}

// Map 3 becomes map 1, and the content of `map_2` ends up in `map_1`, leaving neither higher
// folder behind.
TEST_F(UpdateFixerTest, MapRenumberingFromMap3) {
  WriteText(root() + "/map_2/a", "2");
  WriteText(root() + "/map_3/b", "3");
  GameManager& gm = StartWith("1.14", 3, 3);
  EXPECT_EQ(gm.map, 1);
  EXPECT_EQ(gm.maxUnlockedMap, 1);
  EXPECT_TRUE(fs::exists(root() + "/map_1/a"));
  EXPECT_FALSE(fs::exists(root() + "/map_2"));
  EXPECT_FALSE(fs::exists(root() + "/map_3"));
  // Both remaining folders get a level record marked as finished with its first part, not just the
  // current map.
  for (const char* folder : {"map_0", "map_1"}) {
    auto level = SaveSystem::LoadDataJson<Level>("tmp_level", folder);
    ASSERT_TRUE(level) << folder;
    EXPECT_TRUE(level->secondPartUnlocked);
    EXPECT_EQ(level->mapState, static_cast<int>(MapState::Destruct));
  }
}

TEST_F(UpdateFixerTest, MapRenumberingFromMap1) {
  WriteText(root() + "/map_1/a", "1");
  GameManager& gm = StartWith("1.14", 1, 1);
  EXPECT_EQ(gm.map, 0);
  EXPECT_FALSE(fs::exists(root() + "/map_1"));
  EXPECT_TRUE(SaveSystem::LoadDataJson<Level>("tmp_level", "map_0"));
}

TEST_F(UpdateFixerTest, DigitTypesOnMap1AndMoneyRescale) {
  MergePlaceData slot;
  slot.level = 3;
  slot.name = "merge_area_0";
  // Slots are stored in binary form and cells as JSON, so the digit type has to be fixed in both
  // formats.
  WriteText(root() + "/map_1/merge_area_0", engine::NrbfWrite(slot));
  CellData cell;
  cell.name = "grid_2";
  WriteText(root() + "/map_1/grid_2.json", engine::JsonWrite(cell));
  WriteText(root() + "/map_income_seconds", "x");
  WriteText(root() + "/map_1/last_turret_price.json", "{}");
  GameManager& gm = StartWith("1.22", 1, 1, 1e6);
  // 1e6 / 100^(0 + 2*1) = 100
  EXPECT_EQ(gm.Coins(), 100);
  EXPECT_TRUE(engine::Log::Contains("!Coins before fix: "));
  EXPECT_TRUE(engine::Log::Contains("!Deleting income file"));
  EXPECT_TRUE(engine::Log::Contains("!Deleting last turret prices"));
  // No such file was written, so no deletion may be reported.
  EXPECT_FALSE(engine::Log::Contains("!Deleting ball killer file"));
  // The load already finds nothing, although the file itself is removed with the flush below.
  EXPECT_FALSE(SaveSystem::LoadData<MergePlaceData>("map_income_seconds"));
  SaveSystem::FlushCache();  // the files go with the commit that holds the rescaled coins
  EXPECT_FALSE(fs::exists(root() + "/map_income_seconds"));
  EXPECT_FALSE(fs::exists(root() + "/map_1/last_turret_price.json"));
  auto fixedSlot = SaveSystem::LoadData<MergePlaceData>("merge_area_0", "map_1");
  auto fixedCell = SaveSystem::LoadDataJson<CellData>("grid_2", "map_1");
  ASSERT_TRUE(fixedSlot && fixedCell);
  // Either digit type is accepted; the test does not fix which one a place receives.
  for (int type : {fixedSlot->turretType, fixedCell->turretType})
    EXPECT_TRUE(type == static_cast<int>(TurretType::DigitAddition) ||
                type == static_cast<int>(TurretType::DigitMultiplication));
  EXPECT_EQ(fixedSlot->level, 3);
}

TEST(UpdateFixerRunningVersion, ARecordOfTheRunningVersionIsNeverMigrated) {
  engine::EngineDef def;
  def.version = "1.0.0";  // numbered below every threshold
  engine::testing::World world(def);
  engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
  auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  world.Step();
  EXPECT_FALSE(engine::Log::Contains("FixComingFrom110AndBelow"));
  gm->SetCoins(500);
  gm->map = 2;
  gm->maxUnlockedMap = 2;
  world.Restart();
  // The second manager must not read the record while it is still being written.
  SaveSystem::WaitForSaves();
  engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
  auto* again = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  world.Step();
  // A migration would show here as rescaled coins or a renumbered map.
  EXPECT_EQ(again->Coins(), 500);
  EXPECT_EQ(again->map, 2);
  EXPECT_FALSE(engine::Log::Contains("FixComingFrom114AndBelow"));
  engine::Destroy(&again->gameObject());
  world.Step();
  // Waits last, so no write is still running when the local world is destroyed.
  SaveSystem::WaitForSaves();
}

TEST_F(UpdateFixerTest, AMigratedSaveIsNotMigratedAgain) {
  StartWith("1.10", 0, 0);
  world.Restart();
  // Drops the lines of the first, real migration, which would otherwise fail the check.
  engine::Log::Clear();
  StartGame();
  EXPECT_TRUE(FixLines().empty());
}

}  // namespace
}  // namespace game
