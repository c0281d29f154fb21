#include "game/board/MergeArea.h"

#include "game/board/MergePlace.h"
#include "game/board/TurretManager.h"

namespace game {

MergePlace* MergeArea::GetMergePlace() const {
  for (const auto& place : mergePlaces)
    if (place && place->data.level < 0 && !place->isMysteryBox) return place.get();
  return nullptr;
}

bool MergeArea::CanAddTurret() const { return GetMergePlace() != nullptr; }

std::vector<TurretGO> MergeArea::GetTurretGOs() const {
  std::vector<TurretGO> out;
  for (const auto& place : mergePlaces)
    if (place && place->data.level >= 0)
      out.push_back({place->data.level, "a", std::make_shared<Vec2D>(), place->data.turretType});
  return out;
}

void MergeArea::OnAreaChange() {
  if (TurretManager::Instance) TurretManager::Instance->OnMoneyChange();
}

}  // namespace game
