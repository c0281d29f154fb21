// Cost of one drag and drop over a board of 24 cells: the press, drag and release frames of
// a swap between two turrets, with every other cell of the stage holding a turret.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/assembly/BoardBuild.h"
#include "game/board/Cell.h"
#include "game/board/GridHelper.h"
#include "game/board/MergePlace.h"
#include "game/board/TurretManager.h"
#include "game/core/EventManager.h"
#include "game/offers/AdManager.h"
#include "game/progression/LevelLoader.h"
#include "game/turrets/Turret.h"

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60.0f;

engine::Vec2 ScreenOf(Cell& c) {
  const engine::Vec3 p = c.transform().position();
  return engine::Camera::main().WorldToScreenPoint(engine::Vec2(p.x, p.y));
}

void BM_DragAndDropSwap24Cells(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::EngineDef def;
  def.dataFolder = std::filesystem::temp_directory_path() / "zandor-bench-board";
  def.seed = 1;
  std::filesystem::remove_all(def.dataFolder);
  engine::Engine eng(def);
  engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
  engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
  BoardDef boardDef;
  boardDef.turretManager = engine::GameObject::Create("TurretManager")->AddComponent<TurretManager>();
  Board board = BuildBoard(boardDef);
  eng.RunFrames(2, kDt);

  std::vector<Cell*> growth;
  for (Cell* c : board.gridHelper->cells)
    if (!c->data.IsDestruct()) growth.push_back(c);
  if (board.gridHelper->cells.size() != 24 || growth.size() < 2) {
    state.SkipWithError("the first map does not have 24 cells");
    return;
  }
  int i = 0;
  for (Cell* c : growth) {
    c->data.isUnlocked = true;
    auto* tr = boardDef.turretManager->CreateTurret(i++ % 2 + 1, c->transform().position(), TurretType::Default);
    c->Occupy(*tr->gameObject().GetComponent<Turret>());
  }
  eng.RunFrames(2, kDt);
  const engine::Vec2 a = ScreenOf(*growth[0]), b = ScreenOf(*growth[1]);

  bool forth = true;
  for (auto _ : state) {
    const engine::Vec2 from = forth ? a : b, to = forth ? b : a;
    engine::Input::QueuePointer(from, true);
    engine::Input::QueuePointer(to, true);
    engine::Input::QueuePointer(to, false);
    eng.RunFrames(3, kDt);
    forth = !forth;
  }
  state.counters["cells"] = static_cast<double>(board.gridHelper->cells.size());
  // Each drop swaps: after an odd number of drops the first two cells have traded levels.
  state.counters["swapped"] = growth[0]->data.occupiedTurretLevel == 2 ? 1 : 0;
}
BENCHMARK(BM_DragAndDropSwap24Cells)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
