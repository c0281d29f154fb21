/*
 * Draws the level of the next turret from weight lists read from JSON, one draw object per list.
 */
#include "game/board/AddGunLevelCalculations.h"

#include <algorithm>

#include "game/core/DataArray.h"

namespace game {

int AddGunLevelCalculations::Next(int maxTurretLevel) {
  if (randoms.empty()) return 0;
  // Levels past the last list reuse it: with 10 lists, level 25 takes index 9.
  const int i = std::min(std::max(maxTurretLevel, 0), static_cast<int>(randoms.size()) - 1);
  return randoms[static_cast<size_t>(i)].NextUsingAllLevels();
}

bool AddGunLevelCalculations::Parse(const std::string& json, AddGunLevelCalculations& out) {
  // Read into a local first, so a failed parse leaves `out` as it was.
  DataArray<DoubleWrapper> read;
  if (json.empty() || !engine::JsonRead(json, read)) return false;
  out.data = std::move(read.data);
  out.randoms.clear();
  for (const auto& list : out.data) out.randoms.emplace_back(list.data);
  return true;
}

}  // namespace game
