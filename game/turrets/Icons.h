#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/GameTypes.h"

namespace game {

/// The icons of one map, by turret level (sprite resource names).
struct MapTurretIcons {
  std::vector<std::string> icons;
};

/// The seven icon tables, each indexed by map number.
struct TurretIconsWrapper {
  std::vector<MapTurretIcons> growthIcons, growth2Icons, digitIconsAddition, digitIconsMultiplication, destructIcons,
      destructMissileIcons, destructMinigunIcons;
};

/// The turret icons that buttons and popups show.
struct Icons {
  TurretIconsWrapper mapTurretIcons;
  /// The icon for a turret of `turretLevel` on map `mapIndex` in `mapState`; both indexes are
  /// clamped into their tables. None for a state other than growth or destruct, or an empty table.
  std::optional<std::string> GetIcon(int mapIndex, int turretLevel, MapState mapState, TurretType turretType) const;
};

}  // namespace game
