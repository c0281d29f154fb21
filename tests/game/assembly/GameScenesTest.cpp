/*
 * Plays the full game scene the way a new player would, twice with one seed, and expects equal
 * results. PlayField boots a fresh world, drags two tokens onto the grid through queued pointer
 * input, then runs the clock in one-second slices, answering level-up screens as they open. It
 * copies the figures out before destroying the game state, and the test checks them for real
 * activity before comparing the runs.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/balls/BallKiller.h"
#include "game/balls/FieldStats.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "engine/input/Input.h"
#include "engine/io/RunFigures.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/assembly/GameScenes.h"
#include "game/turrets/Turret.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// Hides engine::RunFigures inside this namespace, which is why the reads in PlayField spell out
// the engine:: prefix.
struct RunFigures {
  int64_t made = 0, collected = 0;
  double coinsGained = 0, earned = 0, best = 0;
  int turrets = 0;
  bool operator==(const RunFigures&) const = default;
};

RunFigures PlayField(int seed, float seconds) {
  engine::EngineDef def = testing::GameDef();
  def.seed = seed;
  engine::testing::World world(def);
  GameScenes::Register();
  world.engine().LoadFirstScene(GameScenes::kBootScene);
  world.Step(2);  // the game state loads the field
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Dev");
  world.Step(2);
  // A new player drags the two starting tokens onto open cells.
  auto* grid = engine::FindFirst<GridHelper>();
  auto* area = engine::FindFirst<MergeArea>();
  size_t slot = 0;
  // The conditional yields a copy of the cell list, so the frames stepped inside the loop cannot
  // disturb the iteration; with no grid the list is empty and nothing is dragged.
  for (Cell* cell : grid ? grid->cells : std::vector<Cell*>{}) {
    // Occupancy is asked again for each cell as the loop reaches it, after the earlier drop has
    // been played out. Once two slots are used, the remaining cells are passed over.
    if (!cell->CanBeOccupied() || cell->data.IsDestruct() || !area || slot >= 2) continue;
    const engine::Vec3 p = cell->transform().position();
    const engine::Vec2 at = engine::Camera::main().WorldToScreenPoint(engine::Vec2(p.x, p.y));
    // One drag is a press on the slot, a move to the cell with the pointer still down, and a
    // release there. The frames stepped afterwards let it play out before the next drag is queued.
    engine::Input::QueuePointer(area->mergePlaces[slot++]->GetScreePoint(), true);
    engine::Input::QueuePointer(at, true, 2);
    engine::Input::QueuePointer(at, false);
    world.Step(5);
  }
  // Read after the drags, so coinsGained covers the timed play alone.
  const double startCoins = GameManager::Instance ? GameManager::Instance->Coins() : 0;
  // The player takes the first card of each level-up screen, which stops the game until then.
  for (float played = 0; played < seconds; played += 1.0f) {
    // The popup is looked at once per slice, so the game may stand still for up to a second before
    // a card is taken. A fractional length rounds up: 2.5 seconds plays 3 slices.
    world.StepSeconds(1.0f);
    if (UIManager::Instance && UIManager::Instance->isSkillOpen) {
      auto* levelUp = LevelUpProgressManager::Instance;
      // Relies on an open screen offering at least one card, with an id that parses to a type.
      auto type = ParseIncrementType(levelUp->GetIncrements().front()->id.str());
      levelUp->IncreaseLevel(*type, true);
      UIManager::Instance->CloseIncrementalPopup();
    }
  }
  RunFigures f;
  f.made = engine::RunFigures::Get(FieldStats::ballsMade);
  f.collected = engine::RunFigures::Get(FieldStats::ballsCollected);
  f.earned = engine::RunFigures::Get(FieldStats::totalEarned);
  f.coinsGained = GameManager::Instance ? GameManager::Instance->Coins() - startCoins : 0;
  if (auto* killer = engine::FindFirst<BallKiller>()) f.best = killer->ballKillerData.highScore;
  f.turrets = static_cast<int>(engine::FindAll<Turret>().size());
  // Must follow the readings above, since Coins() needs the game state. The Step lets the
  // destruction happen, and the wait lets its save finish before the world goes.
  if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
  world.Step();
  SaveSystem::WaitForSaves();
  return f;
}

TEST(GameScenes, TwoMinutesOfPlayCollectBallsAndEarnMoneyTheSameWayForASeed) {
  const RunFigures first = PlayField(7, 120);
  EXPECT_EQ(first.turrets, 2);
  EXPECT_GT(first.made, 60);
  EXPECT_GT(first.collected, 40);
  // At one dollar a ball the two numbers would be equal, so a larger sum shows that values grew.
  EXPECT_GT(first.earned, first.collected) << "hits raised values above one dollar";
  EXPECT_GT(first.coinsGained, 0);
  EXPECT_GT(first.best, 1);
  const RunFigures again = PlayField(7, 120);
  EXPECT_TRUE(first == again) << "collected " << first.collected << " vs " << again.collected << ", earned "
                              << first.earned << " vs " << again.earned;
}

}  // namespace
}  // namespace game
