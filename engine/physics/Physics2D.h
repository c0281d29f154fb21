#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class Rigidbody2D;

/// The first thing a ray or circle cast met.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  /// Where the cast touched the collider, and the collider's surface normal there.
  Vec2 point{0.0f};
  Vec2 normal{0.0f};
  /// Centre of the cast circle at the hit (the hit point for a ray).
  Vec2 centroid{0.0f};
  /// Distance travelled to the hit, and that distance over the cast's length.
  float distance = 0.0f;
  float fraction = 0.0f;
};

/// The 2D physics world of one engine (Box2D; 1 unit = 1 m, gravity (0, -9.81) by default).
/// It steps in every fixed step after OnPhysicsStep, then delivers the contacts that began in
/// that step: OnContact and OnTriggerContact go to every enabled behaviour on both
/// objects (and on the body's object when a collider sits on a child), once per begin-contact,
/// skipping a contact whose collider was disabled or whose object was destroyed or deactivated
/// by an earlier delivery. Callbacks may create and destroy anything: the world is never
/// locked while game code runs. The static functions act on the current engine's world.
/// Main thread only.
class Physics2D final : public EngineSystem {
 public:
  Physics2D();
  ~Physics2D() override;

  /// The current engine's world, created on first use.
  static Physics2D& Instance();

  static Vec2 gravity();
  static void SetGravity(Vec2 gravity);

  /// Whether colliders on layers a and b meet (both directions). Every pair meets at first.
  /// Contacts in progress between such layers end at the next step. Out-of-range layers log.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// The layers that `layer` meets, as a mask.
  static uint32_t GetLayerCollisionMask(int layer);

  /// Fills `results` with the colliders on `layerMask` that overlap the circle, in the order the
  /// world reports them, and returns how many (at most results.size()). Triggers count. A zero
  /// radius tests the point. A negative radius or a non-finite value finds nothing (logged).
  static int OverlapCircle(Vec2 point, float radius, uint32_t layerMask, std::span<Collider2D*> results);
  /// As above into `results`, which is cleared and grows as needed (keep it to reuse capacity).
  static int OverlapCircle(Vec2 point, float radius, uint32_t layerMask, std::vector<Collider2D*>& results);

  /// Sweeps a circle from `origin` along `direction` over `distance` and returns the nearest
  /// collider on `layerMask` it meets. A collider that already overlaps (or touches) the circle
  /// at the origin is hit at distance 0 with the normal against the direction. A zero direction
  /// or distance only tests the start. Non-finite input or a negative radius finds nothing
  /// (logged); an infinite distance means 10 km.
  static std::optional<RaycastHit2D> CircleCast(Vec2 origin, float radius, Vec2 direction,
                                                float distance = std::numeric_limits<float>::infinity(),
                                                uint32_t layerMask = Layers::kAll);
  /// The nearest collider on `layerMask` that the ray enters; one containing the origin is
  /// not reported.
  static std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction,
                                             float distance = std::numeric_limits<float>::infinity(),
                                             uint32_t layerMask = Layers::kAll);

  /// The topmost collider on `layerMask` containing the world point: the one whose object has
  /// the smallest world z (nearest the camera, which looks along +z), and of equal z the one
  /// created last (drawn over the others). Triggers count, edges never contain a point.
  /// Transforms moved since the last step are synced first. Null when there is none.
  static Collider2D* Pick(Vec2 worldPoint, uint32_t layerMask = Layers::kAll);
  /// Every such collider, topmost first, into `results` (cleared first); returns the count.
  static int PickAll(Vec2 worldPoint, uint32_t layerMask, std::vector<Collider2D*>& results);

  /// Brings every body and static collider up to date with transforms moved by code. Runs
  /// before each step by itself.
  static void SyncTransforms();

  /// One step of `dt` seconds: sync from transforms, simulate, write poses back, deliver the
  /// contacts that began. The engine calls it in each fixed step; benchmarks may call it. Not
  /// from a contact callback (refused, logged).
  void Step(float dt);
  void OnFixedStep(float dt) override { Step(dt); }

  /// Number of bodies (own static bodies of colliders included) in the world.
  int bodyCount() const;
  /// Of those, the dynamic bodies that are awake (what a step really simulates), and the
  /// contacts whose shapes touch.
  int awakeBodyCount() const;
  int touchingContactCount() const;
  /// Seconds spent inside Box2D's own world step over every step so far, so benchmarks can set
  /// a frame beside the raw simulation of the very same bodies. Counts only while the profile
  /// clock runs (see SetProfiling).
  double box2dStepSeconds() const { return box2dStepSeconds_; }
  /// Whether every world of the process times Box2D's step (two clock readings per step; off at
  /// start). Benchmarks that report box2dStepSeconds turn it on. Any thread; takes effect at the
  /// next step.
  static void SetProfiling(bool on);
  static bool profiling();

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Impl;
  /// Kinds of caller errors logged once per world.
  enum Warning : int { kWarnQuery, kWarnBodyValue, kWarnDeadObject, kWarnShape };

  b2World& world();
  /// Logs `text` the first time a caller error of `kind` happens in this world.
  void WarnOnce(Warning kind, const char* text);
  void Add(Collider2D* c);
  void Remove(Collider2D* c);
  void Add(Rigidbody2D* rb);
  void Remove(Rigidbody2D* rb);
  bool LayersMeet(int a, int b) const { return (masks_[static_cast<size_t>(a)] >> b) & 1u; }
  void Sync();
  void Deliver();
  /// Something a query could see moved, appeared or went: the query grids are stale.
  void Changed() { ++changes_; }
  struct Grid;
  /// The grid of the colliders on `layerMask`, current with the world, or null when that mask
  /// holds a shape the grid cannot stand in for (a chain, a collider of several fixtures).
  Grid* GridFor(uint32_t layerMask);

  std::unique_ptr<Impl> impl_;
  std::array<uint32_t, 32> masks_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  uint32_t warned_ = 0;
  uint64_t changes_ = 0;
  bool stepping_ = false;
  double box2dStepSeconds_ = 0;
};

}  // namespace engine
