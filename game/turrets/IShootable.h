#pragma once
#include "engine/core/Transform.h"
#include "game/core/GameTypes.h"

namespace game {

/// What a projectile can hit: a ball or a special ball. `position` is where the shot came from.
class IShootable {
 public:
  virtual ~IShootable() = default;
  virtual void OnShot(engine::Vec3 position, float dmg, float multiplier, BulletType bulletType, bool isDestruct,
                      TurretType turretType) = 0;
};

}  // namespace game
