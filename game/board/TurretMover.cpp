#include "game/board/TurretMover.h"

#include "engine/core/Statics.h"

namespace game {

bool TurretMover::isMoving = false;
static engine::StaticReset resetTurretMover([] { TurretMover::isMoving = false; });

}  // namespace game
