#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "game/core/PooleableObject.h"
#include "game/turrets/TurretData.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class ShapeRenderer;
class TextLabel;
}  // namespace engine

namespace game {

class ITurretAnimation;

/// The player's weapon: finds a ball in range, leads it and fires at its shot interval.
class Turret final : public engine::Behaviour {
 public:
  /// Builds the visual of a level for a type and stage under `parent` and returns its muzzles;
  /// set by the scene's templates (the looks are scene data).
  using VisualBuilder = std::function<std::vector<engine::Transform*>(Turret&, engine::Transform& parent, int level)>;

  // Scene data.
  TurretData turretData;
  engine::Transform* rotator = nullptr;
  engine::ShapeRenderer* disc = nullptr;
  engine::TextLabel* tmp = nullptr;
  engine::TextLabel* digitTmp = nullptr;
  uint32_t ballLayer = 0;
  std::vector<PooleableObject> bulletPoolableTypes, destructBulletPoolableTypes, miniGunBullets, missileBullets,
      growth2Bullets;
  engine::Color additionColor{0.3f, 0.9f, 0.4f, 1}, multiplicationColor{1.0f, 0.6f, 0.2f, 1},
      miniGunTextColor{0.9f, 0.9f, 0.3f, 1}, missileTextColor{1.0f, 0.4f, 0.4f, 1};
  VisualBuilder visualBuilder;

  // Run-time.
  TurretType turretType = TurretType::Default;
  bool isDestructTurret = false;
  engine::Ref<engine::GameObject> target;
  engine::Rigidbody2D* targetRb = nullptr;
  engine::Collider2D* cd = nullptr;
  engine::Vec3 turnTarget{0, 1, 0};
  ITurretAnimation* turretAnimation = nullptr;
  bool canShoot = true;
  float timer = 3.4028235e38f;
  std::array<engine::Collider2D*, 1> collider2Ds{};
  float distanceToTarget = 0;
  /// Shots fired by this turret (run figures).
  int shotsFired = 0;

  void Initialize(int level, bool isDestruct, bool animate, TurretType type);
  void MergeIntoTurret(Turret& other);
  bool CheckMerge(const Turret& other) const;
  bool CheckSwap(const Turret& other) const;
  bool IsMaxLevel() const;
  void OnPickedUp();
  void OnReleased();
  void SetRangeVisibility(bool visible);
  float Range() const { return turretData.Range(); }
  const std::vector<engine::Transform*>& GetMuzzle() const { return muzzles; }
  PooleableObject bullet() const;
  PooleableObject destruct() const;
  engine::Vec3 GetScale() const;
  void OnLevelChange(bool isMerge, bool animate);

  void CheckBallsInRange();
  void TurnTowardsTarget();
  void CheckShootable();
  void Shoot();

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnFrame() override;

 private:
  void ClearTarget();
  void ShowLabels();
  bool TargetActive() const;
  engine::GameObject* visual = nullptr;
  std::vector<engine::Transform*> muzzles;
  bool loaded = false;
};

}  // namespace game
