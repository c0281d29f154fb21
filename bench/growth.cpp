// How the cost of a fixed step grows with the field: the game's own balls and turrets (the
// templates the game scene spawns, their pools, bullets, hit effects and value changes), headless,
// with 10 to 300 balls in play in a closed box and 10 to 60 turrets of mixed levels firing at
// them. Each cell of the table is one run: its cost per fixed step (frames of 1/60 s, the per-frame
// work shared out over the 0.83 steps a frame holds), Box2D's own step within it, and the shots
// and hits that show the turrets really fire.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/GameBox.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/io/RunFigures.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/assembly/FieldTemplates.h"
#include "game/assembly/GameLayers.h"
#include "game/balls/BallHitTimer.h"
#include "game/balls/BallNew.h"
#include "game/balls/FieldStats.h"
#include "game/board/TurretManager.h"
#include "game/core/ObjectPooler.h"
#include "game/progression/LevelLoader.h"
#include "game/turrets/ChainLightning.h"
#include "game/turrets/Turret.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;

// Resident memory of this process (Linux; 0 elsewhere).
double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int BallsInPlay() {
  int n = 0;
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Ball")) n += go->activeInHierarchy();
  return n;
}

struct GrowthField : bench::GameBox {
  // No upgrades: without them no shot is special, so no clone shot adds balls to the box and
  // every cell of the table keeps the balls it names.
  GrowthField(int balls, int turretCount) : GameBox("zandor-bench-growth", false) {
    for (int i = 0; i < balls; ++i) {
      const Vec2 p{-4.8f + 0.6f * static_cast<float>(i % 17), -8.8f + 0.62f * static_cast<float>(i / 17)};
      AddBall(p);
    }
    // Rows of ten over the pile's lower half, so that every turret has balls in range.
    for (int i = 0; i < turretCount; ++i) {
      const Vec3 at{-4.5f + 1.0f * static_cast<float>(i % 10), -6.5f + 0.9f * static_cast<float>(i / 10), 0.0f};
      turrets->CreateTurret(i % 10, at, game::TurretType::Default);
    }
    // Warm-up: the pile settles and the pools grow to what the steady state needs.
    engine->RunFrames(600, kFrame);
  }
};

void BM_StepCost(benchmark::State& state) {
  GrowthField w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int64_t hits = RunFigures::Get(game::FieldStats::ballHits);
  const int shots = bench::GameBox::ShotsFired();
  int64_t frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    w.engine->Frame(kFrame);
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double steps = static_cast<double>(frames) * kFrame / kStep;
  state.counters["usPerStep"] = 1e6 * seconds / steps;
  state.counters["shotsPerStep"] = static_cast<double>(bench::GameBox::ShotsFired() - shots) / steps;
  state.counters["hitsPerStep"] = static_cast<double>(RunFigures::Get(game::FieldStats::ballHits) - hits) / steps;
  state.counters["ballsInPlay"] = BallsInPlay();
  // As many frames again with Box2D's profile clock on: its own step, per fixed step.
  Physics2D::SetProfiling(true);
  const double before = Physics2D::Instance().box2dStepSeconds();
  const int profiled = static_cast<int>(std::min<int64_t>(frames, 3000));
  const auto profiledStart = std::chrono::steady_clock::now();
  w.engine->RunFrames(profiled, kFrame);
  const double profiledSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - profiledStart).count();
  const double box2d = Physics2D::Instance().box2dStepSeconds() - before;
  const double profiledSteps = static_cast<double>(profiled) * kFrame / kStep;
  Physics2D::SetProfiling(false);
  state.counters["box2dUsPerStep"] = 1e6 * box2d / profiledSteps;
  // Everything but Box2D's step, and that over Box2D's step.
  state.counters["ownUsPerStep"] = 1e6 * (profiledSeconds - box2d) / profiledSteps;
  state.counters["ownOverBox2d"] = (profiledSeconds - box2d) / box2d;
}
BENCHMARK(BM_StepCost)
    ->ArgNames({"balls", "turrets"})
    ->ArgsProduct({{10, 50, 150, 300}, {10, 30, 60}})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

// The same field (150 balls, 30 turrets) with the pools grown first by `idle` instances spread
// over every pooled kind, then all put away: what hours of play leave behind (every kind of
// every level met once, its pools grown to their peak), asked whether it costs a frame anything.
void BM_IdlePoolInstances(benchmark::State& state) {
  GrowthField w(150, 30);
  auto* pooler = game::ObjectPooler::Instance;
  std::vector<game::PooleableObject> kinds;
  for (const auto& [kind, pool] : pooler->m_PoolableObjectDictionary)
    if (kind != game::PooleableObject::Ball) kinds.push_back(kind);
  const size_t perKind = static_cast<size_t>(state.range(0)) / std::max<size_t>(1, kinds.size());
  std::vector<GameObject*> taken;
  for (game::PooleableObject kind : kinds) {
    taken.clear();
    for (size_t i = 0; i < perKind; ++i)
      if (GameObject* go = pooler->SpawnObject(kind, Vec3(0, 50, 0), Quat(1, 0, 0, 0))) taken.push_back(go);
    for (GameObject* go : taken) pooler->DeSpawnObject(kind, go);
  }
  w.engine->RunFrames(120, kFrame);
  for (auto _ : state) w.engine->Frame(kFrame);
  state.counters["objects"] = static_cast<double>(w.engine->objectCount());
  state.counters["residentMB"] = ResidentMB();
}
BENCHMARK(BM_IdlePoolInstances)->ArgName("idle")->Arg(0)->Arg(4000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
