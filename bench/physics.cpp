// Our physics layer (bodies, colliders, transform sync, contact dispatch) against a bare Box2D
// world holding the same bodies, and the cost of a turret's range query.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// Runs one fixed scene of still boxes and pegs under falling balls for 1000 steps of 0.02 s, which
// is 20 simulated seconds, either through Box2D directly or through the engine's objects. Both
// worlds read the same shared layout, so positions and sizes agree. Each run starts from a freshly
// built world, because stepping moves the balls, and building and teardown stay out of the
// measured time. The last benchmark stands apart: it scatters balls and boxes at random and times
// circle queries among them.
constexpr int kBalls = 300;
constexpr int kSteps = 1000;
constexpr float kDt = 0.02f;
constexpr float kBallRadius = 0.2f;
constexpr float kPegRadius = 0.15f;

// The field: a floor and two walls, 47 pegs, 300 balls dropped in a block above.
struct Layout {
  struct Box {
    Vec2 at, size;
  };
  std::vector<Box> boxes{
      {{0.0f, -10.5f}, {12.0f, 1.0f}}, {{-6.0f, 0.0f}, {0.5f, 22.0f}}, {{6.0f, 0.0f}, {0.5f, 22.0f}}};
  std::vector<Vec2> pegs, balls;
  Layout() {
    // Rows of ten pegs rise from y = -6 in steps of 1.2, odd rows shifted by half a unit. The size
    // check is in both loops, so filling stops in the middle of a row: rows 0 to 3 are full and
    // row 4, at y = -1.2, holds the last seven.
    for (int row = 0; pegs.size() < 47; ++row)
      for (int col = 0; col < 10 && pegs.size() < 47; ++col)
        pegs.emplace_back(-4.5f + static_cast<float>(col) + (row % 2 ? 0.5f : 0.0f),
                          -6.0f + 1.2f * static_cast<float>(row));
    // Twenty balls to a row, fifteen rows. Ball 27 is in column 7 of row 1 with a shift of 0.06,
    // so it starts at (-1.44, 2.0). Neighbours in a row are at least 0.44 apart and rows 0.5
    // apart, more than the 0.4 diameter, so no two balls overlap at the start.
    for (int i = 0; i < kBalls; ++i)
      balls.emplace_back(-5.0f + 0.5f * static_cast<float>(i % 20) + 0.01f * static_cast<float>(i % 7),
                         1.5f + 0.5f * static_cast<float>(i / 20));
  }
};
// The static is built on the first call and handed out as const afterwards, so the raw and the
// layer world cannot drift apart in their starting positions.
const Layout& TheLayout() {
  static Layout layout;
  return layout;
}

// Gives each ball of the layer world a receiver for contact callbacks, so that delivering them is
// part of the measured cost.
class ContactCounter final : public Behaviour {
 public:
  int count = 0;
  void OnContact(const Collision2D&) override { ++count; }
};

