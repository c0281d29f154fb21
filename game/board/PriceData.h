#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/io/Record.h"

namespace game {

/// A price table in base units; each price is scaled by the map's inflation when asked.
struct PriceData {
  std::vector<int32_t> prices;

  /// prices[index clamped into the table] x inflation; 0 for an empty table.
  double GetPrice(int index, double inflation) const {
    if (prices.empty()) return 0;
    const int i = std::clamp(index, 0, static_cast<int>(prices.size()) - 1);
    return static_cast<double>(prices[static_cast<size_t>(i)]) * inflation;
  }
};
NRBF_RECORD(PriceData, "PriceData", prices);

/// The price of the next turret, kept with the turret count it was computed for so that each
/// price is computed once.
struct LastTurretPrice {
  int32_t level = -1;
  double value = 0;
};
NRBF_RECORD(LastTurretPrice, "LastTurretPrice", level, value);

}  // namespace game
