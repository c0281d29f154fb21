#include "game/offers/OneMorePromptsManager.h"

namespace game {

bool OneMorePromptsManager::OnOneMoreGun(int, TurretType) { return false; }

}  // namespace game
