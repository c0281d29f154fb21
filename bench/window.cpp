// Frames of a window with the bot playing: the real game scene, every frame drawn by SDL's
// software renderer (what a window draws with on a machine without a graphics driver), adverts
// on screen, the bot touching the field as a player would. For each measured frame: its time,
// the heap allocations of the whole program (SDL's own included), the geometry calls handed to
// SDL; at the end the memory resident, in the heap and kept in textures (by kind), and the
// longest frame with what it logged.
//   ZANDOR_WINDOW_BENCH_SECONDS   play before the measured frames (default 300)
//   ZANDOR_WINDOW_BENCH_TRACE     print the call stacks that allocate in the measured frames
//   ZANDOR_WINDOW_BENCH_DRAW_AGAIN  draw each frame once more on its own, to time drawing apart
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareTarget.h"
#include "platform/Services.h"
#include "autoplay/Autoplay.h"
#include "game/assembly/GameScenes.h"

// Every allocation of the process, C and C++ alike (operator new ends here too): SDL's software
// renderer allocates with malloc.
namespace {
std::atomic<int64_t> g_mallocs{0};

// With `ZANDOR_WINDOW_BENCH_TRACE` set, the measured frames also keep the call stacks that
// allocate, in a fixed table (tracing must not allocate itself), and print the busiest as
// module+offset lines for addr2line.
struct Site {
  void* frames[12];
  int depth = 0;
  int64_t count = 0;
};
constexpr int kSites = 4096;
Site g_sites[kSites];
bool g_tracing = false;
thread_local bool t_inTrace = false;

void Trace() {
  if (!g_tracing || t_inTrace) return;
  t_inTrace = true;
  void* frames[14];
  const int n = backtrace(frames, 14);
  const int depth = std::max(0, n - 2);  // leave out this function and the hook
  uintptr_t h = 0;
  for (int i = 0; i < depth; ++i) h = h * 1000003u ^ reinterpret_cast<uintptr_t>(frames[i + 2]);
  for (int probe = 0; probe < kSites; ++probe) {
    Site& s = g_sites[(h + static_cast<uintptr_t>(probe)) % kSites];
    if (s.depth == 0) {
      s.depth = depth;
      std::copy(frames + 2, frames + 2 + depth, s.frames);
    } else if (s.depth != depth || !std::equal(s.frames, s.frames + depth, frames + 2)) {
      continue;
    }
    ++s.count;
    break;
  }
  t_inTrace = false;
}

void PrintSites(int64_t frames) {
  Site* order[kSites];
  int n = 0;
  for (Site& s : g_sites)
    if (s.count) order[n++] = &s;
  std::sort(order, order + n, [](const Site* a, const Site* b) { return a->count > b->count; });
  for (int i = 0; i < std::min(n, 25); ++i) {
    std::fprintf(stderr, "%.2f allocations a frame:\n", static_cast<double>(order[i]->count) / frames);
    for (int k = 0; k < order[i]->depth; ++k) {
      Dl_info info{};
      if (dladdr(order[i]->frames[k], &info) && info.dli_fname)
        std::fprintf(stderr, "  %s+0x%zx\n", info.dli_fname,
                     reinterpret_cast<uintptr_t>(order[i]->frames[k]) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1);
    }
  }
}
}  // namespace
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* malloc(size_t n) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  Trace();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  Trace();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  if (!p) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    Trace();
  }
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

double ResidentMb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double WarmSeconds() {
  const char* s = std::getenv("ZANDOR_WINDOW_BENCH_SECONDS");
  return s ? std::atof(s) : 300.0;
}

