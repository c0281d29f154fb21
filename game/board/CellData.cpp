/*
 * Moves a cell's state between memory and its file in a map's folder. Load lays saved values over
 * the table's after a name check and range checks. Save picks the current map's folder itself,
 * while Load and Delete are told theirs.
 */
#include "game/board/CellData.h"

#include "engine/core/Log.h"
#include "engine/io/Numbers.h"
#include "game/core/GameTypes.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"

namespace game {

void CellData::Load(const std::string& map) {
  auto saved = SaveSystem::LoadDataJson<CellData>(name, map);
  // Without a file the table's values stand, as for a cell never saved.
  if (!saved) return;
  if (!saved->name.empty() && saved->name != name) {
    engine::Log::Warning("CellData: the file of cell '{}' in {} names cell '{}'; kept the table's values", name, map,
                         saved->name);
    return;
  }
  const std::string what = "CellData " + map + "/" + name + ": ";
  engine::KeepInRange(saved->occupiedTurretLevel, 0, kMaxSavedTurretLevel, 0, what + "occupiedTurretLevel");
  engine::KeepInRange(saved->turretType, 0, kLastTurretType, 0, what + "turretType");
  occupiedTurretLevel = saved->occupiedTurretLevel;
  isOccupied = saved->isOccupied;
  posX = saved->posX;
  posY = saved->posY;
  turretType = saved->turretType;
  // A cell the table forces open stays open even if its file says locked.
  isUnlocked = saved->isUnlocked || isForceUnlocked;
}

void CellData::Save() const {
  SaveSystem::SaveDataJson(*this, name, GameManager::Instance ? GameManager::Instance->mapString() : "map_0");
}

void CellData::Delete(const std::string& map) const { SaveSystem::Delete(name, map); }

}  // namespace game
