/*
 * Runs a turret from its level and look to its shots. Physics steps choose or drop the target
 * ball; frames turn the rotator ahead of it and fire once the shot timer has run out. Shoot then
 * spawns a projectile for each muzzle, its kind set by turret type and level. Level changes
 * rebuild the visual, and with it the muzzles and the animation that Shoot uses. The canShoot flag
 * ties the parts together: while it is false the target is dropped and nothing fires.
 */
#include "game/turrets/Turret.h"

#include "game/progression/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/balls/FieldPool.h"
#include "game/core/GameManager.h"
#include "game/turrets/HomingMissiles.h"
#include "game/turrets/ITurretAnimation.h"
#include "game/turrets/PelkoBullet.h"

namespace game {

namespace {
// Levels past the end reuse the last entry: with three entries, level 7 gives entry 2. The empty
// case comes first because the clamp's upper bound would be -1.
template <class T>
T Clamped(const std::vector<T>& v, int i, T fallback) {
  if (v.empty()) return fallback;
  return v[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(v.size()) - 1))];
}
// True for zero-based maps 2, 6, 10 and so on; for map 2, (2 + 1) % 4 is 3. False when there is no
// game manager.
bool Growth2Map() { return GameManager::Instance && (GameManager::Instance->map + 1) % 4 == 3; }
// Seven significant digits, as a float holds, so a computed factor does not show its rounding noise.
std::string DecimalText(float v) { return fmt::format("{:.7g}", v); }
}  // namespace

// The type is stored in both places before OnLevelChange, which reads one copy for scale and label
// style and the other to pick the stat table.
void Turret::Initialize(int level, bool isDestruct, bool animate, TurretType type) {
  turretType = type;
  turretData.turretType = static_cast<int>(type);
  turretData.SetLevel(level);
  isDestructTurret = isDestruct;
  OnLevelChange(false, animate);
}

void Turret::OnStart() {
  if (!loaded) {
    turretData.LoadTurretData();
    loaded = true;
    // If Initialize ran before the tables were loaded, the labels and the range disc show default
    // stats, so they are refreshed here.
    ShowLabels();
  }
  collider2Ds[0] = nullptr;
}

PooleableObject Turret::bullet() const {
  const int lvl = turretData.level;
  return Growth2Map() ? Clamped(growth2Bullets, lvl, PooleableObject::Bullet1)
                      : Clamped(bulletPoolableTypes, lvl, PooleableObject::Bullet1);
}

PooleableObject Turret::destruct() const {
  return Clamped(destructBulletPoolableTypes, turretData.level, PooleableObject::d_Bullet1);
}

engine::Vec3 Turret::GetScale() const { return engine::Vec3(turretType == TurretType::Default ? 0.7f : 0.55f); }

// The cap comes from the default type's table whatever this turret's type is. With ten entries,
// level 9 is the last.
bool Turret::IsMaxLevel() const {
  return turretData.level + 1 == static_cast<int>(turretData.turretDataInfoWrapper.wrappedTurretDataInfo.size());
}
bool Turret::CheckMerge(const Turret& other) const {
  return !IsMaxLevel() && other.turretData.level == turretData.level && other.turretType == turretType;
}
// Equal turrets never swap, even at the top level where CheckMerge refuses them too.
bool Turret::CheckSwap(const Turret& other) const {
  return other.turretData.level != turretData.level || other.turretType != turretType;
}

// A held turret cannot fire, and its next physics step drops the target. Leaving the Turret layer
// hides it from queries limited to that layer; OnReleased undoes both.
void Turret::OnPickedUp() {
  canShoot = false;
  gameObject().SetLayer(engine::Layers::NameToLayer("Default"));
}
void Turret::OnReleased() {
  canShoot = true;
  gameObject().SetLayer(engine::Layers::NameToLayer("Turret"));
}

void Turret::SetRangeVisibility(bool visible) {
  if (!disc) return;
  // The level may have changed since the disc was last shown, so the radius is read again.
  disc->radius = Range();
  disc->gameObject().SetActive(visible);
}

