#include "web/PageBench.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <fmt/core.h>

#include "app/startup/Startup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/RunStats.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace web {
namespace {

// In memory only: every bench starts from a new player, whatever an earlier visit stored.
constexpr const char* kBenchFolder = "/bench-data";
// The desktop's headless run limits, so both end on the same frame: game seconds, and a game
// that stands this long (engine seconds) waiting for a tap ends the run.
constexpr double kLongestStandStill = 600.0;

// clang-format off
EM_JS(double, zp_query, (const char* name, double fallback), {
  const m = new RegExp("[?&]" + UTF8ToString(name) + "=([0-9]+(?:\\.[0-9]+)?)(?:&|$)").exec(location.search);
  return m ? Number(m[1]) : fallback;
});
// clang-format on

// clang-format off
EM_JS(void, zp_print, (const char* text), {
  const t = UTF8ToString(text);
  if (t) console.log(t);
});
// clang-format on

// clang-format off
EM_JS(void, zp_bench_done, (const char* json), {
  const text = UTF8ToString(json);
  if (Module.onBenchDone) Module.onBenchDone(JSON.parse(text));
});
// clang-format on

bool Reached(Engine& eng, double seconds, double& lastGameTime, double& movedAt) {
  if (eng.time() + 1e-9 >= seconds) return true;
  if (eng.time() != lastGameTime) {
    lastGameTime = eng.time();
    movedAt = eng.unscaledTime();
    return false;
  }
  return eng.unscaledTime() - movedAt >= kLongestStandStill;
}

}  // namespace

double QueryNumber(const char* name, double fallback) { return zp_query(name, fallback); }

double BenchSeconds() { return QueryNumber("bench", 0); }

namespace {

struct Run {
  std::unique_ptr<app::Startup> startup;
  double frameMs = 0, wallMs = 0;
  std::string stats;
};

// One seeded game from a new player to `seconds` of game time.
Run PlayOnce(double seconds, const std::string& folder) {
  Run run;
  const double created = emscripten_get_now();
  // Started as the desktop's `--headless --autoplay --seed N` is.
  app::Options options;
  options.headless = options.autoplay = true;
  options.data = folder;
  options.seed = static_cast<int>(QueryNumber("seed", 0));
  std::string error;
  run.startup = app::Startup::Prepare(options, error);
  if (!run.startup) {
    Log::Error("Bench: the game cannot start: {}", error);
    return run;
  }
  Engine& eng = run.startup->CreateEngine();
  static NullRenderer null;  // the desktop's headless screen
  eng.GetSystem<RenderSystem>().SetRenderer(&null);
  run.startup->Begin();
  double lastGameTime = -1, movedAt = 0;
  const double start = emscripten_get_now();
  while (!eng.quitRequested() && !Reached(eng, seconds, lastGameTime, movedAt)) app::HeadlessFrame(eng);
  run.frameMs = (emscripten_get_now() - start) / std::max(1, eng.frameCount());
  eng.Quit();
  // The desktop's run summary counts its wall time from before the engine to the end.
  run.wallMs = emscripten_get_now() - created;
  run.stats = RunStats::ToJson();
  return run;
}

}  // namespace

void RunBench(double seconds) {
  // The console is slow to write to (a page's tools may be listening): the bench's log lines
  // reach it in one piece at the end, so they do not count as frame time.
  Log::SetEcho(false);
  Log::Clear();
  // The browser compiles a module's code quickly first and optimises what runs hot while it
  // runs; a first game lets that happen (and must give the same figures as the measured one).
  Run warm = PlayOnce(seconds, std::string(kBenchFolder) + "-warm");
  warm.startup.reset();
  Run run = PlayOnce(seconds, kBenchFolder);
  if (!run.startup) {
    Log::SetEcho(true);
    zp_bench_done(R"({"error":"the game cannot start"})");
    return;
  }
  const Engine& eng = run.startup->engine();
  std::string log;
  for (const LogLine& line : Log::Lines()) (log += line.text) += '\n';
  Log::Clear();
  Log::SetEcho(true);
  zp_print(log.c_str());
  Log::Info("Bench: {} frames, {:.2f} s of game time, {:.4f} ms a frame ({:.4f} ms in the first game)",
            eng.frameCount(), eng.time(), run.frameMs, warm.frameMs);
  const std::string json = fmt::format(
      "{{\"frameMs\":{},\"wallMs\":{},\"frames\":{},\"stats\":{},\"first\":{{\"frameMs\":{},"
      "\"wallMs\":{},\"stats\":{}}}}}",
      run.frameMs, run.wallMs, eng.frameCount(), run.stats, warm.frameMs, warm.wallMs, warm.stats);
  zp_bench_done(json.c_str());
}

}  // namespace web
