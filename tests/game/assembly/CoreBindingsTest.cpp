#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/assembly/GameScenes.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveSystem.h"
#include "game/progression/Level.h"
#include "game/progression/LevelLoader.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// Nothing but the scenes binds the shell's links here: the first scene must bind them before the
// game state migrates the save, and the field's managers must answer through them.
TEST(CoreBindings, TheScenesReachTheManagersAboveTheShell) {
  engine::testing::World world(testing::GameDef());
  PlayerData old;
  old.versionPlayed = "1.14";  // map 1 of that version becomes map 0 with its second stage bought
  old.map = 1;
  old.maxUnlockedMap = 1;
  old.currentLevel = 1;
  SaveSystem::SavePlayer(old);
  SaveSystem::WaitForSaves();

  GameScenes::Register();
  world.engine().LoadFirstScene(GameScenes::kBootScene);
  world.Step(4);
  ASSERT_EQ(engine::SceneManager::activeSceneName(), "Dev");
  auto saved = SaveSystem::LoadDataJson<Level>("tmp_level", "map_0");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->mapState, static_cast<int>(MapState::Destruct));

  GameManager& gm = *GameManager::Instance;
  ASSERT_TRUE(LevelLoader::Instance);
  EXPECT_EQ(gm.map, 0);
  EXPECT_EQ(LevelLoader::Instance->mapState, MapState::Destruct);
  EXPECT_EQ(gm.inflation(), gm.baseInflation);
  EXPECT_EQ(gm.inflationOnMaxMap(), LevelLoader::Instance->maxMapUnlockedSecondPart ? gm.baseInflation : 1.0);
  EXPECT_EQ(AnalyticsManager::Instance->map(), LevelLoader::Instance->GetMapIndex() + 1);
  EXPECT_EQ(AnalyticsManager::Instance->map(), 2);

  engine::Destroy(&gm.gameObject());
  world.Step();
  SaveSystem::WaitForSaves();
}

}  // namespace
}  // namespace game
