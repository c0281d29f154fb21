#include "game/progression/LevelUpProgressManager.h"

#include "engine/core/Statics.h"
#include "game/core/Singleton.h"

namespace game {

LevelUpProgressManager* LevelUpProgressManager::Instance = nullptr;
static engine::StaticReset resetLevelUpProgressManager([] { LevelUpProgressManager::Instance = nullptr; });

void LevelUpProgressManager::Awake() { ClaimFirstInstance(Instance, this); }
void LevelUpProgressManager::OnDestroy() { ReleaseInstance(Instance, this); }

}  // namespace game