void Turret::OnLevelChange(bool isMerge, bool animate) {
  if (!rotator) return;
  // Kept aside because the member is about to point to the new visual, while the old one may still
  // have to shrink away.
  engine::GameObject* old = visual;
  visual = engine::GameObject::Create("Visual", rotator);
  muzzles =
      visualBuilder ? visualBuilder(*this, visual->transform(), turretData.level) : std::vector<engine::Transform*>{};
  // The rotator stands in as the muzzle, so a look without muzzles still fires.
  if (muzzles.empty()) muzzles.push_back(rotator);
  turretAnimation = visual->GetComponentInChildren<ITurretAnimation>();
  const engine::Vec3 scale = GetScale();
  // On a merge the old look shrinks for 0.3 s and the new one waits that long before growing, so
  // they follow one another and the change takes 0.6 s.
  if (isMerge) {
    if (old) {
      engine::Tweens::Scale(old->transform(), 0.0f, 0.3f).SetEase(engine::Ease::InBack).OnComplete([old] {
        engine::Destroy(old);
      });
    }
    visual->transform().SetLocalScale(engine::Vec3(0.0f));
    engine::Tweens::Scale(visual->transform(), scale, 0.3f).SetDelay(0.3f).SetEase(engine::Ease::OutBack);
  } else {
    if (old) engine::Destroy(old);
    if (animate) {
      visual->transform().SetLocalScale(engine::Vec3(0.0f));
      engine::Tweens::Scale(visual->transform(), scale, 0.3f).SetEase(engine::Ease::OutBack);
    } else {
      visual->transform().SetLocalScale(engine::Vec3(0.7f));
    }
  }
  ShowLabels();
}

void Turret::ShowLabels() {
  if (disc) disc->radius = Range();
  // For the digit types the damage is the number on the label: 2.5 reads as +2.5 or x2.5. Other
  // types show the level counted from 1.
  const TurretDataInfo info = turretData.GetTurretDataInfo();
  switch (turretType) {
    case TurretType::DigitAddition:
      if (tmp) tmp->gameObject().SetActive(false);
      if (digitTmp) {
        digitTmp->gameObject().SetActive(true);
        digitTmp->SetText("+" + DecimalText(info.dmg));
        digitTmp->color = additionColor;
      }
      break;
    case TurretType::DigitMultiplication:
      if (tmp) tmp->gameObject().SetActive(false);
      if (digitTmp) {
        digitTmp->gameObject().SetActive(true);
        digitTmp->SetText("x" + DecimalText(info.dmg));
        digitTmp->color = multiplicationColor;
      }
      break;
    default:
      if (tmp) {
        tmp->gameObject().SetActive(true);
        tmp->SetText(std::to_string(turretData.level + 1));
        tmp->color = turretType == TurretType::DestructMissile   ? missileTextColor
                     : turretType == TurretType::DestructMiniGun ? miniGunTextColor
                                                                 : engine::Color::White();
      }
      if (digitTmp) digitTmp->gameObject().SetActive(false);
      break;
  }
}

// Raises the other turret by one level and removes this one. It does not call CheckMerge, so the
// caller must have done so.
void Turret::MergeIntoTurret(Turret& other) {
  other.turretData.SetLevel(other.turretData.level + 1);
  other.OnLevelChange(true, true);
  // This turret lives on for the 0.5 s shrink and must not fire during it.
  canShoot = false;
  engine::GameObject* self = &gameObject();
  engine::Tweens::Scale(transform(), 0.0f, 0.5f).SetEase(engine::Ease::OutBack).OnComplete([self] {
    engine::Destroy(self);
  });
  // Board merges count for the tutorial as slot merges do: either can be a player's first.
  TutorialManager::OnTurretMerged();
}

// A ball can still exist but be inactive or on its way out; neither counts as a target.
bool Turret::TargetActive() const {
  engine::GameObject* t = target.get();
  return t && t->activeInHierarchy() && !t->destroying();
}

void Turret::ClearTarget() {
  target.reset();
  // A plain pointer, unlike the target reference, so it must be cleared along with it.
  targetRb = nullptr;
  collider2Ds[0] = nullptr;
}

void Turret::OnPhysicsStep() { CheckBallsInRange(); }