struct RawWorld {
  b2World world{b2Vec2(0.0f, -9.81f)};
  RawWorld() {
    const Layout& l = TheLayout();
    for (const auto& b : l.boxes) {
      // A b2BodyDef is static unless its type is set, so boxes and pegs never move; only the balls
      // further down are made dynamic.
      b2BodyDef bd;
      bd.position.Set(b.at.x, b.at.y);
      b2PolygonShape s;
      // SetAsBox takes half extents while the layout holds full sizes: the 12 by 1 floor is passed
      // as 6 and 0.5.
      s.SetAsBox(b.size.x / 2, b.size.y / 2);
      b2FixtureDef fd;
      fd.shape = &s;
      fd.friction = 0.4f;
      // CreateFixture clones the shape, so the local shape and definitions may go out of scope
      // after this call.
      world.CreateBody(&bd)->CreateFixture(&fd);
    }
    for (Vec2 p : l.pegs) {
      b2BodyDef bd;
      bd.position.Set(p.x, p.y);
      b2CircleShape s;
      s.m_radius = kPegRadius;
      b2FixtureDef fd;
      fd.shape = &s;
      fd.friction = 0.4f;
      world.CreateBody(&bd)->CreateFixture(&fd);
    }
    for (Vec2 p : l.balls) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.position.Set(p.x, p.y);
      bd.angularDamping = 0.05f;
      b2CircleShape s;
      s.m_radius = kBallRadius;
      b2FixtureDef fd;
      fd.shape = &s;
      fd.friction = 0.4f;
      // Box2D computes mass as density times area. A radius of 0.2 gives an area of about 0.126,
      // so the density comes to about 7.96; changing the radius keeps the mass at 1.
      fd.density = 1.0f / (b2_pi * kBallRadius * kBallRadius);  // mass 1, as the layer sets it
      world.CreateBody(&bd)->CreateFixture(&fd);
    }
  }
  void Run() {
    // 8 velocity and 3 position iterations per step. They set how much solver work a step does, so
    // changing them shifts the baseline that the layer is compared with.
    for (int i = 0; i < kSteps; ++i) world.Step(kDt, 8, 3);
  }
};

// The same scene made of game objects. The raw pointers in physics and counters own nothing, so
// they must not be used once the world has been destroyed.
struct LayerWorld {
  std::unique_ptr<Engine> engine;
  Physics2D* physics = nullptr;
  std::vector<ContactCounter*> counters;
  /// `pooled`: the balls hang under a holder object, as pooled objects do.
  explicit LayerWorld(bool pooled = false) {
    EngineDef def;
    def.dataFolder = std::filesystem::temp_directory_path() / "zandor-bench-physics";
    engine = std::make_unique<Engine>(def);
    Log::SetEcho(false);
    physics = &Physics2D::Instance();
    const Layout& l = TheLayout();
    for (const auto& b : l.boxes) {
      GameObject* go = GameObject::Create("wall");
      go->transform().SetPosition(Vec3(b.at, 0.0f));
      go->AddComponent<BoxCollider2D>(b.size);
    }
    for (Vec2 p : l.pegs) {
      GameObject* go = GameObject::Create("peg");
      go->transform().SetPosition(Vec3(p, 0.0f));
      go->AddComponent<CircleCollider2D>(kPegRadius);
    }
    // Only the parent differs between the two arrangements; the balls get the same positions and
    // components either way.
    GameObject* holder = pooled ? GameObject::Create("pool") : nullptr;
    for (Vec2 p : l.balls) {
      GameObject* go = GameObject::Create("ball", holder ? &holder->transform() : nullptr);
      go->transform().SetPosition(Vec3(p, 0.0f));
      go->AddComponent<Rigidbody2D>();
      go->AddComponent<CircleCollider2D>(kBallRadius);
      counters.push_back(go->AddComponent<ContactCounter>());
    }
  }
  void Run() {
    for (int i = 0; i < kSteps; ++i) physics->Step(kDt);
  }
  int contacts() const {
    int n = 0;
    for (auto* c : counters) n += c->count;
    return n;
  }
};

void BM_RawBox2D(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<RawWorld>();
    state.ResumeTiming();
    w->Run();
    state.PauseTiming();
    // Destroyed by hand while the timer is stopped. Left to the end of the scope, the teardown
    // would fall into the measured time.
    w.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RawBox2D)->Unit(benchmark::kMillisecond);

void BM_OurLayer(benchmark::State& state) {
  int contacts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<LayerWorld>();
    state.ResumeTiming();
    w->Run();
    state.PauseTiming();
    // Has to be read before the world is destroyed below. It is assigned and not added up, so the
    // counter shows the contacts of the last iteration's 1000 steps.
    contacts = w->contacts();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["contacts_delivered"] = contacts;
}
BENCHMARK(BM_OurLayer)->Unit(benchmark::kMillisecond);

