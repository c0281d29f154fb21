#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/core/GameTypes.h"
#include "game/core/PooleableObject.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class Turret;

/// The launcher of a missile turret: sends one steering rocket per launch point.
class HomingMissiles final : public engine::Behaviour {
 public:
  PooleableObject rocketPoolableType = PooleableObject::Bullet1;
  PooleableObject pooleableType = PooleableObject::Bullet1;
  std::vector<engine::Transform*> launchPoints;
  void Shoot(engine::Transform* target, Turret* turret, engine::Transform* muzzle);
};

/// A steering rocket: turns towards its target and explodes on a ball, the frame, or after 5 s.
class HomingMissile final : public engine::Behaviour {
 public:
  engine::Rigidbody2D* rb2d = nullptr;
  float speed = 8, rotateSpeed = 400;
  PooleableObject pooleableType = PooleableObject::Bullet1;
  engine::Ref<engine::GameObject> target;
  float dmg = 0, multiplier = 1;
  BulletType bulletType = BulletType::Normal;
  bool isDestruct = false;
  TurretType turretType = TurretType::DestructMissile;
  float shootTime = 0;

  void Shoot(Turret* turret, engine::Transform* targetTransform);
  void Explode();
  void OnPhysicsStep() override;
  void OnFrame() override;
  void OnTriggerContact(engine::Collider2D* other) override;
};

}  // namespace game
