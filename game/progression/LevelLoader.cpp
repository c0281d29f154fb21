#include "game/progression/LevelLoader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/ui/Text.h"
#include "game/board/GridHelper.h"
#include "game/board/TurretManager.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/Singleton.h"
#include "game/core/Utility.h"

namespace game {

LevelLoader* LevelLoader::Instance = nullptr;
static engine::StaticReset resetLevelLoader([] { LevelLoader::Instance = nullptr; });

namespace {
int CurrentMap() { return GameManager::Instance ? GameManager::Instance->map : 0; }
int MaxMap() { return GameManager::Instance ? GameManager::Instance->maxUnlockedMap : 0; }
std::string MapFolder() { return GameManager::Instance ? GameManager::Instance->mapString() : "map_0"; }
int Count(const Levels& l) { return static_cast<int>(l.levels.size()); }
}  // namespace

void LevelLoader::Awake() {
  if (!ClaimFirstInstance(Instance, this)) return;
  ReadTable();
  LoadData();
}

void LevelLoader::Start() {
  if (Instance != this) return;
  LoadLevel();
}

void LevelLoader::OnDestroy() { ReleaseInstance(Instance, this); }

void LevelLoader::ReadTable() {
  const std::string text = RemoteConfigManager::GetJsonString("Levels");
  Levels table;
  std::string error;
  if (text.empty() || !engine::JsonRead(text, table, &error)) {
    engine::Log::Error("LevelLoader: the map table does not parse: {}", error);
    return;
  }
  levels = std::move(table);
}

int LevelLoader::mapIndex() const { return std::max(0, std::min(CurrentMap(), Count(levels) - 1)); }
int LevelLoader::maxMapIndex() const { return std::max(0, std::min(MaxMap(), Count(levels) - 1)); }

bool LevelLoader::levelHasNoCells() const {
  const int i = mapIndex();
  return i < Count(levels) && levels.levels[static_cast<size_t>(i)].cells.empty();
}

Level& LevelLoader::LoadData() {
  // Without a table there is nothing to lay out; an empty map keeps the game running.
  Level& entry = levels.levels.empty() ? fallback_ : levels.levels[static_cast<size_t>(mapIndex())];
  if (auto saved = SaveSystem::LoadDataJson<Level>(levelFile, MapFolder())) {
    entry.secondPartUnlocked = saved->secondPartUnlocked;
    entry.mapState = saved->mapState;
  }
  mapState = entry.mapState == static_cast<int>(MapState::Destruct) ? MapState::Destruct : MapState::Growth;
  secondPartUnlocked = entry.secondPartUnlocked;
  price = entry.nextMapPrice;
  secondPartPrice = entry.secondPartPrice;
  if (!levels.levels.empty())
    maxMapUnlockedSecondPart = levels.levels[static_cast<size_t>(maxMapIndex())].secondPartUnlocked;
  return entry;
}

void LevelLoader::SaveMapRecord() {
  if (levels.levels.empty()) return;
  SaveSystem::SaveDataJson(levels.levels[static_cast<size_t>(mapIndex())], levelFile, MapFolder());
}

void LevelLoader::SetPriceLabel() {
  const std::string text =
      "<size=75%>$<size=100%>" + Utility::FormatBigNumbers(secondPartUnlocked ? price : secondPartPrice, false);
  if (price1) price1->SetText(text);
  if (price2) price2->SetText(text);
}

void LevelLoader::ClearMultipliers() {
  for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("Multiplier")) engine::Destroy(go);
}

void LevelLoader::LoadLevel() {
  Level& level = LoadData();
  SetPriceLabel();
  if (gridHelper) gridHelper->LoadCells(level);
  ClearMultipliers();
  if (level.multipliers && MultiplyObstacle)
    for (const Multiplier& m : *level.multipliers)
      if (engine::GameObject* go = engine::Instantiate(MultiplyObstacle, {m.posX, m.posY, 0.0f})) go->SetTag("Multiplier");
}

}  // namespace game
