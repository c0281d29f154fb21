#include "game/progression/LevelUpProgressManager.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "game/core/DataArray.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/Singleton.h"
#include "game/turrets/PelkoBullet.h"

namespace game {

LevelUpProgressManager* LevelUpProgressManager::Instance = nullptr;
float LevelUpProgressManager::weightShuffleTimer = 0;
static engine::StaticReset resetLevelUpProgressManager([] {
  LevelUpProgressManager::Instance = nullptr;
  LevelUpProgressManager::weightShuffleTimer = 0;
});

namespace {
constexpr std::array<std::string_view, kIncrementTypeCount> kNames = {
    "DropSpeed", "OfflineIncome", "StunBullet", "Ricochet", "IncreaseDmg", "Lightning", "Clone"};
}

std::string_view ToString(IncrementType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kIncrementTypeCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<IncrementType> ParseIncrementType(std::string_view name) {
  for (int i = 0; i < kIncrementTypeCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<IncrementType>(i);
  return std::nullopt;
}

double Increment::CurrentValue() const {
  if (levelValues.empty()) return 0;
  const int last = static_cast<int>(levelValues.size()) - 1;
  return levelValues[static_cast<size_t>(std::clamp(level, 0, last))];
}

void LevelUpProgressManager::Awake() {
  if (!ClaimFirstInstance(Instance, this)) return;
  LoadIncrements();
}

void LevelUpProgressManager::OnDestroy() { ReleaseInstance(Instance, this); }

void LevelUpProgressManager::LoadIncrements() {
  Increment* all[] = {&dropSpeed, &offlineIncome, &stunBullet, &richochet, &increaseDmg, &lightning, &clone};
  DataArray<Increment> doc;
  const std::string text = RemoteConfigManager::GetJsonString("Increments");
  std::string error;
  if (!text.empty() && !engine::JsonRead(text, doc, &error)) engine::Log::Error("Increments: {}", error);
  for (int i = 0; i < kIncrementTypeCount; ++i) {
    const auto type = static_cast<IncrementType>(i);
    const std::string id(ToString(type));
    Increment& inc = *all[i];
    inc = Increment{};
    inc.id = id;
    for (const Increment& entry : doc.data)
      if (entry.id == std::string_view(id)) {
        inc.displayName = entry.displayName;
        inc.info = entry.info;
        inc.bgColor = entry.bgColor;
        inc.levelValues = entry.levelValues;
      }
    if (auto saved = SaveSystem::LoadData<Increment>(id)) inc.level = saved->level;
    incrementDictionary[type] = &inc;
  }
}

double LevelUpProgressManager::GetIncrementValue(IncrementType type) const {
  auto it = incrementDictionary.find(type);
  return it == incrementDictionary.end() ? 0.0 : it->second->CurrentValue();
}

void LevelUpProgressManager::IncreaseLevel(IncrementType type) {
  auto it = incrementDictionary.find(type);
  if (it == incrementDictionary.end()) return;
  ++it->second->level;
  SaveSystem::SaveData(*it->second, std::string(ToString(type)));
}

void LevelUpProgressManager::FixedUpdate() {
  if (Instance != this) return;
  weightShuffleTimer += engine::Time::deltaTime();
  if (weightShuffleTimer >= weightShuffleTime) {
    weightShuffleTimer = 0;
    PelkoBullet::ShuffleWeights();
  }
}

}  // namespace game