// Both loops in turn in every iteration, so that machine noise hits both alike; the counter
// "ratio" is our layer's time over the raw loop's (target: at most 1.25). With pooled:1 the
// balls are children of a holder object, as the game's pools keep them.
void BM_SideBySide(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  // Seconds summed over all iterations; the counters at the end turn them into averages.
  double raw = 0, layer = 0;
  for (auto _ : state) {
    auto r = std::make_unique<RawWorld>();
    auto t0 = clock::now();
    r->Run();
    auto t1 = clock::now();
    // Released before the layer's world is built, so the two are never alive together and neither
    // teardown lies between a pair of clock readings.
    r.reset();
    auto l = std::make_unique<LayerWorld>(state.range(0) != 0);
    auto t2 = clock::now();
    l->Run();
    auto t3 = clock::now();
    l.reset();
    raw += std::chrono::duration<double>(t1 - t0).count();
    layer += std::chrono::duration<double>(t3 - t2).count();
    // With manual timing this is the time the benchmark reports, so the main figure, and the
    // minimum running time too, count the layer's loop alone. The raw loop shows up only in the
    // counters.
    state.SetIterationTime(std::chrono::duration<double>(t3 - t2).count());
  }
  state.counters["raw_ms"] = 1e3 * raw / static_cast<double>(state.iterations());
  state.counters["layer_ms"] = 1e3 * layer / static_cast<double>(state.iterations());
  // A quotient of the two totals, not a mean of per-iteration ratios: 2.0 s raw and 2.3 s in the
  // layer give 1.15.
  state.counters["ratio"] = layer / raw;
}
BENCHMARK(BM_SideBySide)
    ->ArgName("pooled")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// A turret's range search: 300 balls spread over the field, a one-slot buffer (the first hit
// ends the search) or room for every hit.
void BM_OverlapCircle(benchmark::State& state) {
  EngineDef def;
  def.dataFolder = std::filesystem::temp_directory_path() / "zandor-bench-physics";
  Engine engine(def);
  Log::SetEcho(false);
  // The fixed seed gives the same balls, cells and query points for every argument pair, so the
  // pairs can be compared. Adding a draw before the points would change them all.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-5.5f, 5.5f), y(-10.0f, 10.0f);
  for (int i = 0; i < kBalls; ++i) {
    GameObject* go = GameObject::Create("ball");
    go->transform().SetPosition(Vec3(x(rng), y(rng), 0.0f));
    // Must match the mask 1u << 8 in the query below; the cells are not given this layer.
    go->SetLayer(8);
    // Without gravity the step below does not pull the scattered balls downwards.
    go->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    go->AddComponent<CircleCollider2D>(kBallRadius);
  }
  for (int i = 0; i < 50; ++i) {
    GameObject* go = GameObject::Create("cell");
    go->transform().SetPosition(Vec3(x(rng), y(rng), 0.0f));
    go->AddComponent<BoxCollider2D>(Vec2(1.0f));
  }
  Physics2D::Instance().Step(kDt);
  std::vector<Vec2> points;
  for (int i = 0; i < 1024; ++i) points.emplace_back(x(rng), y(rng));
  // Benchmark arguments are integers, so the radius is passed in tenths: 20 means 2.0 and 40 means
  // 4.0.
  const float range = static_cast<float>(state.range(1)) / 10.0f;
  std::vector<Collider2D*> buffer(static_cast<size_t>(state.range(0)));
  size_t i = 0;
  long found = 0;
  for (auto _ : state) {
    // The mask wraps the index over the 1024 points, so query 1024 uses point 0 again. It works
    // because 1024 is a power of two; another number of points needs another way of wrapping.
    found += Physics2D::OverlapCircle(points[i++ & 1023], range, 1u << 8, std::span<Collider2D*>(buffer));
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["hits_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapCircle)
    ->Args({1, 20})
    ->Args({1, 40})
    ->Args({32, 20})
    ->Args({32, 40})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
