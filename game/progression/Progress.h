#pragma once
#include <cstdint>

#include "engine/io/Record.h"

namespace game {

/// The level-up bar: money collected since the last level-up, the amount to pass and the
/// progress level (shown as level + 1). Saved as the binary record "Progress" in the data
/// folder's root; one bar for the whole game.
struct Progress {
  static constexpr const char* fileName = "Progress";

  double amount = 0;
  /// 0 means "not computed yet".
  double targetAmount = 0;
  int32_t level = 0;

  double Amount() const { return amount; }
  /// The target; a stored 0 is computed from the turret economy's income per second (kept,
  /// not saved). 0 while there is no turret economy or no income to scale by.
  double TargetAmount();
  int GetLevel() const { return level; }
  /// Stores the level and computes its target from a fresh income measurement; saves.
  void SetLevel(int value);
  /// amount / TargetAmount, 0 while there is no target.
  float progressRatio();
  /// Next level, amount back to 0; saves.
  void IncreaseLevel();
  void Save() const;
  /// Takes the saved record's amount, target and level when there is one, then saves.
  void Load();
  /// A stored target as the bar reads it: positive and finite, else 0 ("compute it").
  static double SaneTarget(double target);
};
NRBF_RECORD(Progress, "Progress", amount, targetAmount, level);

}  // namespace game
