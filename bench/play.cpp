// Frames of the game as it is played: the real game scene with its interface, driven headless by
// the autoplay bot (a few balls, a dozen or two turrets, the bot's touches), and the same scene
// left alone in a window for a long time (no input, the bill pile at its cap, every frame drawn).
// Each is set beside the time Box2D itself spent stepping the same bodies in as many frames again,
// and the heap allocations of the measured frames are counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include <time.h>
#include <unistd.h>

#include "bench/CountAllocations.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/balls/BallKiller.h"
#include "game/core/SaveSystem.h"
#include "autoplay/Autoplay.h"
#include "game/assembly/GameScenes.h"
#include "game/turrets/Turret.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct GameWorld {
  std::unique_ptr<Engine> engine;
  NullRenderer screen{{540, 960}};
  GameWorld(const char* name, bool withBot) {
    EngineDef def;
    // A fresh folder per run: a saved game would change what is measured.
    def.dataFolder = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    std::error_code ec;
    std::filesystem::remove_all(def.dataFolder, ec);
    def.seed = 1;
    folder = def.dataFolder;
    engine = std::make_unique<Engine>(def);
    Log::SetEcho(false);
    engine->GetSystem<RenderSystem>().SetRenderer(&screen);
    game::GameScenes::Register();
    engine->LoadFirstScene(game::GameScenes::kBootScene);
    if (withBot) autoplay::Autoplay::Begin();
  }
  ~GameWorld() {
    engine->GetSystem<RenderSystem>().SetRenderer(nullptr);
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  void RunSeconds(float seconds) { engine->RunFrames(static_cast<int>(seconds / kFrame), kFrame); }
  int Count(const char* tag) const { return static_cast<int>(GameObject::FindGameObjectsWithTag(tag).size()); }
};

// Measures frames made by `frame`, as the game runs them (Box2D's profile clock off); then as
// many frames again, at most 3,000, with the clock on, for the time Box2D's step takes per frame.
template <class F>
void MeasureFrames(benchmark::State& state, F&& frame) {
  const int64_t allocBefore = bench::allocations.load();
  const int64_t ownBefore = bench::threadAllocations;
  // Frames that save the game (the autosave, once a minute) are told apart from the others.
  bool saving = false;
  const auto onSave = game::SaveSystem::BeforeSave().Connect([&] { saving = true; });
  int64_t frames = 0, allocatingFrames = 0, savingFrames = 0, steadyAllocs = 0;
  bench::traceAllocations = std::getenv("PLAY_TRACE_ALLOCATIONS") != nullptr;
  for (auto _ : state) {
    const int64_t before = bench::threadAllocations;
    saving = false;
    frame();
    ++frames;
    const int64_t own = bench::threadAllocations - before;
    allocatingFrames += own != 0;
    savingFrames += saving;
    if (!saving) steadyAllocs += own;
  }
  bench::traceAllocations = false;
  const auto perFrame = [&](int64_t n) { return static_cast<double>(n) / static_cast<double>(frames); };
  // Every thread's: a save's own thread counts too.
  state.counters["allocsPerFrame"] = perFrame(bench::allocations.load() - allocBefore);
  // The frame's own (the main thread's); the same without the frames that save; how many frames
  // allocated at all, and how many saved.
  state.counters["ownAllocsPerFrame"] = perFrame(bench::threadAllocations - ownBefore);
  state.counters["ownAllocsPerFrameNotSaving"] =
      static_cast<double>(steadyAllocs) / static_cast<double>(std::max<int64_t>(1, frames - savingFrames));
  state.counters["allocatingFrames"] = static_cast<double>(allocatingFrames);
  state.counters["savingFrames"] = static_cast<double>(savingFrames);
  Physics2D::SetProfiling(true);
  const double box2dBefore = Physics2D::Instance().box2dStepSeconds();
  const int64_t profiled = std::min<int64_t>(frames, 3000);
  for (int64_t i = 0; i < profiled; ++i) frame();
  state.counters["box2dStepUs"] =
      1e6 * (Physics2D::Instance().box2dStepSeconds() - box2dBefore) / static_cast<double>(profiled);
  Physics2D::SetProfiling(false);
}

