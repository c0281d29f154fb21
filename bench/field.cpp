// A busy mid-game field, headless: 150 balls in play in a closed box, 30 turrets of mixed levels
// firing, with their bullets, hit effects and value changes. One frame (its fixed steps
// included) is measured against a bare Box2D world holding the same balls, stepped the same
// number of times, and the heap allocations of the steady state are counted.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/balls/BallHitTimer.h"
#include "game/balls/BallNew.h"
#include "game/balls/FieldStats.h"
#include "game/board/TurretManager.h"
#include "game/core/ObjectPooler.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/scenes/FieldTemplates.h"
#include "game/scenes/GameLayers.h"
#include "game/turrets/ChainLightning.h"
#include "game/turrets/Turret.h"

namespace {
std::atomic<int64_t> g_allocations{0};
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // both halves are replaced together
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

constexpr int kBalls = 150;
constexpr int kTurrets = 30;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr float kBallRadius = 0.3f * game::BallNew::minScale;
constexpr float kHalfWidth = 5.5f, kHalfHeight = 9.5f;

Vec2 BallStart(int i) { return {-4.8f + 0.6f * static_cast<float>(i % 16), -8.5f + 0.7f * static_cast<float>(i / 16)}; }

void AddBox(Vec2 at, Vec2 size) {
  GameObject* go = GameObject::Create("Frame");
  go->SetTag("Frame");
  go->SetLayer(Layers::NameToLayer("Frame"));
  go->transform().SetPosition(Vec3(at, 0.0f));
  go->AddComponent<BoxCollider2D>(size);
}

struct FieldWorld {
  std::unique_ptr<Engine> engine;
  FieldWorld() {
    EngineDef def;
    def.dataFolder = std::filesystem::temp_directory_path() / "zandor-bench-field";
    def.seed = 11;
    engine = std::make_unique<Engine>(def);
    Log::SetEcho(false);
    game::DefineGameLayers();
    GameObject::Create("LevelLoader")->AddComponent<game::LevelLoader>();
    GameObject::Create("LevelUp")->AddComponent<game::LevelUpProgressManager>();
    GameObject::Create("Lightning")->AddComponent<game::ChainLightning>();
    GameObject::Create("HitTimer")->AddComponent<game::BallHitTimer>();
    auto* pooler = GameObject::Create("Pooler")->AddComponent<game::ObjectPooler>();
    pooler->m_PoolableObjectDictionary = game::FieldTemplates::MakePools();
    auto* turrets = GameObject::Create("TurretManager")->AddComponent<game::TurretManager>();
    turrets->turretPrefab = game::FieldTemplates::TurretTemplate();
    AddBox({0, -kHalfHeight}, {2 * kHalfWidth, 0.4f});
    AddBox({0, kHalfHeight}, {2 * kHalfWidth, 0.4f});
    AddBox({-kHalfWidth, 0}, {0.4f, 2 * kHalfHeight});
    AddBox({kHalfWidth, 0}, {0.4f, 2 * kHalfHeight});
    // Sizes stay at the smallest so that the box keeps its 150 balls however values grow.
    game::BallNew::LoadSharedTables();
    game::BallNew::maxDollarValueForScale = 1e300;
    for (int i = 0; i < kBalls; ++i) {
      const Vec2 p = BallStart(i);
      GameObject* go = game::ObjectPooler::Instance->SpawnObject(game::PooleableObject::Ball, Vec3(p, 0.0f),
                                                                  Quat(1, 0, 0, 0));
      auto* ball = go->GetComponent<game::BallNew>();
      ball->Initialize(1);
      ball->InitialPipeHit();
    }
    for (int i = 0; i < kTurrets; ++i) {
      const Vec3 at{-4.0f + 2.0f * static_cast<float>(i % 5), -6.0f + 2.6f * static_cast<float>(i / 5), 0.0f};
      turrets->CreateTurret(i % 10, at, game::TurretType::Default);
    }
    // Warm-up: pools grow to what the steady state needs.
    engine->RunFrames(600, kFrame);
  }
};

struct RawWorld {
  b2World world{b2Vec2(0.0f, -9.81f)};
  RawWorld() {
    // The field's turrets keep every ball moving; resting bodies must not sleep here either.
    world.SetAllowSleeping(false);
    auto box = [&](Vec2 at, Vec2 size) {
      b2BodyDef bd;
      bd.position.Set(at.x, at.y);
      b2PolygonShape s;
      s.SetAsBox(size.x / 2, size.y / 2);
      world.CreateBody(&bd)->CreateFixture(&s, 0.0f);
    };
    box({0, -kHalfHeight}, {2 * kHalfWidth, 0.4f});
    box({0, kHalfHeight}, {2 * kHalfWidth, 0.4f});
    box({-kHalfWidth, 0}, {0.4f, 2 * kHalfHeight});
    box({kHalfWidth, 0}, {0.4f, 2 * kHalfHeight});
    for (int i = 0; i < kBalls; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      const Vec2 p = BallStart(i);
      bd.position.Set(p.x, p.y);
      bd.linearDamping = 0.1f;
      bd.angularDamping = 0.05f;
      b2CircleShape s;
      s.m_radius = kBallRadius;
      b2FixtureDef fd;
      fd.shape = &s;
      fd.friction = 0.4f;
      fd.restitution = 0.3f;
      fd.density = 1.0f / (b2_pi * kBallRadius * kBallRadius);
      world.CreateBody(&bd)->CreateFixture(&fd);
    }
    for (int i = 0; i < 600 * kFrame / kStep; ++i) world.Step(kStep, 8, 3);
  }
};

void BM_FieldFrame(benchmark::State& state) {
  FieldWorld w;
  const int64_t allocBefore = g_allocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    w.engine->Frame(kFrame);
    ++frames;
  }
  state.counters["allocsPerFrame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - allocBefore) / static_cast<double>(frames));
  state.counters["ballsInPlay"] = static_cast<double>(GameObject::FindGameObjectsWithTag("Ball").size());
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same number of bare steps per frame as the engine runs on average (1/60 s over 0.02 s).
void BM_RawBox2DPerFrame(benchmark::State& state) {
  RawWorld w;
  double carried = 0;
  for (auto _ : state) {
    carried += kFrame;
    while (carried >= kStep) {
      w.world.Step(kStep, 8, 3);
      carried -= kStep;
    }
  }
}
BENCHMARK(BM_RawBox2DPerFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Both measured in turns over the same stretch of time, so machine noise hits them alike.
void BM_SideBySide(benchmark::State& state) {
  FieldWorld field;
  RawWorld raw;
  using clock = std::chrono::steady_clock;
  double fieldSeconds = 0, rawSeconds = 0, carried = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    field.engine->Frame(kFrame);
    auto t1 = clock::now();
    carried += kFrame;
    while (carried >= kStep) {
      raw.world.Step(kStep, 8, 3);
      carried -= kStep;
    }
    auto t2 = clock::now();
    fieldSeconds += std::chrono::duration<double>(t1 - t0).count();
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    ++frames;
  }
  state.counters["fieldFrameMs"] = 1000.0 * fieldSeconds / static_cast<double>(frames);
  state.counters["rawBox2DFrameMs"] = 1000.0 * rawSeconds / static_cast<double>(frames);
  state.counters["ratio"] = fieldSeconds / rawSeconds;
}
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
