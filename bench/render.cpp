// Frame cost of the software renderer at the window's size: 300 circles and 300 labels drawn
// through the render system, offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// Fills a grid with circles and text labels and times drawing it through an offscreen window. Run
// prepares the engine, window and scene and then loops, while the benchmarks only choose the
// counts and whether the texts change. The engine's own frames are never run, so the time is that
// of DrawFrame, plus the SetText calls when the labels change.
void Scene(int circles, int labels) {
  for (int i = 0; i < circles; ++i) {
    auto* s = GameObject::Create("c")->AddComponent<ShapeRenderer>();
    // Twenty columns from x = -5 to 5 and, for 300 objects, fifteen rows from y = -9 to 9: circle
    // 299 is in column 19 of row 14, at (5, 9). The labels use the same formula, so label i lies
    // on circle i.
    s->transform().SetPosition(
        {-5.0f + 10.0f * static_cast<float>(i % 20) / 19.0f, -9.0f + 18.0f * static_cast<float>(i / 20) / 14.0f, 0});
    s->radius = 0.3f;
    s->fillColor = Color::Hex(0x4FB3FF);
    s->outlineColor = Color::Hex(0x1B1F2A);
    s->outlineWidth = 0.05f;
  }
  for (int i = 0; i < labels; ++i) {
    auto* t = GameObject::Create("t")->AddComponent<TextLabel>();
    t->transform().SetPosition(
        {-5.0f + 10.0f * static_cast<float>(i % 20) / 19.0f, -9.0f + 18.0f * static_cast<float>(i / 20) / 14.0f, 0});
    // 37 shares no factor with 1000, so the first 1000 labels all get different texts; label 28
    // shows 36.
    t->SetText(std::to_string((i * 37) % 1000));
    t->fontSize = 0.3f;
    // Places the text above the circle at the same position, whose order is left at its default.
    t->orderInLayer = 1;
  }
}

// `changing` rewrites every label each frame, so no text texture is reused (the worst case).
void Run(benchmark::State& state, int circles, int labelCount, bool changing) {
  // SDL reads these variables when it starts its video and creates a renderer, so they must be set
  // before Window::Open. The last argument replaces values already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  Log::SetEcho(false);
  Engine engine;
  std::string error;
  auto window = Window::Open(WindowDef{}, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  RenderSystem& rs = engine.GetSystem<RenderSystem>();
  rs.SetRenderer(&window->renderer());
  Scene(circles, labelCount);
  auto labels = FindAll<TextLabel>();
  int frame = 0;
  for (auto _ : state) {
    // Label 5 in frame 2 becomes 2005. With fewer than 1000 labels no number comes up twice in a
    // run.
    if (changing)
      for (size_t i = 0; i < labels.size(); ++i) labels[i]->SetText(std::to_string(frame * 1000 + static_cast<int>(i)));
    rs.DrawFrame();
    ++frame;
  }
  state.counters["visuals"] = rs.visualsDrawn();
  // The window is declared after the engine and so is destroyed first; without this the render
  // system would be left holding a renderer that is gone.
  rs.SetRenderer(nullptr);
}

void BM_Draw300Circles300Labels(benchmark::State& state) { Run(state, 300, 300, false); }
void BM_Draw300Circles300ChangingLabels(benchmark::State& state) { Run(state, 300, 300, true); }
// The two halves apart, to see where a frame's time goes.
void BM_Draw300Circles(benchmark::State& state) { Run(state, 300, 0, false); }
void BM_Draw300Labels(benchmark::State& state) { Run(state, 0, 300, false); }
void BM_DrawEmptyFrame(benchmark::State& state) { Run(state, 0, 0, false); }

}  // namespace

BENCHMARK(BM_Draw300Circles300Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw300Circles300ChangingLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw300Circles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw300Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawEmptyFrame)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
