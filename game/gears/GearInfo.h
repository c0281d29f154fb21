#pragma once
#include <cstdint>

#include "engine/io/Record.h"
#include "game/core/DataArray.h"
#include "game/core/Vec2D.h"

namespace game {

/// Where a gear waits: on the grid or in the tray.
enum class GearState : int32_t { GearHolder = 0, CreateRectangle = 1 };

/// One gear as saved: its place (`GearState`), its level from 0 and, on the grid, its holder's
/// coordinates; in the tray (order, order) of its slot.
struct GearInfo {
  int32_t gearState = 0;
  int32_t level = 0;
  Vec2D gridPlacement;

  GearState state() const { return static_cast<GearState>(gearState); }
};
NRBF_RECORD(GearInfo, "GearInfo", gearState, level, gridPlacement);

/// The gears of the grid ("PlacedGears") or of the tray ("CreatedGears").
using GearList = DataArray<GearInfo>;

/// The buying counters of the gear board (file "GearData").
struct GearDataWrapped {
  int32_t createdGearCount = 0;
  int32_t createdGearCountFromLastMaxChange = 0;
  /// The highest gear level on the board at the last save.
  int32_t maxTurretLevel = 0;
};
NRBF_RECORD(GearDataWrapped, "GearDataWrapped", createdGearCount, createdGearCountFromLastMaxChange, maxTurretLevel);

/// A row multiplier's saved state, under the button's name.
struct MultiplerData {
  bool isUnlocked = false;
};
NRBF_RECORD(MultiplerData, "MultiplerData", isUnlocked);

/// The gear levels whose one-more offer was shown and the ones accepted.
struct GearPopUpShown {
  engine::List<int32_t> isShownList;
  engine::List<int32_t> isAcceptedList;
};
NRBF_RECORD(GearPopUpShown, "PopUpShown", isShownList, isAcceptedList);

}  // namespace game
