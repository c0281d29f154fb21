// Per-frame costs of the object model, routines and signals.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"

using namespace engine;

namespace {
// The empty override leaves only the engine's own cost of calling a behaviour to be timed.
struct Empty : Behaviour {
  void OnFrame() override {}
};

EngineDef BenchDef() {
  EngineDef def;
  def.dataFolder = std::filesystem::temp_directory_path() / "zandor-bench";
  def.seed = 1;
  return def;
}

// Never finishes: each resume loops straight to the next wait, so the number of live routines
// stays the same throughout the timing.
Routine Waiter() {
  for (;;) co_await NextFrame{};
}

void BM_EmptyUpdate(benchmark::State& state) {
  Log::SetEcho(false);
  Engine eng(BenchDef());
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::Create("o")->AddComponent<Empty>();
  // One untimed frame first, so that work done only on the objects' first frame stays out of the
  // measurement.
  eng.Frame(0.0f);
  for (auto _ : state) eng.Frame(0.0f);  // no fixed steps: OnFrame and OnLateFrame of every object
  // The inverted rate is time divided by iterations times n: 10000 objects in a frame of 50
  // microseconds show as 5 ns each.
  state.counters["ns/object"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
  Log::SetEcho(false);
  Engine eng(BenchDef());
  const int n = static_cast<int>(state.range(0));
  // One host carries every routine, so a frame adds a single empty OnFrame call to the n resumes.
  auto* host = GameObject::Create("host")->AddComponent<Empty>();
  for (int i = 0; i < n; ++i) host->StartRoutine(Waiter());
  eng.Frame(0.0f);
  for (auto _ : state) eng.Frame(0.0f);
  state.counters["ns/resume"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SignalRaise10(benchmark::State& state) {
  Signal<int> s;
  int sum = 0;
  std::vector<Subscription> subs;
  for (int i = 0; i < 10; ++i) subs.push_back(s.Connect([&sum](int v) { sum += v; }));
  for (auto _ : state) {
    s.Raise(1);
    // Marks the sum as used, so the compiler cannot drop the handlers' additions.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SignalRaise10);
}  // namespace

BENCHMARK_MAIN();