// Twenty minutes of the bot's play first, so that the board and the pools are those of a
// player well into the game; then one frame at a time, headless.
void BM_TypicalPlayFrame(benchmark::State& state) {
  GameWorld w("zandor-bench-play", true);
  w.RunSeconds(1200.0f);
  MeasureFrames(state, [&] { w.engine->Frame(kFrame); });
  state.counters["balls"] = w.Count("Ball");
  state.counters["turrets"] = static_cast<double>(FindAll<game::Turret>().size());
}
// A fixed count of frames, so that two builds measure the very same stretch of play.
BENCHMARK(BM_TypicalPlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(30000);

// A window left alone after play: twenty minutes of the bot's play (past the tutorial, the
// level-up cards taken), then ten minutes with no touch (balls keep dropping and paying, the
// bills pile up to their cap), then frames that are drawn, as a window draws each one. A window
// left alone can stand still: a level-up card or an offer window (a burst special ball's reward)
// waits for a tap with the field paused, as a fresh game's first card does. `paused` reports
// whether the measured field stood still.
void BM_IdleWindowFrame(benchmark::State& state) {
  GameWorld w("zandor-bench-idle", true);
  w.RunSeconds(1200.0f);
  // The bot leaves between two gestures, so that no finger stays down.
  while (Input::scriptPending()) w.engine->Frame(kFrame);
  if (auto* bot = FindFirst<autoplay::Autoplay>()) Destroy(&bot->gameObject());
  w.RunSeconds(600.0f);
  state.counters["paused"] = Time::timeScale() == 0.0f ? 1.0 : 0.0;
  RenderSystem& render = w.engine->GetSystem<RenderSystem>();
  MeasureFrames(state, [&] {
    w.engine->Frame(kFrame);
    render.DrawFrame();
  });
  auto* killer = FindFirst<game::BallKiller>();
  state.counters["bills"] = killer ? static_cast<double>(killer->createdDollars.size()) : 0.0;

  state.counters["visualsDrawn"] = render.visualsDrawn();
  state.counters["objects"] = static_cast<double>(w.engine->objectCount());
}
BENCHMARK(BM_IdleWindowFrame)->Unit(benchmark::kMicrosecond)->Iterations(30000);

// Seconds of `f`: by the steady clock, and of this thread's own processor time, which a busy
// machine's other work does not inflate (a save's own thread is not in it).
struct Seconds {
  double wall = 0, cpu = 0;
};
double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
template <class F>
Seconds Timed(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu = ThreadCpu();
  f();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), ThreadCpu() - cpu};
}

// One hour of the bot's play from a fresh game, headless, as `zandor_idle --headless --autoplay`
// plays it: its wall time and speed over real time, then the same hour again from a fresh game
// with Box2D's profile clock on, for the share of Box2D's own step beside the game's own work.
void BM_HeadlessHour(benchmark::State& state) {
  for (auto _ : state) {
    Seconds plain, profiled;
    double box2d = 0;
    {
      GameWorld w("zandor-bench-hour", true);
      plain = Timed([&] { w.RunSeconds(3600.0f); });
    }
    {
      GameWorld w("zandor-bench-hour-profiled", true);
      Physics2D::SetProfiling(true);
      const double before = Physics2D::Instance().box2dStepSeconds();
      profiled = Timed([&] { w.RunSeconds(3600.0f); });
      box2d = Physics2D::Instance().box2dStepSeconds() - before;
      Physics2D::SetProfiling(false);
    }
    state.counters["wallSeconds"] = plain.wall;
    state.counters["cpuSeconds"] = plain.cpu;
    state.counters["realTimeFactor"] = 3600.0 / plain.wall;
    state.counters["box2dStepSeconds"] = box2d;
    state.counters["box2dShare"] = box2d / profiled.cpu;
    // Everything but Box2D's step, over Box2D's step.
    state.counters["ownOverBox2d"] = (profiled.cpu - box2d) / box2d;
  }
}
BENCHMARK(BM_HeadlessHour)->Unit(benchmark::kSecond)->Iterations(1);

// Eight hours of the bot's play, hour by hour: the frame's cost and the objects alive at the end
// of each hour, so that a cost that grows with play time shows, and whether it is the board
// (turrets, balls in flight) or objects kept that nobody uses.
void BM_EightHours(benchmark::State& state) {
  for (auto _ : state) {
    GameWorld w("zandor-bench-hours", true);
    double hour2 = 0, hour8 = 0;
    for (int hour = 1; hour <= 8; ++hour) {
      const Seconds spent = Timed([&] { w.RunSeconds(3600.0f); });
      const double frameUs = 1e6 * spent.cpu / (3600.0 / kFrame);
      if (hour == 2) hour2 = frameUs;
      if (hour == 8) hour8 = frameUs;
      const std::string h = "h" + std::to_string(hour);
      state.counters[h + "FrameUs"] = frameUs;
      state.counters[h + "WallFrameUs"] = 1e6 * spent.wall / (3600.0 / kFrame);
      state.counters[h + "Objects"] = static_cast<double>(w.engine->objectCount());
      state.counters[h + "Turrets"] = static_cast<double>(FindAll<game::Turret>().size());
    }
    state.counters["lastOverSecond"] = hour8 / hour2;
  }
}
BENCHMARK(BM_EightHours)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
