#include <gtest/gtest.h>

#include "autoplay/GameFigures.h"
#include "autoplay/StageWatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/RunFigures.h"
#include "engine/io/RunStats.h"
#include "game/core/EventManager.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveSystem.h"
#include "tests/support/TestWorld.h"

namespace autoplay {
namespace {

class FiguresTest : public engine::testing::TestWorld {};

// The stage figures count game time, as --seconds does: a popup (time scale 0) and an advert
// (the app paused) add nothing to them.
TEST_F(FiguresTest, StageSecondsCountGameTime) {
  engine::GameObject::Create("Events")->AddComponent<game::EventManager>();
  StageWatcher::Ensure();
  const StageWatcher& watcher = *engine::FindFirst<StageWatcher>();
  StepSeconds(10.0f);
  engine::Time::SetTimeScale(0.0f);
  StepSeconds(5.0f);
  engine::Time::SetTimeScale(1.0f);
  engine().SetPaused(true);
  StepSeconds(15.0f);
  engine().SetPaused(false);
  StepSeconds(2.0f);
  ASSERT_NE(game::EventManager::Instance, nullptr);
  game::EventManager::Instance->OnStageChanged.Raise(game::MapState::Destruct);
  game::EventManager::Instance->OnMapChanged.Raise(1);
  EXPECT_NEAR(engine::RunFigures::Get(StageWatcher::firstBlastSecond), 12.0, 0.05);
  ASSERT_EQ(watcher.newMapSeconds().size(), 1u);
  EXPECT_NEAR(watcher.newMapSeconds()[0], 12.0, 0.05);
  EXPECT_NEAR(engine::Time::unscaledTime(), 32.0, 0.05);
}

// The summary is written right after the exit save set off; that save counts.
TEST_F(FiguresTest, SavesCommittedCountsASaveStillOnItsWay) {
  RegisterGameFigures();
  game::SaveSystem::SavePlayer(game::PlayerData{});
  const std::string summary = engine::RunStats::ToJson();
  EXPECT_NE(summary.find("\"savesCommitted\":1"), std::string::npos) << summary;
}

}  // namespace
}  // namespace autoplay
