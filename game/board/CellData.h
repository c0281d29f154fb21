#pragma once
#include <cstdint>
#include <string>

#include "engine/io/Record.h"

namespace game {

/// The saved state of one grid cell (a JSON data file named after the cell, in the map's folder).
struct CellData {
  bool isOccupied = false;
  bool isFree = false;
  bool isUnlocked = false;
  bool isForceUnlocked = false;
  int32_t occupiedTurretLevel = 0;
  int32_t turretType = 0;
  std::string name;
  float posX = 0;
  float posY = 0;

  /// Overlays the saved state of this cell from `map`'s folder; the table's `isFree` and `name`
  /// stand. A file that names another cell is not this cell's: it is ignored with a log line.
  void Load(const std::string& map);
  /// Writes the record into the current map's folder.
  void Save() const;
  void Delete(const std::string& map) const;
  /// Whether the cell belongs to the destruct stage.
  bool IsDestruct() const { return !name.empty() && name[0] == 'd'; }
};
NRBF_RECORD(CellData, "CellData", isOccupied, isFree, isUnlocked, isForceUnlocked, occupiedTurretLevel, turretType,
            name, posX, posY);

}  // namespace game
