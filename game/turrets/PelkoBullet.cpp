/*
 * Flies a pooled bullet from a muzzle to the first thing it strikes and draws which kind of shot
 * it is. Shoot sets up the pose, damage and kind; OnFrame then moves the bullet along its up axis,
 * and OnPhysicsStep sweeps the path covered since the last step and passes a hit to the target.
 * OnExplosion either turns a ricochet towards another ball or returns the bullet to its pool. The
 * weights, the generator and the count of recent special shots are static, so all bullets share
 * one draw.
 */
#include "game/turrets/PelkoBullet.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/balls/FieldPool.h"
#include "game/balls/FieldStats.h"
#include "game/core/RemoteConfigManager.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/turrets/CloneTurret.h"
#include "game/turrets/DigiBullet.h"
#include "game/turrets/IShootable.h"
#include "game/turrets/Turret.h"

namespace game {

// Unset until ShuffleWeights first runs; GetBulletType and OnExplosion test it to build the draw
// on demand.
std::optional<std::vector<std::pair<BulletType, double>>> PelkoBullet::weights;
WeightedRandomIncrementType PelkoBullet::weightedRandom;
engine::RandomGenerator PelkoBullet::rng(20240611);
std::optional<float> PelkoBullet::shootTimeDifference;
std::optional<int> PelkoBullet::maxSequentialRandomBullet;
int PelkoBullet::currentRandomBulletCount = 0;
// The lowest float makes the time since the last special shot huge, so the first shot never counts
// as part of a recent run.
float PelkoBullet::lastRandomShootTime = -std::numeric_limits<float>::max();
float PelkoBullet::currentShootTime = 0;
// The shared bullet draw (weights, generator, the run of special bullets).
static engine::StaticReset resetPelkoBullet([] {
  PelkoBullet::weights.reset();
  PelkoBullet::weightedRandom = WeightedRandomIncrementType();
  // The same seed as at start-up, so the sequence of shuffles and reseeds begins again after a
  // reset.
  PelkoBullet::rng = engine::RandomGenerator(20240611);
  PelkoBullet::shootTimeDifference.reset();
  PelkoBullet::maxSequentialRandomBullet.reset();
  PelkoBullet::currentRandomBulletCount = 0;
  PelkoBullet::lastRandomShootTime = -std::numeric_limits<float>::max();
  PelkoBullet::currentShootTime = 0;
});

namespace {
// Without a progress manager this gives 0, which leaves Normal, fixed at 1.0, as the one kind with
// any weight.
double Value(IncrementType t) {
  return LevelUpProgressManager::Instance ? LevelUpProgressManager::Instance->GetIncrementValue(t) : 0.0;
}
}  // namespace

void PelkoBullet::ShuffleWeights() {
  // Every few seconds: the kinds go in a random order, kept stable among equal keys, and the
  // draw is rebuilt in the storage of the last one.
  const std::pair<BulletType, double> kinds[] = {{BulletType::Normal, 1.0},
                                                 {BulletType::Clone, Value(IncrementType::Clone)},
                                                 {BulletType::Richochet, Value(IncrementType::Ricochet)},
                                                 {BulletType::Lightning, Value(IncrementType::Lightning)},
                                                 {BulletType::Stun, Value(IncrementType::StunBullet)}};
  constexpr size_t kKinds = std::size(kinds);
  std::pair<uint32_t, std::pair<BulletType, double>> keyed[kKinds];
  // The kinds are ordered by random keys with an insertion sort. Keys 7, 3, 9, 1, 5 for the list
  // above give Lightning, Clone, Stun, Normal, Richochet.
  for (size_t i = 0; i < kKinds; ++i) keyed[i] = {rng.NextU32(), kinds[i]};
  for (size_t i = 1; i < kKinds; ++i)
    for (size_t j = i; j > 0 && keyed[j].first < keyed[j - 1].first; --j) std::swap(keyed[j], keyed[j - 1]);
  if (!weights) weights.emplace();
  weights->clear();
  weightedRandom.ClearList();
  for (auto& [key, e] : keyed) {
    weights->push_back(e);
    weightedRandom.AddWeight(static_cast<int>(e.first), e.second);
  }
  // The mask keeps the low 31 bits, so the seed is never negative as an int.
  weightedRandom.Reseed(static_cast<int>(rng.NextU32() & 0x7fffffff));
}

void PelkoBullet::ReadDrawLimits() {
  // Both limits are set together below, so testing one covers the two.
  if (shootTimeDifference) return;
  shootTimeDifference = RemoteConfigManager::GetFloat("RandomBulletTimeDifference", 8);
  maxSequentialRandomBullet = RemoteConfigManager::GetInt("MaxSequentialRandomBullet", 2);
  engine::Log::Debug(".Vals: shoot time: {} maxseqrandom {}", *shootTimeDifference, *maxSequentialRandomBullet);
}

BulletType PelkoBullet::GetBulletType() {
  if (!weights) ShuffleWeights();
  currentShootTime = static_cast<float>(engine::Time::time());
  // A run of special shots ends after a long enough pause, measured from the last special one.
  // With limits of 2 shots and 8 seconds, specials at 10 s and 11 s use up the run; shots stay
  // Normal until one at, say, 19.5 s finds 8.5 s elapsed and clears the count. While the limits
  // are unset, neither test applies.
  if (shootTimeDifference && currentShootTime - lastRandomShootTime > *shootTimeDifference)
    currentRandomBulletCount = 0;
  // Returning before the draw leaves the last special time alone, so capped shots do not prolong
  // the wait.
  if (maxSequentialRandomBullet && currentRandomBulletCount >= *maxSequentialRandomBullet) return BulletType::Normal;
  const auto type = static_cast<BulletType>(weightedRandom.NextUsingAllLevels());
  if (type != BulletType::Normal) {
    lastRandomShootTime = currentShootTime;
    ++currentRandomBulletCount;
    const int i = static_cast<int>(type);
    // Only values 1 to 4 are passed on as an index to the run figures.
    if (i > 0 && i < 5) engine::RunFigures::Add(FieldStats::specialShots(static_cast<size_t>(i)));
  }
  return type;
}

// Pooled bullets are reused, so the state of the previous flight has to be overwritten here. The
// pose comes first because the effects, the visual and the sweep's starting point are all taken
// from it.
void PelkoBullet::Shoot(engine::Transform* shooterTransform, bool destruct, engine::Transform*, TurretType type) {
  isDestruct = destruct;
  turretType = type;
  if (shooterTransform) {
    transform().SetPosition(shooterTransform->position());
    transform().SetRotation(shooterTransform->rotation());
  }
  if (Turret* turret = shooterTransform ? shooterTransform->gameObject().GetComponentInParent<Turret>() : nullptr) {
    dmg = turret->turretData.Damage() * static_cast<float>(Value(IncrementType::IncreaseDmg));
    multiplier = turret->turretData.Multiplier();
  } else if (shooterTransform && shooterTransform->gameObject().GetComponentInParent<CloneTurret>()) {
    // A clone's bullet carries -1 instead of a computed damage, and OnPhysicsStep hands it to the
    // target unchanged.
    dmg = -1;
  }
  const engine::Vec3 p = transform().position();
  if (muzzleSfx) SpawnPooled(*muzzleSfx, p);
  if (visual) {
    visualGO = SpawnPooled(*visual, p, transform().rotation());
    if (visualGO) visualGO->transform().SetParent(&transform(), true);
  }
  if (muzzle) SpawnPooled(*muzzle, p, transform().rotation());
  shooter = shooterTransform ? &shooterTransform->gameObject() : nullptr;
  // Both ends of the sweep start at the muzzle; otherwise the first cast would begin where this
  // bullet's last flight ended.
  lastFramePosition = currentFramePosition = p;
  timer = 0;
  // A flight that timed out leaves its last hit object set, and without this the new flight would
  // pass through that object.
  lastShotObject.reset();
  bulletType = GetBulletType();
  if (type == TurretType::DigitAddition || type == TurretType::DigitMultiplication) {
    // The number may sit on the separately pooled visual, so that is searched when there is one.
    // This has to follow the damage and the visual set up above.
    DigiBullet* digit =
        visualGO ? visualGO->GetComponentInChildren<DigiBullet>() : GetComponentInChildren<DigiBullet>();
    if (digit) digit->Initialize(dmg, type);
  }
}

void PelkoBullet::ReturnToPool() {
  if (engine::GameObject* v = visualGO.get()) {
    // The visual comes from its own pool, so it is detached before being returned there; left
    // attached, it would stay a child of the pooled bullet.
    v->transform().SetParent(nullptr, true);
    if (visual) DespawnPooled(*visual, v);
  }
  visualGO.reset();
  DespawnPooled(poolableType, &gameObject());
}

void PelkoBullet::OnFrame() {
  ReadDrawLimits();
  timer += engine::Time::deltaTime();
  // Ends a flight that hits nothing: at speed 18, two seconds cover about 36 units. A ricochet
  // sets the timer back to 0 and so gets the full time again.
  if (timer >= 2.0f) {
    timer = 0;
    ReturnToPool();
    return;
  }
  // Bullets fly along their up axis: the muzzle's aim, or the ricochet's new heading.
  transform().SetPosition(transform().position() + Up() * (speed * engine::Time::deltaTime()));
}

void PelkoBullet::OnPhysicsStep() {
  currentFramePosition = transform().position();
  const engine::Vec3 d = currentFramePosition - lastFramePosition;
  distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const engine::Vec3 up = Up();
  // Casting a circle along the whole path keeps a fast bullet from skipping a ball between steps.
  // At speed 18, a step of 0.02 s would cover 0.36 units.
  auto hit = engine::Physics2D::CircleCast({lastFramePosition.x, lastFramePosition.y}, 0.25f, {up.x, up.y}, distance,
                                           layersToCheck);
  // The object hit last is ignored, since after a ricochet the bullet still overlaps the ball it
  // is leaving.
  if (hit && hit->collider && &hit->collider->gameObject() != lastShotObject.get()) {
    engine::GameObject& obj = hit->collider->gameObject();
    lastShotObject = &obj;
    IShootable* target = nullptr;
    // The collider may be on a child of the shootable object, so the search climbs the parents and
    // takes the nearest match. The break ends the inner loop and the test on target ends the outer
    // one.
    for (engine::Transform* t = &obj.transform(); t && !target; t = t->parent())
      for (auto& c : t->gameObject().components())
        if ((target = dynamic_cast<IShootable*>(c.get()))) break;
    if (target) {
      engine::GameObject* source = shooter.get();
      const engine::Vec3 from = source ? source->transform().position() : transform().position();
      target->OnShot(from, dmg, multiplier, bulletType, isDestruct, turretType);
    }
    // Runs even when the struck object is not shootable, so the bullet does not fly on through it.
    // It must follow OnShot, because a ricochet replaces the bullet kind.
    OnExplosion();
  }
  lastFramePosition = currentFramePosition;
}

engine::Vec3 PelkoBullet::Up() {
  const engine::Transform& t = transform();
  const engine::Transform* parent = t.parent();
  const engine::Quat parentRotation = parent ? parent->rotation() : engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
  // The cached rotation starts as all zeros, which no real rotation equals, so the first call
  // computes the axis.
  if (t.localRotation() != upLocal_ || parent != upParentTransform_ || parentRotation != upParent_) {
    upLocal_ = t.localRotation();
    upParentTransform_ = parent;
    upParent_ = parentRotation;
    up_ = t.up();
  }
  return up_;
}

engine::GameObject* PelkoBullet::NextBall() const {
  // Kept between calls so that the buffer's capacity is reused from one ricochet to the next.
  thread_local std::vector<engine::GameObject*> balls;
  engine::GameObject::FindGameObjectsWithTag("Ball", balls);
  if (balls.size() < 2) return nullptr;
  for (engine::GameObject* b : balls)
    if (b != lastShotObject.get()) return b;
  return nullptr;
}

void PelkoBullet::OnExplosion() {
  const engine::Vec3 p = transform().position();
  if (explosionSfx) SpawnPooled(*explosionSfx, p);
  if (hitFx) SpawnPooled(*hitFx, p, transform().rotation());
  if (bulletType == BulletType::Richochet) {
    if (!weights) ShuffleWeights();
    // The next kind is drawn straight from the weights, outside the cap in GetBulletType. It can
    // be Richochet again, so one bullet may bounce several times.
    bulletType = static_cast<BulletType>(weightedRandom.NextUsingAllLevels());
    if (engine::GameObject* next = NextBall()) {
      nextTarget = next;
      const engine::Vec3 to = next->transform().position() - p;
      // A ball at almost the same spot gives no usable direction, so the old heading stays. Zero z
      // keeps the flight in the plane.
      if (std::abs(to.x) + std::abs(to.y) > 1e-5f) transform().SetUp(engine::Vec3(to.x, to.y, 0.0f));
      timer = 0;
      return;
    }
  }
  lastShotObject.reset();
  ReturnToPool();
}

}  // namespace game
