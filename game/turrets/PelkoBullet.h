#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/core/GameTypes.h"
#include "game/core/PooleableObject.h"
#include "game/progression/WeightedRandomIncrementType.h"

namespace game {

/// The straight-flying projectile; it carries the hit values to the ball it strikes and may
/// ricochet. Also holds the shared, capped draw of special shots.
class PelkoBullet final : public engine::Behaviour {
 public:
  // Scene data.
  PooleableObject poolableType = PooleableObject::Bullet1;
  std::optional<PooleableObject> visual, hitFx, muzzle, muzzleSfx, explosionSfx;
  float speed = 18.0f;
  uint32_t layersToCheck = 0;

  // Run-time.
  float dmg = 0, multiplier = 1;
  BulletType bulletType = BulletType::Normal;
  bool isDestruct = false;
  TurretType turretType = TurretType::Default;
  /// The object that fired (a muzzle of a turret); it may be merged away or thrown out while
  /// the bullet flies, so it is held by a reference that reads null once it is gone.
  engine::Ref<engine::GameObject> shooter;
  float timer = 0;
  engine::Vec3 lastFramePosition{0.0f}, currentFramePosition{0.0f};
  float distance = 0;
  engine::Ref<engine::GameObject> lastShotObject;
  engine::Ref<engine::GameObject> visualGO;
  engine::Ref<engine::GameObject> nextTarget;

  // Shared draw state.
  static std::optional<std::vector<std::pair<BulletType, double>>> weights;
  static WeightedRandomIncrementType weightedRandom;
  static engine::RandomGenerator rng;
  static std::optional<float> shootTimeDifference;
  static std::optional<int> maxSequentialRandomBullet;
  static int currentRandomBulletCount;
  static float lastRandomShootTime;
  static float currentShootTime;

  static BulletType GetBulletType();
  static void ShuffleWeights();
  /// Reads the two draw limits (once per world).
  static void ReadDrawLimits();

  void Shoot(engine::Transform* shooterTransform, bool destruct, engine::Transform* target, TurretType type);
  void OnExplosion();
  /// The first ball in play that is not the one just hit, or null with fewer than two balls.
  engine::GameObject* NextBall() const;
  void ReturnToPool();

  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  /// The bullet's up axis, worked out again only when its rotation (or its parent's) changed:
  /// it is read twice a step by every bullet and changes only at a launch or a ricochet.
  engine::Vec3 Up();
  engine::Vec3 up_{0.0f};
  engine::Quat upLocal_{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Quat upParent_{0.0f, 0.0f, 0.0f, 0.0f};
  const engine::Transform* upParentTransform_ = nullptr;
};

}  // namespace game
