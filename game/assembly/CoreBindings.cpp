/*
 * Fills a table of functions that carry the shell's questions and orders to the managers and saved
 * records, then binds it in one call. Each function looks up its manager through Instance when it
 * is called, so the binding holds no pointer and may be made before the managers exist.
 */
#include "game/assembly/CoreBindings.h"

#include "game/board/CellData.h"
#include "game/board/MergePlaceData.h"
#include "game/board/TurretManager.h"
#include "game/core/GameTypes.h"
#include "game/core/SaveSystem.h"
#include "game/core/ShellLinks.h"
#include "game/progression/Level.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/LevelUpProgressManager.h"

namespace game {

void BindCore() {
  ShellLinks links;
  links.inDestructStage = [] { return LevelLoader::Instance && LevelLoader::Instance->mapState == MapState::Destruct; };
  links.maxMapUnlockedSecondPart = [] {
    return LevelLoader::Instance && LevelLoader::Instance->maxMapUnlockedSecondPart;
  };
  // Without a level loader the stage index is 0, just as the two flags above are false.
  links.stageIndex = [] { return LevelLoader::Instance ? LevelLoader::Instance->GetMapIndex() : 0; };
  links.updateIncomePerSecond = [] {
    if (TurretManager::Instance) TurretManager::Instance->UpdateIncomePerSecond();
  };
  links.resetLevelUpTarget = [] {
    if (LevelUpProgressManager::Instance) LevelUpProgressManager::Instance->ResetTarget();
  };
  links.saveDestructUnlockedLevel = [](const std::string& folder) {
    // The record starts from a default Level and is not read first, so only these two fields carry
    // chosen values.
    Level level;
    level.mapState = static_cast<int32_t>(MapState::Destruct);
    level.secondPartUnlocked = true;
    SaveSystem::SaveDataJson(level, "tmp_level", folder);
  };
  links.retypeMergePlace = [](const std::string& file, const std::string& folder, int32_t (*newType)()) {
    auto data = SaveSystem::LoadData<MergePlaceData>(file, folder);
    if (!data) return;
    // The new type is asked for only once a record has been loaded.
    data->turretType = newType();
    SaveSystem::SaveData(*data, file, folder);
  };
  links.retypeCell = [](const std::string& cell, const std::string& folder, int32_t (*newType)()) {
    auto data = SaveSystem::LoadDataJson<CellData>(cell, folder);
    if (!data) return;
    data->turretType = newType();
    SaveSystem::SaveDataJson(*data, cell, folder);
  };
  ShellLinks::Bind(links);
}

}  // namespace game
