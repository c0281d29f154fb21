// What the bot photographs as "special.png" must be the special ball, not whatever covers it.
#include <gtest/gtest.h>

#include "autoplay/AutoplayStages.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/assembly/GameScenes.h"
#include "game/balls/BallDropperNew.h"
#include "game/balls/SpecialBall.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "tests/game/GameFixture.h"

namespace autoplay {
namespace {

using namespace game;

// Takes one ball in plain view and puts one obstacle at a time in its way. Each is undone before
// the next, so a false answer is owed to that obstacle alone.
TEST(StageShots, TheSpecialBallIsOnScreenOnlyWhenNothingElseIs) {
  engine::testing::World world{game::testing::GameDef()};
  GameScenes::Register();
  world.engine().LoadFirstScene(GameScenes::kBootScene);
  // Gives the boot scene time to hand over to the game scene, which the next line insists on.
  world.Step(6);
  ASSERT_EQ(engine::SceneManager::activeSceneName(), GameScenes::kGameScene);
  world.StepSeconds(3);
  auto* dropper = engine::FindFirst<BallDropperNew>();
  ASSERT_TRUE(dropper && dropper->specialBallPrefab);
  auto* ball = engine::Instantiate(dropper->specialBallPrefab, {0, 0, 0})->GetComponent<SpecialBall>();
  world.Step();
  // The starting point: without a true answer here, the false ones below would prove nothing.
  EXPECT_TRUE(SpecialBallOnScreen(*ball));

  // The lambdas capture nothing and so convert to plain function pointers; the engine and the ball
  // reach them as parameters.
  struct Cover {
    const char* what;
    void (*on)(engine::Engine&, SpecialBall&);
    void (*off)(engine::Engine&, SpecialBall&);
  };
  const Cover covers[] = {
      {"the gear board", [](engine::Engine&, SpecialBall&) { GameManager::Instance->gameMode = GameMode::gear; },
       [](engine::Engine&, SpecialBall&) { GameManager::Instance->gameMode = GameMode::normal; }},
      {"a popup", [](engine::Engine&, SpecialBall&) { UIManager::Instance->isPopUpOpen = true; },
       [](engine::Engine&, SpecialBall&) { UIManager::Instance->isPopUpOpen = false; }},
      {"a full-screen advert", [](engine::Engine& e, SpecialBall&) { e.SetPaused(true); },
       [](engine::Engine& e, SpecialBall&) { e.SetPaused(false); }},
      {"below the view",
       [](engine::Engine&, SpecialBall& b) {
         b.transform().SetPosition({0, -9, 0});
       },
       [](engine::Engine&, SpecialBall& b) {
         b.transform().SetPosition({0, 0, 0});
       }},
      {"beside the view",
       [](engine::Engine&, SpecialBall& b) {
         b.transform().SetPosition({30, 0, 0});
       },
       [](engine::Engine&, SpecialBall& b) {
         b.transform().SetPosition({0, 0, 0});
       }},
  };
  for (const Cover& c : covers) {
    c.on(world.engine(), *ball);
    // Asked without a step in between, so the game gets no frame in which to change the state just
    // set.
    EXPECT_FALSE(SpecialBallOnScreen(*ball)) << c.what;
    c.off(world.engine(), *ball);
    // Shows that the obstacle is really gone; one left behind would make the following rows pass
    // for the wrong reason.
    EXPECT_TRUE(SpecialBallOnScreen(*ball)) << "after " << c.what;
  }
  // The order matters: the manager goes while the world can still step, and the wait comes last so
  // that it also covers a save set off during that step.
  if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
  world.Step();
  SaveSystem::WaitForSaves();
}

}  // namespace
}  // namespace autoplay
