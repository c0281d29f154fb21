#pragma once
#include <string>
#include <vector>

#include "game/board/DoubleWrapper.h"
#include "game/board/WeightedRandom.h"

namespace game {

/// The level of the next turret the buy button gives: one weight list per highest turret
/// level, weight i for turret level i.
struct AddGunLevelCalculations {
  std::vector<DoubleWrapper> data;
  std::vector<WeightedRandom> randoms;

  /// A level drawn from the list of highest level `maxTurretLevel` (clamped); 0 without lists.
  int Next(int maxTurretLevel);

  /// Reads {"data": [{"data": [w, ...]}, ...]} and builds one draw per list; false (nothing
  /// built) when it does not parse.
  static bool Parse(const std::string& json, AddGunLevelCalculations& out);
};

}  // namespace game
