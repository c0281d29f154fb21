#include "game/progression/LevelLoader.h"

#include "engine/core/Statics.h"
#include "game/core/Singleton.h"

namespace game {

LevelLoader* LevelLoader::Instance = nullptr;
static engine::StaticReset resetLevelLoader([] { LevelLoader::Instance = nullptr; });

void LevelLoader::Awake() { ClaimFirstInstance(Instance, this); }
void LevelLoader::OnDestroy() { ReleaseInstance(Instance, this); }

}  // namespace game
