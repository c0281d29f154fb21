#include "game/board/MergePlace.h"

#include "engine/core/Random.h"
#include "game/board/MergeArea.h"
#include "game/core/GameManager.h"
#include "game/progression/LevelLoader.h"

namespace game {

void MergePlace::OnCreateTurret(int level, TurretType turretType) {
  data.turretType = static_cast<int32_t>(turretType);
  data.level = level;
  if (mergeArea) mergeArea->OnAreaChange();
}

TurretType MergePlace::GetTurretType() {
  if (!GameManager::Instance || !GameManager::Instance->IsDigitMap()) return TurretType::Default;
  const bool destruct = LevelLoader::Instance && LevelLoader::Instance->mapState == MapState::Destruct;
  const float r = engine::Random::value();
  if (destruct) return r < 0.5f ? TurretType::DestructMissile : TurretType::DestructMiniGun;
  return r < 0.5f ? TurretType::DigitAddition : TurretType::DigitMultiplication;
}

}  // namespace game
