#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "engine/io/Record.h"
#include "game/core/DataArray.h"

namespace game {

/// One step of the turret pricing of a map, in force up to a highest turret level.
struct GunEconomyConfig {
  int32_t incomeInterval = 0;
  double minChangeRatio = 0;
  double maxChangeRatio = 0;
  int32_t minSecondsToEarnNextGun = 0;
  int32_t maxSecondsToEarnNextGun = 0;
  int32_t gunCountUntilMaxSecondsToEarn = 0;
  int32_t useOldEconomyBeforeGunLevel = 0;
  int32_t useConfigUntilGunLevel = std::numeric_limits<int32_t>::max();

  /// The step as one line of text, for error reports.
  std::string ToString() const { return engine::JsonWrite(*this); }
};
NRBF_RECORD(GunEconomyConfig, "GunEconomyConfig", incomeInterval, minChangeRatio, maxChangeRatio,
            minSecondsToEarnNextGun, maxSecondsToEarnNextGun, gunCountUntilMaxSecondsToEarn,
            useOldEconomyBeforeGunLevel, useConfigUntilGunLevel);

/// The steps of one map, in order.
using GunEconomyConfigPerLevel = DataArray<GunEconomyConfig>;

/// The steps of every map: {"data": [{"data": [step, ...]}, ...]}, one list per map.
struct GunEconomyConfigs : DataArray<GunEconomyConfigPerLevel> {
  /// The step in force: in the list of the current map (clamped), the first step whose
  /// useConfigUntilGunLevel reaches the highest turret level, else the last step. None when
  /// the document held no step for the map.
  const GunEconomyConfig* currentConfig() const;
  /// The same for a given map and highest level.
  const GunEconomyConfig* ConfigFor(int map, int highestLevel) const;

  /// Reads the document; false (the configs left empty) when it does not parse.
  static bool Parse(const std::string& json, GunEconomyConfigs& out);
};

}  // namespace game
