// The play screen in the software renderer at 540 x 960, as a window draws it: the game's own
// field after ten minutes of the bot's play (balls in flight, value labels changing every frame,
// pop-ups, bills), one whole frame and its drawing alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/TextLabel.h"
#include "game/core/SaveSystem.h"
#include "autoplay/Autoplay.h"
#include "game/assembly/GameScenes.h"
#include "zandor/Version.h"

using namespace engine;

namespace {

struct Field {
  std::filesystem::path data = std::filesystem::temp_directory_path() / "zandor_bench_look";
  std::unique_ptr<Engine> engine;
  std::unique_ptr<NullRenderer> none = std::make_unique<NullRenderer>();
  std::unique_ptr<SoftwareTarget> target;

  explicit Field(float playSeconds) {
    Log::SetEcho(false);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    EngineDef def;
    def.version = zandor::kVersion;
    def.seed = 1;
    def.dataFolder = data;
    engine = std::make_unique<Engine>(def);
    engine->GetSystem<RenderSystem>().SetRenderer(none.get());
    game::GameScenes::Register();
    engine->LoadFirstScene(game::GameScenes::kBootScene);
    autoplay::Autoplay::Begin();
    for (int i = 0; i < static_cast<int>(playSeconds * 60); ++i) engine->Frame(1.0f / 60.0f);
    std::string error;
    target = SoftwareTarget::Create({540, 960}, FontFiles{}, error);
    if (target) engine->GetSystem<RenderSystem>().SetRenderer(&target->renderer());
  }
  ~Field() {
    engine->GetSystem<RenderSystem>().SetRenderer(nullptr);
    engine.reset();
    game::SaveSystem::WaitForSaves();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

int Labels() {
  int n = 0;
  for (TextLabel* t : FindAll<TextLabel>()) n += !t->text().empty();
  return n;
}

void BM_PlayScreenFrame(benchmark::State& state) {
  Field f(600);
  if (!f.target) return state.SkipWithError("no software renderer");
  for (auto _ : state) f.engine->Frame(1.0f / 60.0f);
  state.counters["visuals"] = f.engine->GetSystem<RenderSystem>().visualsDrawn();
  state.counters["labels"] = Labels();
}

void BM_PlayScreenDrawOnly(benchmark::State& state) {
  Field f(600);
  if (!f.target) return state.SkipWithError("no software renderer");
  RenderSystem& rs = f.engine->GetSystem<RenderSystem>();
  auto labels = FindAll<TextLabel>();
  int frame = 0;
  for (auto _ : state) {
    // Every label changes every frame: the case that once cost a texture per string.
    for (size_t i = 0; i < labels.size(); ++i)
      if (!labels[i]->text().empty()) labels[i]->SetText(std::to_string(frame * 7 + static_cast<int>(i)));
    rs.DrawFrame();
    ++frame;
  }
  state.counters["visuals"] = rs.visualsDrawn();
  state.counters["labels"] = Labels();
}

}  // namespace

BENCHMARK(BM_PlayScreenFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayScreenDrawOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
