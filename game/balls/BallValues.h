#pragma once
#include "engine/io/Record.h"

namespace game {

/// Tuning of the stun shot ("IceValues").
struct IceValues {
  float stunTime = 2.0f;
};
NRBF_RECORD(IceValues, "IceValues", stunTime);

/// The value rule of a hit, in single precision where the game computes it so.
struct BallValueRule {
  /// The multiplier tapered by the current value: large values grow by a smaller share.
  static float TaperedMultiplier(double value, float multiplier);
  /// The value after a growth hit.
  static double Growth(double value, float dmg, float multiplier, int turretType);
  /// The value after a destruct hit (never below 0).
  static double Destruct(double value, float dmg, float multiplier, float damageMultiplier);
};

}  // namespace game
