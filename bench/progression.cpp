// Cost of the level-up bar on its two play paths: a collected ball's money reaching the bar
// (the manager's gain and the bar's redraw), and opening the level-up screen with its three
// cards built from the offer plan.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/assembly/CoreBindings.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/InterfaceBuild.h"
#include "game/board/TurretManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/UIManager.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/progression/PelkoProgressBar.h"
#include "game/assembly/ProgressionBuild.h"

using namespace game;

namespace {

// Sets up a small engine with the managers and the level-up interface, then times two operations
// on it. Bar is the shared fixture: it creates the objects, runs a few frames so they can start,
// and then raises the target. Each benchmark makes its own Bar, and works through its manager
// pointer or the UIManager instance while that Bar is alive.
struct Bar {
  engine::Engine eng;
  LevelUpProgressManager* manager = nullptr;

  // Static because it runs in the initializer of eng, before the engine exists. The folder is
  // cleared at this point so that no earlier save is there when the engine starts.
  static engine::EngineDef Def() {
    engine::Log::SetEcho(false);
    engine::EngineDef def;
    def.dataFolder = std::filesystem::temp_directory_path() / "zandor-bench-progression";
    def.seed = 1;
    std::error_code ec;
    std::filesystem::remove_all(def.dataFolder, ec);
    return def;
  }
  Bar() : eng(Def()) {
    BindCore();
    engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    manager = engine::GameObject::Create("LevelUp")->AddComponent<LevelUpProgressManager>();
    engine::GameObject::Create("TurretManager")->AddComponent<TurretManager>();
    CreateUIManager();
    BuildProgression();
    // The target is raised only after these frames, so nothing that runs during start-up can
    // overwrite it.
    eng.RunFrames(3, 1.0f / 60.0f);
    // Far from full: the gains below never open the screen.
    manager->progress.targetAmount = 1e300;
  }
  // A destructor's body runs before the members are destroyed, so the wait ends while the engine
  // is still there.
  ~Bar() { SaveSystem::WaitForSaves(); }
};

void BM_MoneyGainUpdatesTheBar(benchmark::State& state) {
  Bar b;
  // No return is needed: after SkipWithError the timed loop is not entered.
  if (!engine::FindFirst<PelkoProgressBar>()) state.SkipWithError("the bar was not built");
  for (auto _ : state) b.manager->UpdateProgress(1.5);
  benchmark::DoNotOptimize(b.manager->progress.amount);
}
BENCHMARK(BM_MoneyGainUpdatesTheBar);

void BM_OpenTheLevelUpScreen(benchmark::State& state) {
  Bar b;
  UIManager* ui = UIManager::Instance;
  for (auto _ : state) {
    std::vector<std::string> ids;
    for (Increment* inc : b.manager->GetIncrements()) ids.push_back(inc->id.str());
    ui->OpenIncrementalPopup(std::move(ids));
    // Closing is left out of the time, but it has to happen so that every pass opens the screen
    // from the closed state.
    state.PauseTiming();
    ui->CloseIncrementalPopup();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenTheLevelUpScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