void BM_WindowPlayFrame(benchmark::State& state) {
  EngineDef def;
  def.dataFolder = std::filesystem::temp_directory_path() / ("zandor-bench-window-" + std::to_string(getpid()));
  std::error_code ec;
  std::filesystem::remove_all(def.dataFolder, ec);
  def.seed = 1;
  auto engine = std::make_unique<Engine>(def);
  Log::SetEcho(false);
  std::string error;
  auto target = SoftwareTarget::Create({540, 960}, FontFiles{}, error);
  if (!target) {
    state.SkipWithError(error.c_str());
    return;
  }
  RenderSystem& render = engine->GetSystem<RenderSystem>();
  render.SetRenderer(&target->renderer());
  // As in a window, adverts show on screen and the bot watches and closes them.
  platform::Services::ShowAdvertsOnScreen();
  game::GameScenes::Register();
  engine->LoadFirstScene(game::GameScenes::kBootScene);
  autoplay::Autoplay::Begin();

  using Clock = std::chrono::steady_clock;
  // The longest frame (its drawing included, as in a window) and what the game logged in it (a
  // stage change, a level-up), with its start and end on the monotonic clock for
  // `perf record -k CLOCK_MONOTONIC` and `perf script --time`. With
  // `ZANDOR_WINDOW_BENCH_DRAW_AGAIN` each frame draws once more on its own, which times the
  // drawing apart (the longest such drawing is reported too).
  const bool drawAgain = std::getenv("ZANDOR_WINDOW_BENCH_DRAW_AGAIN") != nullptr;
  double longestMs = 0, longestDrawMs = 0, longestAt[2] = {0, 0};
  int64_t longestFrame = 0, longestDrawFrame = 0, frame = 0;
  std::string longestLog;
  auto draw = [&] {
    const size_t logged = Log::Lines().size();
    const auto start = Clock::now();
    engine->Frame(kFrame);
    const auto end = Clock::now();
    if (drawAgain) {
      render.DrawFrame();
      const double drawMs = std::chrono::duration<double, std::milli>(Clock::now() - end).count();
      if (drawMs > longestDrawMs) std::tie(longestDrawMs, longestDrawFrame) = std::pair(drawMs, frame);
    }
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    if (ms > longestMs) {
      std::tie(longestMs, longestFrame) = std::pair(ms, frame);
      longestAt[0] = std::chrono::duration<double>(start.time_since_epoch()).count();
      longestAt[1] = std::chrono::duration<double>(end.time_since_epoch()).count();
      longestLog.clear();
      const auto& lines = Log::Lines();
      for (size_t i = std::min(logged, lines.size()); i < lines.size(); ++i) longestLog += lines[i].text + "\n";
    }
    ++frame;
  };
  auto reportLongest = [&](const char* when) {
    std::fprintf(stderr, "The longest frame %s: %.1f ms, frame %lld (%.6f-%.6f s), logged:\n%s", when, longestMs,
                 static_cast<long long>(longestFrame), longestAt[0], longestAt[1], longestLog.c_str());
  };
  const int warm = static_cast<int>(WarmSeconds() / kFrame);
  for (int i = 0; i < warm; ++i) draw();
  reportLongest("of the warm-up");
  state.counters["warmLongestMs"] = longestMs;
  state.counters["warmLongestFrame"] = static_cast<double>(longestFrame);
  if (drawAgain) state.counters["warmLongestDrawMs"] = longestDrawMs;
  longestMs = longestDrawMs = 0;

  auto* sdl = dynamic_cast<SdlRenderer*>(&target->renderer());
  const bool trace = std::getenv("ZANDOR_WINDOW_BENCH_TRACE") != nullptr;
  if (trace) {
    void* warmUp[2];
    backtrace(warmUp, 2);  // its first call loads the unwinder, which allocates
    g_tracing = true;
  }
  const int64_t mallocsBefore = g_mallocs.load();
  int64_t frames = 0, calls = 0;
  for (auto _ : state) {
    draw();
    ++frames;
    if (sdl) calls += sdl->geometryCallsLastFrame();
  }
  const int64_t mallocs = g_mallocs.load() - mallocsBefore;
  g_tracing = false;
  if (trace) PrintSites(frames);

  const auto perFrame = [&](double n) { return n / static_cast<double>(frames); };
  state.counters["mallocsPerFrame"] = perFrame(static_cast<double>(mallocs));
  state.counters["geometryCallsPerFrame"] = perFrame(static_cast<double>(calls));
  reportLongest("measured");
  state.counters["longestMs"] = longestMs;
  if (drawAgain) state.counters["longestDrawMs"] = longestDrawMs;
  state.counters["residentMb"] = ResidentMb();
  constexpr double kMb = 1024.0 * 1024.0;
  if (sdl) {
    const SdlRenderer::TextureBytes b = sdl->textureBytesByKind();
    state.counters["textureMb"] = static_cast<double>(sdl->textureBytes()) / kMb;
    state.counters["artMb"] = static_cast<double>(b.art) / kMb;
    state.counters["glyphMb"] = static_cast<double>(b.glyphs) / kMb;
    state.counters["shapeMb"] = static_cast<double>(b.shapes) / kMb;
    state.counters["textMb"] = static_cast<double>(b.texts) / kMb;
  }
  // The heap as the allocator sees it: what is in use, and what it holds free but keeps.
  const struct mallinfo2 heap = mallinfo2();
  state.counters["heapInUseMb"] = static_cast<double>(heap.uordblks + heap.hblkhd) / kMb;
  state.counters["heapFreeMb"] = static_cast<double>(heap.fordblks) / kMb;
  state.counters["objects"] = static_cast<double>(engine->objectCount());

  render.SetRenderer(nullptr);
  engine.reset();
  target.reset();
  std::filesystem::remove_all(def.dataFolder, ec);
}
BENCHMARK(BM_WindowPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(1800);

}  // namespace

BENCHMARK_MAIN();
