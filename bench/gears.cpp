// The gear board's costs: the chain test with the added ball value over a full board (it runs
// when the board changes), and a frame in which every gear on the board turns.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/gears/Gear.h"
#include "game/gears/GearHolder.h"
#include "game/gears/GearManager.h"
#include "game/gears/MultiplierButton.h"
#include "game/offers/AdManager.h"
#include "game/assembly/GearBoardBuild.h"

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct GearWorld {
  explicit GearWorld(bool fill) {
    engine::Log::SetEcho(false);
    def.dataFolder = std::filesystem::temp_directory_path() / "zandor-bench-gears";
    def.seed = 1;
    std::filesystem::remove_all(def.dataFolder);
    eng = std::make_unique<engine::Engine>(def);
    engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
    engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    gm = engine::GameObject::Create("GearManager")->AddComponent<GearManager>();
    engine::RectTransform* hud = engine::CreateUIObject("Hud");
    hud->gameObject().AddComponent<engine::Canvas>();
    BuildGearBoard(*gm, *hud);
    eng->RunFrames(2, kDt);
    if (!fill) return;
    // Every holder holds a gear (the locks aside: the chain test does not ask), every row's
    // multiplier counts.
    for (GearHolder* h : gm->holders) {
      gm->CreateGear(static_cast<int>(h->coordinates.x) % 3);
      for (Gear* g : gm->Gears())
        if (g->gearInfo.state() == GearState::CreateRectangle) g->PutIntoGearHolder(*h);
    }
    for (MultiplierButton* m : gm->multipliers) m->multiplerData.isUnlocked = true;
    gm->Save();
    eng->RunFrames(40, kDt);
  }
  engine::EngineDef def;
  std::unique_ptr<engine::Engine> eng;
  GearManager* gm = nullptr;
};

void BM_ChainTestAndBallValueFullBoard(benchmark::State& state) {
  GearWorld w(true);
  if (w.gm->TurningGears() != static_cast<int>(w.gm->holders.size())) {
    state.SkipWithError("the board is not full and turning");
    return;
  }
  for (auto _ : state) {
    w.gm->CheckConnectivity();
    w.gm->CheckMultipliers();
    benchmark::DoNotOptimize(w.gm->dollarValueIncrease = w.gm->ComputeDollarValueIncrease());
  }
  state.counters["gears"] = w.gm->TurningGears();
}
BENCHMARK(BM_ChainTestAndBallValueFullBoard)->Unit(benchmark::kMicrosecond);

// One frame with a turn of every gear (turnTime 0 makes each frame a turn), against a frame of
// the same board standing still.
void BM_FrameWithTurningGears(benchmark::State& state) {
  const bool full = state.range(0) != 0;
  GearWorld w(full);
  w.gm->turnTime = state.range(1) ? 0.0f : 1e9f;
  for (auto _ : state) w.eng->RunFrames(1, kDt);
  state.counters["gears"] = w.gm->TurningGears();
}
BENCHMARK(BM_FrameWithTurningGears)
    ->Args({1, 1})
    ->Args({1, 0})
    ->ArgNames({"full", "turning"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
