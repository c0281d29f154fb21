/*
 * Keeps one ball as target, turns towards where it will be and fires pooled clone bullets at it.
 * The physics step picks the target and its body; the frame step reads both to aim and to time the
 * shots.
 */
#include "game/turrets/CloneTurret.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/balls/FieldPool.h"
#include "game/core/RemoteConfigManager.h"
#include "game/turrets/PelkoBullet.h"

namespace game {

void CloneTurret::OnCreate() {
  shootFrequency = RemoteConfigManager::GetFloat("ClonerGunFrequency", 5);
  shootRange = RemoteConfigManager::GetFloat("ClonerGunRange", 4);
}

void CloneTurret::OnPhysicsStep() {
  const engine::Vec3 here = transform().position();
  if (engine::GameObject* t = target.get(); t && t->activeInHierarchy()) {
    const engine::Vec3 p = t->transform().position();
    // A target still in range is kept, so the turret doesn't switch between balls while several
    // overlap.
    if (std::hypot(p.x - here.x, p.y - here.y) < shootRange) return;
  }
  const int n = engine::Physics2D::OverlapCircle({here.x, here.y}, shootRange, ballLayer, collider2Ds);
  if (n > 0) {
    target = &collider2Ds[0]->gameObject();
    targetRb = collider2Ds[0]->gameObject().GetComponent<engine::Rigidbody2D>();
  } else {
    target.reset();
    targetRb = nullptr;
  }
}

void CloneTurret::OnFrame() {
  engine::GameObject* t = target.get();
  const bool active = t && t->activeInHierarchy();
  if (active && rotator && targetRb) {
    const engine::Vec3 tp = t->transform().position();
    const engine::Vec3 rp = rotator->position();
    // The distance over 20 serves as flight time: a ball 4 away moving at 3 is aimed at 0.6 ahead
    // of its position.
    const float lead = std::hypot(tp.x - rp.x, tp.y - rp.y) / 20.0f;
    const engine::Vec2 v = targetRb->velocity();
    const engine::Vec3 dir{tp.x + lead * v.x - rp.x, tp.y + lead * v.y - rp.y, 0};
    // A near-zero vector has no usable direction, so the rotator keeps its last one.
    if (std::abs(dir.x) + std::abs(dir.y) > 1e-5f) rotator->SetUp(dir);
  }
  // Time accrues without a target too, so a turret that has waited long enough fires as soon as a
  // ball is found.
  timer += engine::Time::deltaTime();
  if (timer >= shootFrequency && active && canShoot) {
    timer = 0;
    if (auto* go = SpawnPooled(bullet, transform().position()))
      if (auto* b = go->GetComponent<PelkoBullet>())
        b->Shoot(muzzle ? muzzle : &transform(), false, nullptr, TurretType::Default);
  }
}

}  // namespace game
