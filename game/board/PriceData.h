#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/io/Record.h"

namespace game {

/// A price table: whole prices by index, scaled by the map's inflation.
struct PriceData {
  std::vector<int32_t> prices;

  /// The entry at `index` clamped into the table times `inflation`; 0 for an empty table.
  double GetPrice(int index, double inflation) const {
    if (prices.empty()) return 0;
    const int last = static_cast<int>(prices.size()) - 1;
    return prices[static_cast<size_t>(std::clamp(index, 0, last))] * inflation;
  }
};
NRBF_RECORD(PriceData, "PriceData", prices);

}  // namespace game
