/*
 * Picks the pricing step for a map from the highest turret level reached, and reads the steps from
 * JSON.
 */
#include "game/board/GunEconomyConfigs.h"

#include "game/board/TurretManager.h"
#include "game/core/GameManager.h"

namespace game {

const GunEconomyConfig* GunEconomyConfigs::ConfigFor(int map, int highestLevel) const {
  if (data.empty()) return nullptr;
  const auto& steps = Get(map).data;
  if (steps.empty()) return nullptr;
  // The first match wins, so steps must be in ascending order. With limits 5 and 10, level 7 takes
  // the second step, and level 12 falls through to the last.
  for (const auto& step : steps)
    if (step.useConfigUntilGunLevel >= highestLevel) return &step;
  return &steps.back();
}

const GunEconomyConfig* GunEconomyConfigs::currentConfig() const {
  const int map = GameManager::Instance ? GameManager::Instance->map : 0;
  const int highest = TurretManager::Instance ? TurretManager::Instance->GetHighest() : 0;
  return ConfigFor(map, highest);
}

bool GunEconomyConfigs::Parse(const std::string& json, GunEconomyConfigs& out) {
  DataArray<GunEconomyConfigPerLevel> read;
  if (json.empty() || !engine::JsonRead(json, read)) return false;
  out.data = std::move(read.data);
  return true;
}

}  // namespace game
