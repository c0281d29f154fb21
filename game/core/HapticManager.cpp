#include "game/core/HapticManager.h"

#include "engine/core/Statics.h"
#include "game/core/Singleton.h"

namespace game {

HapticManager* HapticManager::Instance = nullptr;
bool HapticManager::hapticsEnabled = true;
static engine::StaticReset resetHapticManager([] {
  HapticManager::Instance = nullptr;
  HapticManager::hapticsEnabled = true;
});

void HapticManager::Awake() { ClaimFirstInstance(Instance, this); }
void HapticManager::OnDestroy() { ReleaseInstance(Instance, this); }

}  // namespace game
