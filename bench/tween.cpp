#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

// Counts heap allocations, so the figures show that running tweens allocate nothing per frame.
static long g_allocations = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // both halves are replaced together
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {
using namespace engine;

// A fresh engine with `count` objects, each moving and scaling forever, as a busy board does.
struct Board {
  explicit Board(int count) {
    Log::SetEcho(false);
    EngineDef def;
    def.dataFolder = std::filesystem::temp_directory_path() / "zandor-bench-tween";
    def.clock = &clock;
    engine = std::make_unique<Engine>(def);
    for (int i = 0; i < count; ++i) {
      auto* go = GameObject::Create();
      const float f = static_cast<float>(i);
      Tweens::Move(go->transform(), {f, 1, 0}, 1.0f + 0.001f * f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
      Tweens::Scale(go->transform(), 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetUnscaled();
    }
    engine->Frame(1.0f / 60.0f);
  }
  FakeClock clock;
  std::unique_ptr<Engine> engine;
};

// The tween phase alone: every running tween steps once.
void BM_TweenPhase(benchmark::State& state) {
  Board board(static_cast<int>(state.range(0)) / 2);
  auto& tweens = board.engine->GetSystem<TweenSystem>();
  const long before = g_allocations;
  for (auto _ : state) tweens.OnAfterRoutines();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["allocs/frame"] =
      static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenPhase)->Arg(1000)->Arg(10000);

// Making and finishing short-lived tweens, as floating money labels do.
void BM_CreateAndComplete(benchmark::State& state) {
  Board board(0);
  auto* go = GameObject::Create();
  for (auto _ : state) {
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Move(go->transform(), {0, 0.5f, 0}, 0.5f).SetRelative())
        .Join(Tweens::Scale(go->transform(), 2.0f, 0.5f));
    seq.Complete();
  }
}
BENCHMARK(BM_CreateAndComplete);
}  // namespace

BENCHMARK_MAIN();
