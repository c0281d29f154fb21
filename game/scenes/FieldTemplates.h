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
  /// The colour of turret level `level` (and of its bullets).
  static engine::Color LevelColor(int level);
  /// The ball template of `kind` (Ball or DigiBall).
  static engine::Template BallTemplate(PooleableObject kind);
};

}  // namespace game
