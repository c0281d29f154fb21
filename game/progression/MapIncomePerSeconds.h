#pragma once
#include <cstdint>

#include "engine/io/Record.h"
#include "game/core/DataArray.h"

namespace game {

/// The last income per second measured on one map.
struct IncomePerSecond {
  int32_t map = 0;
  double incomePerSecond = 0;
};
NRBF_RECORD(IncomePerSecond, "IncomePerSecond", map, incomePerSecond);

/// Income per second per map, one entry per map in the order the maps were first measured;
/// saved as the binary data file "map_income_seconds" in the root folder.
struct MapIncomePerSeconds : DataArray<IncomePerSecond> {
  static constexpr const char* fileName = "map_income_seconds";

  /// The saved table, or an empty one.
  static MapIncomePerSeconds Load();
  void Save() const;
  /// Sets (or appends) the entry of GameManager.map and saves the table.
  void SetIncomePerSecondForCurrentMap(double incomePerSecond);
  /// The sum over all entries, the current map's left out unless `includeCurrent`.
  double GetIncomePerSecondsOnAllMaps(bool includeCurrent) const;
};

}  // namespace game
