#pragma once
#include <cstdint>
#include <string>

#include "engine/io/Record.h"

namespace game {

/// The saved state of one grid cell (a JSON data file named after the cell).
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
};
NRBF_RECORD(CellData, "CellData", isOccupied, isFree, isUnlocked, isForceUnlocked, occupiedTurretLevel, turretType,
            name, posX, posY);

}  // namespace game
