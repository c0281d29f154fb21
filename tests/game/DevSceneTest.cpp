/*
 * Plays the DevScene field without any input for two simulated minutes, twice with one seed, and
 * compares the results. PlayField builds a fresh world for each run, boots it, lets time pass and
 * copies the figures out before it takes the game state down. The test first checks that the run
 * was lively enough to mean something, then that the second run matches it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/balls/BallKiller.h"
#include "game/balls/FieldStats.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/scenes/DevScene.h"
#include "game/turrets/Turret.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

struct RunFigures {
  int64_t made = 0, collected = 0;
  double coinsGained = 0, earned = 0, best = 0;
  int turrets = 0;
  // Compares the doubles exactly, with no tolerance, so the smallest drift between two runs counts
  // as a difference.
  bool operator==(const RunFigures&) const = default;
};

RunFigures PlayField(int seed, float seconds) {
  engine::EngineDef def = testing::GameDef();
  def.seed = seed;
  engine::testing::World world(def);
  DevScene::Register();
  world.engine().LoadFirstScene(DevScene::kBootScene);
  world.Step(2);  // the game state loads the field
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Dev");
  // Without a game state both coin readings fall back to 0, so the test fails on coinsGained
  // instead of crashing.
  const double startCoins = GameManager::Instance ? GameManager::Instance->Coins() : 0;
  world.StepSeconds(seconds);
  RunFigures f;
  // These are statics, not members of the world: two runs can only match if the counts start
  // afresh for the second.
  f.made = FieldStats::ballsMade;
  f.collected = FieldStats::ballsCollected;
  f.earned = FieldStats::totalEarned;
  f.coinsGained = GameManager::Instance ? GameManager::Instance->Coins() - startCoins : 0;
  if (auto* killer = engine::FindObjectOfType<BallKiller>()) f.best = killer->ballKillerData.highScore;
  f.turrets = static_cast<int>(engine::FindObjectsOfType<Turret>().size());
  if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
  world.Step();
  SaveSystem::WaitForSaves();
  return f;
}

TEST(DevScene, TwoMinutesOfPlayCollectBallsAndEarnMoneyTheSameWayForASeed) {
  const RunFigures first = PlayField(7, 120);
  EXPECT_EQ(first.turrets, 2);
  EXPECT_GT(first.made, 60);
  EXPECT_GT(first.collected, 40);
  EXPECT_GT(first.earned, first.collected) << "hits raised values above one dollar";
  EXPECT_GT(first.coinsGained, 0);
  EXPECT_GT(first.best, 1);
  const RunFigures again = PlayField(7, 120);
  // The message prints two of the six figures; a mismatch in made, coinsGained, best or turrets
  // fails here too without being shown.
  EXPECT_TRUE(first == again) << "collected " << first.collected << " vs " << again.collected << ", earned "
                              << first.earned << " vs " << again.earned;
}

}  // namespace
}  // namespace game
