#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/io/RunFigures.h"
#include "game/balls/BallInfo.h"
#include "game/core/PopUpInfo.h"
#include "game/turrets/IShootable.h"

namespace engine {
class LineRenderer;
class Rigidbody2D;
class ShapeRenderer;
class TextLabel;
}  // namespace engine

namespace game {

/// The ball that drops every so many balls: no value but hit points, one lost per hit whatever
/// the damage. Bursting it offers minutes of income for a rewarded advert and makes every later
/// special ball three hit points tougher. Created from its template, never pooled.
class SpecialBall final : public engine::Behaviour, public IShootable {
 public:
  static constexpr const char* SpecialBallKilledKey = "SpecialBallKilled";
  static constexpr const char* reward_id = "special_ball";
  static constexpr int kToughnessPerBurst = 3;
  /// Bursts of the run, for the run summary.
  static const engine::RunFigure burstCount;

  // Scene data.
  BallInfo ballInfo;
  PopUpInfo popUpInfo;
  /// Damage stages, shown by hit points left.
  std::array<engine::Ref<engine::GameObject>, 3> hitVisuals;
  engine::Ref<engine::GameObject> vfx;
  /// The ring of damage taken: an arc whose end angle grows with each hit.
  engine::LineRenderer* disc = nullptr;
  float discRadius = 0.55f;
  engine::TextLabel* healthText = nullptr;
  engine::Rigidbody2D* rb2d = nullptr;
  engine::ShapeRenderer* meshRenderer = nullptr;
  engine::Color hitMaterial = engine::Color::White();
  float bulletForceX = 1.5f, bulletForceY = 1.5f;
  float maxSpeed = 9.0f;
  float drag = 0.1f, mass = 1.0f, gravity = 1.0f;
  engine::Vec2 upHelperForce{0.0f, 0.3f};
  static constexpr float hitRoutineTime = 0.05f;

  // Run-time.
  engine::Vec2 collisionForce{0.0f};
  bool canClampSpeed = false;

  void OnShot(engine::Vec3 position, float dmg, float multiplier, BulletType bulletType, bool isDestruct,
              TurretType turretType) override;
  /// Held still while a pipe mouth carries it.
  void OnFactoryCreate();
  /// Put in play by the bounce point.
  void OnPipeHit();
  /// The end angle of the damage ring, in degrees.
  float RingDegrees() const;

  void OnActivate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;

 private:
  void Burst();
  void ShowDamage();
  float flashTimer_ = 0;
};

}  // namespace game
