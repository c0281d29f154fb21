#pragma once
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/io/Record.h"

namespace game {

/// The special ball's numbers; also the shape of the document "SpecialBall".
struct BallInfo {
  float maxHealth = 10;
  float currentHealth = 10;
  /// Money per hit point removed.
  float incomePerDmg = 0;
  /// Minutes of income offered when it bursts.
  int32_t giveMinutesIncome = 3;
  /// Its body colour (the body material; scene data, not in the document).
  engine::Color material = engine::Color::White();

  /// Takes `dmg` hit points, never below 0; the money for the points actually removed.
  float ReduceHealth(float dmg);
  /// Hit points left as a share of the start.
  float HealthPercantage() const { return maxHealth > 0 ? currentHealth / maxHealth : 0.0f; }
};
NRBF_RECORD(BallInfo, "BallInfo", maxHealth, currentHealth, incomePerDmg, giveMinutesIncome);

}  // namespace game
