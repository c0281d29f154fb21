// Cost of the frame of a stage change (BLAST and back: the camera glide starts, the board's
// slots and the turret records of the stage reload) and of a map change (balls cleared, turrets
// and cells reset, the new map laid out), in the whole game scene; and the dearest frame of the
// camera's glide between the stages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/progression/LevelLoader.h"
#include "game/assembly/GameScenes.h"
#include "zandor/Version.h"

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Game {
  engine::Engine eng;
  explicit Game(const char* folder) : eng(Def(folder)) {
    GameScenes::Register();
    eng.LoadFirstScene(GameScenes::kBootScene);
    // A field in play: balls falling, turrets standing.
    eng.RunFrames(60 * 20, kDt);
  }
  static engine::EngineDef Def(const char* folder) {
    engine::Log::SetEcho(false);
    engine::EngineDef def;
    def.dataFolder = std::filesystem::temp_directory_path() / folder;
    def.seed = 1;
    def.version = zandor::kVersion;
    std::filesystem::remove_all(def.dataFolder);
    return def;
  }
  LevelLoader& loader() { return *LevelLoader::Instance; }
};

void BM_StageChangeFrame(benchmark::State& state) {
  Game game("zandor-bench-stages");
  LevelLoader& loader = game.loader();
  GameManager::Instance->SetCoins(loader.secondPartPrice * 2);
  for (auto _ : state) {
    // Past the guard between two changes.
    loader.timeAtMapSwitch = -100;
    if (loader.mapState == MapState::Growth) loader.GoToNextLevel();
    else loader.GoToPreviousLevel();
    game.eng.RunFrames(1, kDt);
    state.PauseTiming();
    game.eng.RunFrames(50, kDt);  // the glide ends before the next change
    state.ResumeTiming();
  }
  state.counters["secondPartUnlocked"] = loader.secondPartUnlocked ? 1 : 0;
}
BENCHMARK(BM_StageChangeFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_MapChangeFrame(benchmark::State& state) {
  Game game("zandor-bench-maps");
  LevelLoader& loader = game.loader();
  GameManager& gm = *GameManager::Instance;
  for (auto _ : state) {
    state.PauseTiming();
    gm.map = gm.maxUnlockedMap = 0;
    loader.LoadLevel();
    game.eng.RunFrames(30, kDt);  // balls back in the field
    gm.SetCoins(loader.price * 2);
    state.ResumeTiming();
    gm.GoToNextMap([&loader](bool isNew) { loader.MapArrival(isNew); });
    game.eng.RunFrames(1, kDt);
  }
  state.counters["map"] = gm.map;
}
BENCHMARK(BM_MapChangeFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GlideDearestFrame(benchmark::State& state) {
  Game game("zandor-bench-glide");
  LevelLoader& loader = game.loader();
  GameManager::Instance->SetCoins(loader.secondPartPrice * 2);
  double worst = 0;
  for (auto _ : state) {
    loader.timeAtMapSwitch = -100;
    if (loader.mapState == MapState::Growth) loader.GoToNextLevel();
    else loader.GoToPreviousLevel();
    game.eng.RunFrames(1, kDt);
    // The 0.75 s of the glide, frame by frame, after the frame of the change itself.
    for (int f = 0; f < 45; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      game.eng.RunFrames(1, kDt);
      worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  state.counters["worstGlideFrameMs"] = worst;
}
BENCHMARK(BM_GlideDearestFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
