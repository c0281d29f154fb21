// A busy mid-game field, headless: 150 balls in play in a closed box, 30 turrets of mixed levels
// firing, with their bullets, hit effects and value changes. One frame (its fixed steps
// included) is measured against a bare Box2D world holding the same balls, stepped the same
// number of times and kicked as often as the field's balls are hit, and the heap allocations of
// the steady state are counted.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "bench/CountAllocations.h"
#include "bench/GameBox.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/io/RunFigures.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/balls/BallHitTimer.h"
#include "game/balls/BallNew.h"
#include "game/balls/FieldStats.h"
#include "game/board/TurretManager.h"
#include "game/core/ObjectPooler.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/assembly/FieldTemplates.h"
#include "game/assembly/GameLayers.h"
#include "game/turrets/ChainLightning.h"
#include "game/turrets/Turret.h"

using namespace engine;

namespace {

constexpr int kBalls = 150;
constexpr int kTurrets = 30;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr float kBallRadius = 0.3f * game::BallNew::minScale;
constexpr float kHalfWidth = bench::kBoxHalfWidth, kHalfHeight = bench::kBoxHalfHeight;

Vec2 BallStart(int i) { return {-4.8f + 0.6f * static_cast<float>(i % 16), -8.5f + 0.7f * static_cast<float>(i / 16)}; }

struct FieldWorld : bench::GameBox {
  double hitsPerFrame = 0, shotsPerFrame = 0;
  FieldWorld() : GameBox("zandor-bench-field", true) {
    for (int i = 0; i < kBalls; ++i) AddBall(BallStart(i));
    for (int i = 0; i < kTurrets; ++i) {
      // Rows over the pile, so that every turret has balls in range.
      const Vec3 at{-4.5f + 1.8f * static_cast<float>(i % 6), -6.0f + 0.9f * static_cast<float>(i / 6), 0.0f};
      turrets->CreateTurret(i % 10, at, game::TurretType::Default);
    }
    // Warm-up: pools grow to what the steady state needs.
    engine->RunFrames(600, kFrame);
    const int64_t hits = engine::RunFigures::Get(game::FieldStats::ballHits);
    const int shots = ShotsFired();
    engine->RunFrames(300, kFrame);
    hitsPerFrame = static_cast<double>(engine::RunFigures::Get(game::FieldStats::ballHits) - hits) / 300.0;
    shotsPerFrame = static_cast<double>(ShotsFired() - shots) / 300.0;
  }
};

// The field's balls as bare Box2D bodies: the same shape, mass, damping, friction, bounce and
// gravity scale as the ball template gives them, in the same box, as many as the field holds.
struct RawWorld {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<b2Body*> balls;
  size_t next = 0;
  /// Kicks per frame: the hits per frame that the field measured in its warm-up.
  double kicksPerFrame = 0, owed = 0;
  /// Kicks as the turrets' hits do (knock-back plus the upward help), a few balls per frame.
  void Kick() {
    for (owed += kicksPerFrame; owed >= 1; owed -= 1) {
      b2Body* b = balls[next++ % balls.size()];
      b->ApplyLinearImpulseToCenter(b2Vec2((next % 2 ? 0.75f : -0.75f), 1.05f), true);
    }
  }
  void Frame(double& carried) {
    Kick();
    carried += kFrame;
    while (carried >= kStep) {
      world.Step(kStep, 8, 3);
      carried -= kStep;
    }
  }
  void AddBall() {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    const Vec2 p = BallStart(static_cast<int>(balls.size()) % kBalls);
    bd.position.Set(p.x, p.y);
    bd.linearDamping = 0.1f;
    bd.angularDamping = 0.05f;
    bd.gravityScale = game::FieldTemplates::ballPhysics.gravity;
    b2CircleShape s;
    s.m_radius = kBallRadius;
    b2FixtureDef fd;
    fd.shape = &s;
    fd.friction = game::FieldTemplates::ballPhysics.friction;
    fd.restitution = 0.3f;
    fd.density = 1.0f / (b2_pi * kBallRadius * kBallRadius);
    balls.push_back(world.CreateBody(&bd));
    balls.back()->CreateFixture(&fd);
  }
  /// As many balls as `count` (clone shots add balls to the field as it runs).
  void Match(size_t count) {
    while (balls.size() < count) AddBall();
    while (balls.size() > count && balls.size() > 1) {
      world.DestroyBody(balls.back());
      balls.pop_back();
    }
  }
  explicit RawWorld(double hitsPerFrame) : kicksPerFrame(hitsPerFrame) {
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
    for (int i = 0; i < kBalls; ++i) AddBall();
    double carried = 0;
    for (int i = 0; i < 600; ++i) Frame(carried);
  }
};

// The field's balls in play (active ones; pooled balls wait inactive).
size_t BallsInPlay() {
  thread_local std::vector<GameObject*> tagged;
  GameObject::FindGameObjectsWithTag("Ball", tagged);
  return static_cast<size_t>(
      std::count_if(tagged.begin(), tagged.end(), [](GameObject* go) { return go->activeInHierarchy(); }));
}

void BM_FieldFrame(benchmark::State& state) {
  FieldWorld w;
  bench::traceAllocations = std::getenv("FIELD_TRACE_ALLOCATIONS") != nullptr;
  const int64_t allocBefore = bench::allocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    w.engine->Frame(kFrame);
    ++frames;
  }
  bench::traceAllocations = false;
  state.counters["allocsPerFrame"] =
      benchmark::Counter(static_cast<double>(bench::allocations.load() - allocBefore) / static_cast<double>(frames));
  state.counters["hitsPerFrame"] = w.hitsPerFrame;
  state.counters["turretShotsPerFrame"] = w.shotsPerFrame;
  state.counters["ballsInPlay"] = static_cast<double>(GameObject::FindGameObjectsWithTag("Ball").size());
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same number of bare steps per frame as the engine runs on average (1/60 s over 0.02 s).
void BM_RawBox2DPerFrame(benchmark::State& state) {
  RawWorld w(state.range(0) / 100.0);
  double carried = 0;
  for (auto _ : state) w.Frame(carried);
}
// The argument is the hits per frame times 100 (the field's figure, see BM_FieldFrame).
BENCHMARK(BM_RawBox2DPerFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Arg(0)->Arg(300);

// Both measured in turns over the same stretch of time, so machine noise hits them alike.
void BM_SideBySide(benchmark::State& state) {
  FieldWorld field;
  RawWorld raw(field.hitsPerFrame);
  using clock = std::chrono::steady_clock;
  double fieldSeconds = 0, rawSeconds = 0, carried = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    raw.Match(BallsInPlay());
    auto t0 = clock::now();
    field.engine->Frame(kFrame);
    auto t1 = clock::now();
    raw.Frame(carried);
    auto t2 = clock::now();
    fieldSeconds += std::chrono::duration<double>(t1 - t0).count();
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    ++frames;
  }
  state.counters["fieldFrameMs"] = 1000.0 * fieldSeconds / static_cast<double>(frames);
  state.counters["rawBox2DFrameMs"] = 1000.0 * rawSeconds / static_cast<double>(frames);
  state.counters["ratio"] = fieldSeconds / rawSeconds;
  state.counters["hitsPerFrame"] = field.hitsPerFrame;
  state.counters["balls"] = static_cast<double>(raw.balls.size());
}
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Spawning and returning pooled objects once the pools have grown: a ball, a bullet with its
// visual, and a hit effect, as one shot at one ball uses them.
void BM_PoolSpawnReturn(benchmark::State& state) {
  FieldWorld w;
  auto* pooler = game::ObjectPooler::Instance;
  const Quat q(1, 0, 0, 0);
  auto cycle = [&] {
    GameObject* ball = pooler->SpawnObject(game::PooleableObject::Ball, {0, 5, 0}, q);
    GameObject* bullet = pooler->SpawnObject(game::PooleableObject::Bullet3, {0, 4, 0}, q);
    GameObject* visual = pooler->SpawnObject(game::PooleableObject::BulletVisual3, {0, 4, 0}, q);
    GameObject* fx = pooler->SpawnObject(game::PooleableObject::Explosion3, {0, 4, 0}, q);
    pooler->DeSpawnObject(game::PooleableObject::Explosion3, fx);
    pooler->DeSpawnObject(game::PooleableObject::BulletVisual3, visual);
    pooler->DeSpawnObject(game::PooleableObject::Bullet3, bullet);
    pooler->DeSpawnObject(game::PooleableObject::Ball, ball);
  };
  for (int i = 0; i < 200; ++i) cycle();
  bench::traceAllocations = std::getenv("FIELD_TRACE_ALLOCATIONS") != nullptr;
  const int64_t before = bench::allocations.load();
  int64_t cycles = 0;
  for (auto _ : state) {
    cycle();
    ++cycles;
  }
  bench::traceAllocations = false;
  state.counters["allocsPerCycle"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(cycles);
}
BENCHMARK(BM_PoolSpawnReturn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
