#pragma once
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "game/core/Pool.h"
#include "game/core/PooleableObject.h"

namespace game {

/// The looks and templates of the field, built in families from tables.
struct FieldTemplates {
  /// Every pooled kind the field uses, with its template and initial count.
  static std::vector<std::pair<PooleableObject, Pool>> MakePools();
  /// The turret template (its visuals per level come from the colour ramp).
  static engine::Template TurretTemplate();
  /// The ball template of `kind` (Ball or DigiBall).
  static engine::Template BallTemplate(PooleableObject kind);

  /// How hits move a ball. A strong board lands 60 to 120 hits a second on one ball, so the
  /// upward part of all those hits together must stay below gravity, or a ball above the
  /// turrets hangs there for minutes and its value runs away. In the growth stage hits
  /// therefore knock sideways hard and upward only a little, and no hit adds a lift of its own:
  /// a ball under any fire still falls through the field in a few seconds.
  struct BallPhysics {
    float bulletForceX, bulletForceY, gravity;
    engine::Vec2 upHelperForce;
    /// Of the ball's collider: sideways fire presses a ball against a wall or a turret, and
    /// with friction it rolls and clings there instead of sliding down.
    float friction;
  };
  static BallPhysics ballPhysics;
  /// Gives a ball (or the special ball) the field's physics values.
  template <class B>
  static void ApplyBallPhysics(B& ball, const BallPhysics& p = ballPhysics) {
    ball.bulletForceX = p.bulletForceX;
    ball.bulletForceY = p.bulletForceY;
    ball.gravity = p.gravity;
    ball.upHelperForce = p.upHelperForce;
  }
};

}  // namespace game
