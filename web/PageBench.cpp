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
#include "game/scenes/Autoplay.h"
#include "game/scenes/DevScene.h"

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

void RunBench(double seconds) {
  const double created = emscripten_get_now();
  EngineDef def;
  def.version = "1.25.0";
  def.dataFolder = kBenchFolder;
  def.seed = static_cast<int>(QueryNumber("seed", 0));
  // Lives as long as the page: the page's tests read its figures after the run.
  auto* eng = new Engine(def);
  static NullRenderer null;  // the desktop's headless screen
  eng->GetSystem<RenderSystem>().SetRenderer(&null);
  RegisterRunStats(*eng);
  game::DevScene::Register();
  game::DevScene::RegisterStats();
  eng->LoadFirstScene(game::DevScene::kBootScene);
  game::Autoplay::Begin();
  double lastGameTime = -1, movedAt = 0;
  const double start = emscripten_get_now();
  while (!eng->quitRequested() && !Reached(*eng, seconds, lastGameTime, movedAt)) eng->Frame(kFrameSeconds);
  const double ms = (emscripten_get_now() - start) / std::max(1, eng->frameCount());
  eng->Quit();
  // The desktop's run summary counts its wall time from before the engine to the end.
  const double wallMs = emscripten_get_now() - created;
  Log::Info("Bench: {} frames, {:.2f} s of game time, {:.4f} ms a frame", eng->frameCount(), eng->time(), ms);
  const std::string json = fmt::format("{{\"frameMs\":{},\"wallMs\":{},\"frames\":{},\"stats\":{}}}", ms, wallMs,
                                       eng->frameCount(), RunStats::ToJson());
  zp_bench_done(json.c_str());
}

}  // namespace web
