/*
 * Declares the turret's state, shared between its physics step, which writes the target, and its
 * frame step, which aims and fires.
 */
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/core/PooleableObject.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

/// A temporary turret whose bullets make balls clone themselves.
class CloneTurret final : public engine::Behaviour {
 public:
  engine::Transform* rotator = nullptr;
  engine::Transform* muzzle = nullptr;
  PooleableObject bullet = PooleableObject::CloneBullet;
  uint32_t ballLayer = 0;
  engine::Ref<engine::GameObject> target;
  // Body of the current target, set and cleared together with it.
  engine::Rigidbody2D* targetRb = nullptr;
  bool canShoot = true;
  // Starts at the largest float so the first target is shot without waiting.
  float timer = 3.4028235e38f;
  // Starting values only; OnCreate replaces both from remote config.
  float shootFrequency = 5, shootRange = 2;
  std::vector<engine::Collider2D*> collider2Ds;

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
};

}  // namespace game
