#pragma once
#include <array>
#include <cstdint>

namespace game {

/// Run figures of the field for the run summary; reset with every world.
struct FieldStats {
  static int64_t ballsMade;
  static int64_t ballsCollected;
  /// Special shots drawn, by bullet type (index 0, normal, stays unused).
  static std::array<int64_t, 5> specialShots;
  static double totalEarned;
  /// Hits that reached a ball.
  static int64_t ballHits;
  /// Money that left the field unpaid: the value (times inflation) of balls that fell past the
  /// destruct stage's turrets.
  static double valueEscaped;
};

}  // namespace game
