#include "game/board/TurretManager.h"

#include "engine/core/Statics.h"
#include "game/core/Singleton.h"

namespace game {

TurretManager* TurretManager::Instance = nullptr;
static engine::StaticReset resetTurretManager([] { TurretManager::Instance = nullptr; });

void TurretManager::Awake() { ClaimFirstInstance(Instance, this); }
void TurretManager::OnDestroy() { ReleaseInstance(Instance, this); }

}  // namespace game
