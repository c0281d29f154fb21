#pragma once

namespace game {

/// Turns touches into turret moves. Only the shared drag flag exists so far.
struct TurretMover {
  /// True from a press that picks a turret until the drag ends.
  static bool isMoving;
};

}  // namespace game
