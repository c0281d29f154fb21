#include "game/offers/PromptsManager.h"

#include "engine/core/Statics.h"

namespace game {

bool PromptsManager::doubleIncomePowerActive = false;
bool PromptsManager::doubleFireRatePowerActive = false;
static engine::StaticReset resetPromptsManager([] {
  PromptsManager::doubleIncomePowerActive = false;
  PromptsManager::doubleFireRatePowerActive = false;
});

}  // namespace game
