/*
 * Shapes the save record of a stage's turrets and the counters that price the next one.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "engine/io/Record.h"
#include "game/core/Vec2D.h"

namespace game {

/// One saved turret.
struct TurretGO {
  int32_t level = 0;
  engine::NullableString id;
  std::shared_ptr<Vec2D> pos;
  int32_t turretType = 0;
};
NRBF_RECORD(TurretGO, "TurretGO", level, id, pos, turretType);

/// The saved turrets of one map stage.
struct TurretGoWrapped {
  std::shared_ptr<engine::List<TurretGO>> turretGOs;
  int32_t createdTurretCount = 0;
  // Goes back to 0 when a non-zero highest level is beaten, which restarts the price ramp.
  int32_t createdTurretCountFromLastMaxChange = 0;
  int32_t maxTurretLevel = 0;
};
NRBF_RECORD(TurretGoWrapped, "TurretGoWrapped", turretGOs, createdTurretCount, createdTurretCountFromLastMaxChange,
            maxTurretLevel);

}  // namespace game
