#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/assembly/CoreBindings.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "tests/support/TestWorld.h"
#include "zandor/Version.h"

namespace game::testing {

struct SentEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

/// The game as it runs: its own version, which is newer than every save migration.
inline engine::EngineDef GameDef() {
  engine::EngineDef def;
  def.version = zandor::kVersion;
  return def;
}

/// A world with the game's long-lived managers, analytics recorded instead of sent.
class GameTest : public ::testing::Test {
 protected:
  engine::testing::World world{GameDef()};
  void Step(int frames = 1, float dt = engine::testing::World::kDt) { world.Step(frames, dt); }
  void StepSeconds(float seconds, float dt = engine::testing::World::kDt) { world.StepSeconds(seconds, dt); }
  std::vector<SentEvent> sent;
  std::vector<int> levelsCompleted;

  void SetUp() override {
    BindCore();
    AnalyticsManager::SetSink(
        {[this](const std::string& n, const std::vector<AnalyticsParameter>& p) {
           sent.push_back({n, p});
         },
         [this](int level, const std::string&, const std::string&) { levelsCompleted.push_back(level); }});
    engine::SceneManager::Register("Dev", [] { engine::GameObject::Create("DevRoot"); });
  }
  void TearDown() override {
    // The game saves when it is destroyed; let that save end before the data folder goes.
    if (GameManager::Instance) engine::Destroy(&GameManager::Instance->gameObject());
    Step();
    SaveSystem::WaitForSaves();
    AnalyticsManager::ResetSink();
  }

  /// Creates the event hub, analytics and the game state, as the first scene does.
  GameManager& StartGame() {
    engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
    engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    Step();
    return *gm;
  }

  std::vector<std::string> SentNames() const {
    std::vector<std::string> out;
    for (auto& e : sent) out.push_back(e.name);
    return out;
  }
};

}  // namespace game::testing
