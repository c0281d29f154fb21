#pragma once
#include <cstddef>

#include "engine/io/RunFigures.h"

namespace game {

/// Run figures of the field (raised through engine::RunFigures).
struct FieldStats {
  static const engine::RunFigure ballsMade;
  static const engine::RunFigure ballsCollected;
  static const engine::RunFigure totalEarned;
  /// Hits that reached a ball.
  static const engine::RunFigure ballHits;
  /// Money that left the field unpaid: the value (times inflation) of balls that fell past the
  /// destruct stage's turrets.
  static const engine::RunFigure valueEscaped;
  /// Special shots drawn of bullet type `type`, 1 to 4 (clone, ricochet, lightning, stun).
  static const engine::RunFigure& specialShots(size_t type);
};

}  // namespace game
