#include "web/PageBench.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include <fmt/core.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/RunStats.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "autoplay/Autoplay.h"
#include "autoplay/GameFigures.h"
#include "game/assembly/GameScenes.h"

using namespace engine;

namespace web {
namespace {

// In memory only: every bench starts from a new player, whatever an earlier visit stored.
constexpr const char* kBenchFolder = "/bench-data";
// The desktop's headless run limits, so both end on the same frame: game seconds, and a game
// that stands this long (engine seconds) waiting for a tap ends the run.
constexpr double kLongestStandStill = 600.0;
constexpr float kFrameSeconds = 1.0f / 60.0f;

EM_JS(double, zp_query, (const char* name, double fallback), {
  const m = new RegExp("[?&]" + UTF8ToString(name) + "=([0-9]+(?:\\.[0-9]+)?)(?:&|$)").exec(location.search);
  return m ? Number(m[1]) : fallback;
});

EM_JS(void, zp_print, (const char* text), {
  const t = UTF8ToString(text);
  if (t) console.log(t);
});

EM_JS(void, zp_bench_done, (const char* json), {
  const text = UTF8ToString(json);
  if (Module.onBenchDone) Module.onBenchDone(JSON.parse(text));
});

// The figures of the desktop's own run summary that the page can give too.
void RegisterRunStats(Engine& eng) {
  RunStats::Register("frames", [&eng] { return RunStats::Value(int64_t{eng.frameCount()}); });
  RunStats::Register("simulatedSeconds", [&eng] { return RunStats::Value(eng.time()); });
  RunStats::Register("objectsAlive", [&eng] { return RunStats::Value(static_cast<int64_t>(eng.objectCount())); });
  RunStats::Register("physicsBodies", [&eng] {
    auto* physics = eng.FindSystem<Physics2D>();
    return RunStats::Value(int64_t{physics ? physics->bodyCount() : 0});
  });
  RunStats::Register("physicsAwakeBodies", [&eng] {
    auto* physics = eng.FindSystem<Physics2D>();
    return RunStats::Value(int64_t{physics ? physics->awakeBodyCount() : 0});
  });
  RunStats::Register("physicsTouchingContacts", [&eng] {
    auto* physics = eng.FindSystem<Physics2D>();
    return RunStats::Value(int64_t{physics ? physics->touchingContactCount() : 0});
  });
}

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
  Engine* engine = nullptr;
  double frameMs = 0, wallMs = 0;
  std::string stats;
};

// One seeded game from a new player to `seconds` of game time.
Run PlayOnce(double seconds, const std::string& folder) {
  Run run;
  const double created = emscripten_get_now();
  EngineDef def;
  def.version = "1.25.0";
  def.dataFolder = folder;
  def.seed = static_cast<int>(QueryNumber("seed", 0));
  run.engine = new Engine(def);
  Engine& eng = *run.engine;
  static NullRenderer null;  // the desktop's headless screen
  eng.GetSystem<RenderSystem>().SetRenderer(&null);
  RegisterRunStats(eng);
  game::GameScenes::Register();
  autoplay::RegisterGameFigures();
  eng.LoadFirstScene(game::GameScenes::kBootScene);
  autoplay::Autoplay::Begin();
  double lastGameTime = -1, movedAt = 0;
  const double start = emscripten_get_now();
  while (!eng.quitRequested() && !Reached(eng, seconds, lastGameTime, movedAt)) eng.Frame(kFrameSeconds);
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
  delete warm.engine;
  Run run = PlayOnce(seconds, kBenchFolder);
  std::string log;
  for (const LogLine& line : Log::Lines()) (log += line.text) += '\n';
  Log::Clear();
  Log::SetEcho(true);
  zp_print(log.c_str());
  Log::Info("Bench: {} frames, {:.2f} s of game time, {:.4f} ms a frame ({:.4f} ms in the first game)",
            run.engine->frameCount(), run.engine->time(), run.frameMs, warm.frameMs);
  const std::string json =
      fmt::format("{{\"frameMs\":{},\"wallMs\":{},\"frames\":{},\"stats\":{},\"first\":{{\"frameMs\":{},"
                  "\"wallMs\":{},\"stats\":{}}}}}",
                  run.frameMs, run.wallMs, run.engine->frameCount(), run.stats, warm.frameMs, warm.wallMs, warm.stats);
  zp_bench_done(json.c_str());
}

}  // namespace web
