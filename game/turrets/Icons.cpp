/*
 * Picks a turret's icon name in two steps: map state and turret type choose a table, then map
 * index and level choose an entry.
 */
#include "game/turrets/Icons.h"

#include <algorithm>

namespace game {

std::optional<std::string> Icons::GetIcon(int mapIndex, int turretLevel, MapState mapState,
                                          TurretType turretType) const {
  const std::vector<MapTurretIcons>* table = nullptr;
  const TurretIconsWrapper& w = mapTurretIcons;
  if (mapState == MapState::Destruct) {
    table = turretType == TurretType::DestructMissile   ? &w.destructMissileIcons
            : turretType == TurretType::DestructMiniGun ? &w.destructMinigunIcons
                                                        : &w.destructIcons;
  } else if (mapState == MapState::Growth) {
    // Zero-based maps 2, 6, 10 and so on use the second growth set: for map 6, (6 + 1) % 4 is 3.
    // The digit types are tested first, so they keep their own icons there.
    table = turretType == TurretType::DigitMultiplication ? &w.digitIconsMultiplication
            : turretType == TurretType::DigitAddition     ? &w.digitIconsAddition
            : (mapIndex + 1) % 4 == 3                     ? &w.growth2Icons
                                                          : &w.growthIcons;
  }
  // Tested before the clamp, whose upper bound would be -1 for an empty table.
  if (!table || table->empty()) return std::nullopt;
  const auto& map = (*table)[static_cast<size_t>(std::clamp(mapIndex, 0, static_cast<int>(table->size()) - 1))];
  if (map.icons.empty()) return std::nullopt;
  return map.icons[static_cast<size_t>(std::clamp(turretLevel, 0, static_cast<int>(map.icons.size()) - 1))];
}

}  // namespace game
