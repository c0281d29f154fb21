#include "game/core/UIManager.h"

#include "engine/core/Statics.h"
#include "game/core/Singleton.h"

namespace game {

UIManager* UIManager::Instance = nullptr;
static engine::StaticReset resetUIManager([] { UIManager::Instance = nullptr; });

void UIManager::Awake() { ClaimFirstInstance(Instance, this); }
void UIManager::OnDestroy() { ReleaseInstance(Instance, this); }

}  // namespace game
