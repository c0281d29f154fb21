/*
 * Pure arithmetic for a ball's next value; nothing is kept between calls. Growth and Destruct both
 * weaken their multiplier through TaperedMultiplier, which picks its bracket from the value before
 * the hit.
 */
#include "game/balls/BallValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/core/GameTypes.h"

namespace game {

namespace {
// dmg truncated toward zero to a 32-bit integer; out-of-range values saturate instead of
// being undefined.
double TruncDamage(float dmg) {
  // NaN would pass through the clamp and make the integer cast undefined.
  if (std::isnan(dmg)) return 0;
  const float lo = static_cast<float>(std::numeric_limits<int32_t>::min());
  const float hi = 2147483520.0f;  // the largest float below 2^31
  return static_cast<double>(static_cast<int32_t>(std::clamp(dmg, lo, hi)));
}
}  // namespace

float BallValueRule::TaperedMultiplier(double v, float m) {
  // Bounds are strict and tested from the top down: 30000 with m = 4 gives 1 + 3/6 = 1.5, while
  // exactly 5000 keeps 4.
  if (v > 100000) return 1.0f + (m - 1.0f) / 64.0f;
  if (v > 50000) return 1.0f + (m - 1.0f) / 16.0f;
  if (v > 20000) return 1.0f + (m - 1.0f) / 6.0f;
  if (v > 5000) return 1.0f + (m - 1.0f) / 2.0f;
  return m;
}

double BallValueRule::Growth(double v, float dmg, float m, int turretType) {
  switch (static_cast<TurretType>(turretType)) {
    case TurretType::Default:
      // The test uses the full multiplier but the result the tapered one.
      if (v * m > v + dmg) return v * TaperedMultiplier(v, m);
      return v + TruncDamage(dmg);
    case TurretType::DigitAddition: return v + TruncDamage(dmg);
    default: return v * dmg;
  }
}

double BallValueRule::Destruct(double u, float dmg, float m, float damageMultiplier) {
  const float product = damageMultiplier * dmg;
  // The lower result wins: u = 100, m = 2 and product 70 give min(50, 30) = 30.
  const double next = std::min(u / TaperedMultiplier(u, m), u - product);
  return next < 0 ? 0 : next;
}

}  // namespace game
