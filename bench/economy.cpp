// Cost of the turret economy on the paths that run during play: the buy button's refresh on
// every money change (each collected ball), and pricing the next turret from a full window of
// recent incomes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/assembly/CoreBindings.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "game/board/TurretManager.h"
#include "game/board/UpgradeButton.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/progression/LevelLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace game;

namespace {

// A small scene around one TurretManager, built anew for each benchmark run. Members are
// initialised before the constructor body, so the engine exists when the first GameObject is
// created there.
struct Economy {
  engine::Engine eng;
  TurretManager* tm = nullptr;

  // Evaluated as the argument of eng's constructor, so echo is off and the folder of an earlier
  // run is removed before the engine starts. The error_code overload keeps a failed removal from
  // throwing.
  static engine::EngineDef Def() {
    engine::Log::SetEcho(false);
    engine::EngineDef def;
    def.dataFolder = std::filesystem::temp_directory_path() / "zandor-bench-economy";
    def.seed = 1;
    std::error_code ec;
    std::filesystem::remove_all(def.dataFolder, ec);
    return def;
  }
  Economy() : eng(Def()) {
    BindCore();
    engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    auto* area = engine::GameObject::Create("MergeArea")->AddComponent<MergeArea>();
    for (int i = 0; i < 5; ++i) {
      auto* p = engine::GameObject::Create("slot")->AddComponent<MergePlace>();
      p->mergeArea = area;
      area->mergePlaces.push_back(p);
    }
    tm = engine::GameObject::Create("TurretManager")->AddComponent<TurretManager>();
    tm->mergeArea = area;
    engine::RectTransform* hud = engine::CreateUIObject("Hud");
    hud->gameObject().AddComponent<engine::Canvas>();
    tm->upgradeButton = CreateUpgradeButton(hud);
    eng.RunFrames(3, 1.0f / 60.0f);
  }
  // The body runs before eng is destroyed, so the wait for pending saves ends while the engine
  // still exists.
  ~Economy() { SaveSystem::WaitForSaves(); }
};

void BM_MoneyChangeRefreshesTheBuyButton(benchmark::State& state) {
  Economy e;
  double coins = 0;
  for (auto _ : state) {
    // The amount rises in every pass, so no call repeats the amount of the one before.
    coins += 1;
    GameManager::Instance->SetCoins(coins);
  }
}
BENCHMARK(BM_MoneyChangeRefreshesTheBuyButton)->Unit(benchmark::kMicrosecond);

void BM_PriceFromAFullIncomeWindow(benchmark::State& state) {
  Economy e;
  GunEconomyConfig step;
  step.incomeInterval = 60;
  step.maxChangeRatio = 1.5;
  step.minSecondsToEarnNextGun = step.maxSecondsToEarnNextGun = 20;
  e.tm->gunEconomyConfigs.data = {GunEconomyConfigPerLevel{{step}}};
  GameManager::Instance->totalSecondsPlayed = 1000;
  const auto entries = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    e.tm->recentBallIncomes.incomes.clear();
    // Integer division spreads the stamps over the 60 seconds up to 1000: with 600 entries, i = 0
    // gives 1000 and i = 599 gives 1000 - 59 = 941, ten entries per second; 6000 entries put a
    // hundred in each.
    for (int i = 0; i < entries; ++i) e.tm->recentBallIncomes.incomes.push_back({1000 - (i * 60) / entries, 3.0});
    // A new count in each pass keeps GetPrice from meeting the same state twice.
    ++e.tm->turretGoWrapped.createdTurretCount;
    state.ResumeTiming();
    benchmark::DoNotOptimize(e.tm->GetPrice());
  }
  state.counters["incomes"] = static_cast<double>(entries);
}
BENCHMARK(BM_PriceFromAFullIncomeWindow)->Arg(600)->Arg(6000)->Unit(benchmark::kMicrosecond);

// Every collected ball appends to the list and saves it whole (into the write-behind cache).
void BM_AddBallIncomeWithAFullWindow(benchmark::State& state) {
  Economy e;
  const auto entries = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Brings the list back to the same length before each timed call: a longer list loses its
    // tail, a shorter one is padded with copies of {1000, 3.0}.
    e.tm->recentBallIncomes.incomes.resize(entries, {1000, 3.0});
    state.ResumeTiming();
    e.tm->AddBallIncome(3.0);
  }
  state.counters["incomes"] = static_cast<double>(entries);
}
BENCHMARK(BM_AddBallIncomeWithAFullWindow)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
