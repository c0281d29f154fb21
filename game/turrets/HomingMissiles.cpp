/*
 * Launches rockets and steers them to a ball. The launcher places itself at the muzzle, spawns its
 * rockets, hands each the turret and target, and returns to the pool at once. A rocket then copies
 * the turret's figures, turns in the physics step and ends in Explode, reached by contact or by
 * timeout, which either sends it on to another ball or despawns it.
 */
#include "game/turrets/HomingMissiles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/balls/FieldPool.h"
#include "game/turrets/IShootable.h"
#include "game/turrets/PelkoBullet.h"
#include "game/turrets/Turret.h"

namespace game {

void HomingMissiles::Shoot(engine::Transform* target, Turret* turret, engine::Transform* muzzle) {
  if (muzzle) {
    transform().SetPosition(muzzle->position());
    transform().SetRotation(muzzle->rotation());
  }
  std::vector<engine::Transform*> points = launchPoints;
  // Without launch points the launcher's own transform serves as the single one, which is why it
  // is moved to the muzzle first.
  if (points.empty()) points.push_back(&transform());
  for (engine::Transform* p : points)
    if (auto* go = SpawnPooled(rocketPoolableType, p->position(), p->rotation()))
      if (auto* rocket = go->GetComponent<HomingMissile>()) rocket->Shoot(turret, target);
  DespawnPooled(pooleableType, &gameObject());
}

void HomingMissile::Shoot(Turret* turret, engine::Transform* targetTransform) {
  shootTime = static_cast<float>(engine::Time::time());
  // The figures are copied at launch, so later changes to the turret don't alter a rocket in
  // flight; with no turret the fields keep their present values.
  if (turret) {
    dmg = turret->turretData.Damage();
    multiplier = turret->turretData.Multiplier();
    isDestruct = turret->isDestructTurret;
    turretType = turret->turretType;
  }
  bulletType = PelkoBullet::GetBulletType();
  target = targetTransform ? &targetTransform->gameObject() : nullptr;
  if (targetTransform) {
    const engine::Vec3 d = targetTransform->position() - transform().position();
    const float len = std::hypot(d.x, d.y);
    if (len > 1e-5f) transform().SetUp({d.x / len, d.y / len, 0});
  }
}

void HomingMissile::OnPhysicsStep() {
  if (!rb2d) return;
  engine::Vec3 up = transform().up();
  if (engine::GameObject* t = target.get(); t && t->activeInHierarchy()) {
    const engine::Vec3 d3 = t->transform().position() - transform().position();
    const float len = std::hypot(d3.x, d3.y);
    const engine::Vec2 dir = len > 1e-5f ? engine::Vec2{d3.x / len, d3.y / len} : engine::Vec2{0, 0};
    // Cross product of heading and target direction, the sine of the angle between them. Heading
    // up with the target to the right gives 1, so the wanted spin is -400, clockwise; once aligned
    // it is 0.
    const float rotateAmount = up.y * dir.x - up.x * dir.y;
    // Share of the gap to the wanted spin closed in this step, capped at 1 so it can't overshoot;
    // a 0.02 s step closes 16 percent.
    const float k = std::clamp(engine::Time::fixedDeltaTime() * 8.0f, 0.0f, 1.0f);
    const float w = rb2d->angularVelocity();
    rb2d->SetAngularVelocity(w + (-rotateAmount * rotateSpeed - w) * k);
  }
  // Runs without a target as well, so the rocket flies on straight along its heading, apart from
  // any spin left.
  rb2d->SetVelocity(engine::Vec2{up.x, up.y} * speed);
}

void HomingMissile::OnFrame() {
  if (static_cast<float>(engine::Time::time()) - shootTime > 5.0f) Explode();
}

void HomingMissile::OnTriggerContact(engine::Collider2D* other) {
  if (!other) return;
  engine::GameObject& obj = other->gameObject();
  if (obj.CompareTag("Ball")) {
    for (auto& c : obj.components())
      if (auto* s = dynamic_cast<IShootable*>(c.get())) {
        s->OnShot(transform().position(), dmg, multiplier, bulletType, isDestruct, turretType);
        break;
      }
    Explode();
  } else if (obj.CompareTag("Frame")) {
    Explode();
  }
}

void HomingMissile::Explode() {
  // A rocket already back in the pool must not explode or be despawned a second time.
  if (!gameObject().activeInHierarchy()) return;
  SpawnPooled(PooleableObject::Explosion1, transform().position());
  if (bulletType == BulletType::Richochet) {
    // The type is drawn anew for the next leg, so the rocket bounces again only if the draw gives
    // the same type.
    bulletType = PelkoBullet::GetBulletType();
    const auto balls = engine::GameObject::FindGameObjectsWithTag("Ball");
    for (engine::GameObject* b : balls)
      if (balls.size() >= 2 && b != target.get()) {
        target = b;
        // Restarts the five-second lifetime for the new leg; the return keeps the rocket out of
        // the pool.
        shootTime = static_cast<float>(engine::Time::time());
        return;
      }
  }
  target.reset();
  DespawnPooled(pooleableType, &gameObject());
}

}  // namespace game