void Turret::CheckBallsInRange() {
  if (!canShoot) {
    ClearTarget();
    return;
  }
  const engine::Vec3 here = transform().position();
  if (engine::GameObject* t = target.get()) {
    const engine::Vec3 p = t->transform().position();
    // Measured in the plane, ignoring z: a ball 3 across and 4 up is 5 away.
    distanceToTarget = std::hypot(p.x - here.x, p.y - here.y);
  }
  const float range = Range();
  // A new ball is looked for only when a shot is ready. Between shots the current one is just
  // dropped if it leaves the range.
  if (timer >= turretData.ShootTime()) {
    // A valid target is kept while in range, even if another ball is nearer.
    if (TargetActive() && distanceToTarget < range) return;
    collider2Ds[0] = nullptr;
    // The result array has one slot, so one collider at most is taken.
    const int found = engine::Physics2D::OverlapCircle({here.x, here.y}, range, ballLayer, collider2Ds);
    if (found > 0 && collider2Ds[0]) {
      cd = collider2Ds[0];
      target = &cd->gameObject();
      targetRb = cd->gameObject().GetComponentInParent<engine::Rigidbody2D>();
      const engine::Vec3 p = cd->gameObject().transform().position();
      distanceToTarget = std::hypot(p.x - here.x, p.y - here.y);
      return;
    }
    ClearTarget();
    return;
  }
  if (!target.get() || distanceToTarget > range) ClearTarget();
}

void Turret::OnFrame() {
  // Turning comes first so that a shot fired this frame leaves along the new aim.
  TurnTowardsTarget();
  CheckShootable();
}

void Turret::TurnTowardsTarget() {
  // The reference is tested before targetRb, which would not show that its object is gone.
  if (!rotator || !TargetActive() || !targetRb) return;
  const engine::Vec3 tp = target->transform().position();
  const engine::Vec3 rp = rotator->position();
  // Distance over 20 serves as the flight time for leading the ball. At 10 units t is 0.5, so a
  // ball moving sideways at 4 units per second is aimed at 2 units ahead.
  const float t = std::hypot(tp.x - rp.x, tp.y - rp.y) / 20.0f;
  const engine::Vec2 v = targetRb->velocity();
  const engine::Vec3 aim{tp.x + t * v.x, tp.y + t * v.y, tp.z};
  engine::Vec3 dir = aim - rp;
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  // Avoids dividing by almost zero; the rotator then keeps its heading.
  dir = len <= 1e-5f ? engine::Vec3(0.0f) : dir / len;
  turnTarget = dir;
  if (len > 1e-5f) rotator->SetUp(dir);
}

void Turret::CheckShootable() {
  // The timer also runs without a target, so a turret that has waited long enough fires as soon as
  // a ball is found. It starts at the largest float, so the first shot needs no wait.
  timer += engine::Time::deltaTime();
  if (timer >= turretData.ShootTime() && TargetActive()) Shoot();
}

void Turret::Shoot() {
  // Leaving before the timer is reset keeps the shot ready for when the turret is released.
  if (!canShoot) return;
  // Time beyond the interval is dropped: with a 0.5 s interval, a shot at 0.52 s starts the next
  // wait from 0.
  timer = 0;
  // Counts once per call, however many muzzles fire.
  ++shotsFired;
  if (turretAnimation) turretAnimation->Animate();
  const engine::Vec3 at = transform().position();
  const int lvl = turretData.level;
  for (engine::Transform* muzzle : GetMuzzle()) {
    switch (turretType) {
      case TurretType::Default:
      case TurretType::DestructMiniGun: {
        const PooleableObject kind = turretType == TurretType::DestructMiniGun
                                         ? Clamped(miniGunBullets, lvl, PooleableObject::d_Bullet1)
                                         : (isDestructTurret ? destruct() : bullet());
        if (auto* go = SpawnPooled(kind, at))
          if (auto* b = go->GetComponent<PelkoBullet>()) b->Shoot(muzzle, isDestructTurret, nullptr, turretType);
        break;
      }
      case TurretType::DestructMissile: {
        if (auto* go = SpawnPooled(Clamped(missileBullets, lvl, PooleableObject::Bullet1), at))
          if (auto* m = go->GetComponent<HomingMissiles>())
            m->Shoot(target.get() ? &target->transform() : nullptr, this, muzzle);
        break;
      }
      case TurretType::DigitAddition:
      case TurretType::DigitMultiplication:
        // Digit turrets use one projectile kind at all levels; the number it shows comes from the
        // turret's damage.
        if (auto* go = SpawnPooled(PooleableObject::DigiBullet, at))
          if (auto* b = go->GetComponent<PelkoBullet>()) b->Shoot(muzzle, false, nullptr, turretType);
        break;
    }
  }
}

}  // namespace game
