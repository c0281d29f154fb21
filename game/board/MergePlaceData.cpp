/*
 * Keeps one slot's token in a save file per map, stage and slot name. The setters write the whole
 * record at once, under the map and stage current at that moment, so Load must be given the same
 * pair to find it again.
 */
#include "game/board/MergePlaceData.h"

#include "engine/io/Numbers.h"
#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"
#include "game/progression/LevelLoader.h"

namespace game {

namespace {
std::string MapFolder() { return GameManager::Instance ? GameManager::Instance->mapString() : "map_0"; }
const std::string& NameOf(const engine::NullableString& n) { return n.str(); }
}  // namespace

std::string MergePlaceData::StagePrefix() {
  return LevelLoader::Instance && LevelLoader::Instance->mapState == MapState::Destruct ? "d_" : "";
}

void MergePlaceData::SetLevel(int value) {
  if (GameManager::Instance) GameManager::Instance->SetLevelByTurretLevel(value);
  level = value;
  Save(MapFolder(), StagePrefix());
}

void MergePlaceData::SetTurretType(int value) {
  turretType = value;
  Save(MapFolder(), StagePrefix());
}

void MergePlaceData::Save(const std::string& map, const std::string& filePrefix) const {
  SaveSystem::SaveData(*this, filePrefix + NameOf(name), map);
}

void MergePlaceData::Load(const std::string& map, const std::string& filePrefix) {
  if (auto saved = SaveSystem::LoadData<MergePlaceData>(filePrefix + NameOf(name), map)) {
    const std::string what = "MergePlaceData " + map + "/" + filePrefix + NameOf(name) + ": ";
    // Both numbers are range-checked before they are taken over, with an empty slot and type 0 as
    // the fallbacks. The saved name is not copied: the slot keeps the one that names its file.
    engine::KeepInRange(saved->level, -1, kMaxSavedTurretLevel, -1, what + "level");
    engine::KeepInRange(saved->turretType, 0, kLastTurretType, 0, what + "turretType");
    level = saved->level;
    turretType = saved->turretType;
  } else {
    level = -1;
  }
}

}  // namespace game
