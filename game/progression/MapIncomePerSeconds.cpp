/*
 * Keeps one income figure per map and writes the whole table on each change. Load returns a
 * separate copy, so a change made through one copy does not show in another.
 */
#include "game/progression/MapIncomePerSeconds.h"

#include "game/core/GameManager.h"
#include "game/core/SaveSystem.h"

namespace game {

namespace {
int CurrentMap() { return GameManager::Instance ? GameManager::Instance->map : 0; }
}  // namespace

MapIncomePerSeconds MapIncomePerSeconds::Load() {
  MapIncomePerSeconds out;
  if (auto saved = SaveSystem::LoadData<DataArray<IncomePerSecond>>(fileName)) out.data = std::move(saved->data);
  return out;
}

void MapIncomePerSeconds::Save() const {
  // The cast saves the same record type that Load asks for.
  SaveSystem::SaveData(static_cast<const DataArray<IncomePerSecond>&>(*this), fileName);
}

void MapIncomePerSeconds::SetIncomePerSecondForCurrentMap(double incomePerSecond) {
  const int map = CurrentMap();
  bool found = false;
  for (auto& entry : data)
    if (entry.map == map) {
      entry.incomePerSecond = incomePerSecond;
      found = true;
      break;
    }
  if (!found) data.push_back({map, incomePerSecond});
  Save();
}

// With 5 on map 0 and 8 on map 1, the current one, this gives 13, or 5 without the current map.
double MapIncomePerSeconds::GetIncomePerSecondsOnAllMaps(bool includeCurrent) const {
  const int map = CurrentMap();
  double sum = 0;
  for (const auto& entry : data)
    if (includeCurrent || entry.map != map) sum += entry.incomePerSecond;
  return sum;
}

}  // namespace game
