#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/io/Record.h"
#include "game/balls/Multiplier.h"
#include "game/board/CellData.h"

namespace game {

/// One map of the map table; also the per-map saved record "tmp_level".
struct Level {
  std::vector<CellData> cells;
  double secondPartPrice = 0;
  double nextMapPrice = 0;
  std::optional<std::vector<Multiplier>> multipliers;
  bool secondPartUnlocked = false;
  /// The stage the map was last left in (MapState).
  int32_t mapState = 0;
};
NRBF_RECORD(Level, "Level", cells, secondPartPrice, nextMapPrice, multipliers, secondPartUnlocked, mapState);

/// The map table, index = map number (document "Levels").
struct Levels {
  std::vector<Level> levels;
};
NRBF_RECORD(Levels, "Levels", levels);

}  // namespace game
