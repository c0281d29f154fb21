// Where the play screen's drawing time goes in the software renderer at 540 x 960: the same
// field as bench_look after ten minutes of the bot, each visual that the camera sees drawn and
// rasterised at once, its cost summed by the name of its object's root and its kind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>

#include <glm/common.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/Visual.h"
#include "game/core/SaveSystem.h"
#include "autoplay/Autoplay.h"
#include "game/assembly/GameScenes.h"
#include "zandor/Version.h"

using namespace engine;

namespace {

std::string RootName(Visual* v) {
  const Transform* t = &v->transform();
  while (t->parent()) t = t->parent();
  return t->gameObject().name();
}

// Whether the render system draws `v`: its box touches the camera's view (seenLo..seenHi).
bool Seen(Visual* v, glm::vec2 seenLo, glm::vec2 seenHi) {
  Rect box;
  if (!v->LocalBounds(box)) return true;
  const glm::mat4 m = v->drawsInWorldSpace() ? glm::mat4(1.0f) : v->transform().localToWorldMatrix();
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (glm::vec2 c : {glm::vec2(box.x, box.y), glm::vec2(box.x + box.w, box.y), glm::vec2(box.x, box.y + box.h),
                      glm::vec2(box.x + box.w, box.y + box.h)}) {
    const glm::vec2 w(m * glm::vec4(c, 0.0f, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return !(hi.x < seenLo.x || hi.y < seenLo.y || lo.x > seenHi.x || lo.y > seenHi.y);
}

// This thread's processor time: other programs on the machine do not count in it.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The fastest of several short runs: the machine is shared, the fastest is the least disturbed.
double MsPerFrame(RenderSystem& rs, int frames) {
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    const double t0 = ThreadMs();
    for (int i = 0; i < frames; ++i) rs.DrawFrame();
    best = std::min(best, (ThreadMs() - t0) / frames);
  }
  return best;
}

void BM_Parts(benchmark::State& state) {
  Log::SetEcho(false);
  const auto data = std::filesystem::temp_directory_path() / "zandor_bench_parts";
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  EngineDef def;
  def.version = zandor::kVersion;
  def.seed = 1;
  def.dataFolder = data;
  auto engine = std::make_unique<Engine>(def);
  NullRenderer none;
  engine->GetSystem<RenderSystem>().SetRenderer(&none);
  game::GameScenes::Register();
  engine->LoadFirstScene(game::GameScenes::kBootScene);
  autoplay::Autoplay::Begin();
  for (int i = 0; i < 600 * 60; ++i) engine->Frame(1.0f / 60.0f);
  std::string error;
  auto target = SoftwareTarget::Create({540, 960}, FontFiles{}, error);
  RenderSystem& rs = engine->GetSystem<RenderSystem>();
  rs.SetRenderer(&target->renderer());
  Renderer& r = target->renderer();
  for (auto _ : state) {
    std::printf("whole draw: %.2f ms\n", MsPerFrame(rs, 30));
    // Each visual drawn and its triangles rasterised at once (a clip change flushes the batch),
    // as the render system draws them, timed by the root object it belongs to.
    std::map<std::string, std::pair<int, double>> cost;
    std::vector<Visual*> list;
    const glm::vec2 a = rs.camera().ScreenToWorldPoint(glm::vec2(0, 0)),
                    b = rs.camera().ScreenToWorldPoint(glm::vec2(540, 960));
    for (Visual* v : FindAll<Visual>())
      if (v->isActiveAndEnabled() && Seen(v, glm::min(a, b), glm::max(a, b))) list.push_back(v);
    std::sort(list.begin(), list.end(), [](const Visual* a, const Visual* b) {
      return std::make_tuple(a->sortingLayer, a->orderInLayer, a->GetInstanceID()) <
             std::make_tuple(b->sortingLayer, b->orderInLayer, b->GetInstanceID());
    });
    constexpr int kFrames = 30;
    double clearMs = 0;
    for (int f = 0; f < kFrames; ++f) {
      double t0 = ThreadMs();
      r.BeginFrame(rs.clearColor);
      r.PushClip({0, 0, 540, 960});
      r.PopClip();
      clearMs += ThreadMs() - t0;
      const glm::mat3 view = rs.camera().worldToPixels();
      for (Visual* v : list) {
        t0 = ThreadMs();
        r.PushTransform();
        r.MultiplyTransform(view);
        if (!v->drawsInWorldSpace()) {
          const glm::mat4 m = v->transform().localToWorldMatrix();
          glm::mat3 local(1.0f);
          local[0] = {m[0].x, m[0].y, 0};
          local[1] = {m[1].x, m[1].y, 0};
          local[2] = {m[3].x, m[3].y, 1};
          r.MultiplyTransform(local);
        }
        v->Draw(r);
        r.PopTransform();
        r.PushClip({0, 0, 540, 960});
        r.PopClip();
        auto& c = cost[RootName(v) + "/" + v->gameObject().name() + " (" + typeid(*v).name() + ")"];
        c.first = static_cast<int>(list.size());
        c.second += ThreadMs() - t0;
      }
      r.EndFrame();
    }
    std::map<std::string, int> counts;
    for (Visual* v : list) ++counts[RootName(v) + "/" + v->gameObject().name() + " (" + typeid(*v).name() + ")"];
    std::printf("clear: %.2f ms\n", clearMs / kFrames);
    for (Visual* v : list) v->SetEnabled(false);
    std::printf("the interface and the clear alone: %.2f ms\n", MsPerFrame(rs, 30));
    for (Visual* v : list) v->SetEnabled(true);
    for (auto& [name, c] : cost) std::printf("  %-50s %4d  %.3f ms\n", name.c_str(), counts[name], c.second / kFrames);
  }
  rs.SetRenderer(nullptr);
  engine.reset();
  game::SaveSystem::WaitForSaves();
  std::filesystem::remove_all(data, ec);
}

}  // namespace

BENCHMARK(BM_Parts)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
