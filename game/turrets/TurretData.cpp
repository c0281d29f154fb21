/*
 * Loads the turret stat tables from remote configuration and answers stat queries from them.
 * LoadTurretData fills one table per turret type; each query then picks the table by type and the
 * entry by level. Parsed tables are shared through a cache by document key, and each turret works
 * on its own copies. Before loading, the tables are empty and queries return default stats.
 */
#include "game/turrets/TurretData.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/offers/PromptsManager.h"

namespace game {

namespace {
std::set<std::string> g_warned;
// Each turret made reads five tables: a document is parsed again only when its text changed.
struct ParsedTable {
  std::string text;
  TurretDataInfoWrapper table;
};
std::map<std::string, ParsedTable, std::less<>> g_parsed;
// The parsed tables and the warnings given, once per world.
engine::StaticReset resetWarned([] {
  g_warned.clear();
  g_parsed.clear();
});
}  // namespace

TurretDataInfo TurretDataInfoWrapper::GetData(int index) const {
  if (wrappedTurretDataInfo.empty()) return {};
  const int last = static_cast<int>(wrappedTurretDataInfo.size()) - 1;
  return wrappedTurretDataInfo[static_cast<size_t>(std::clamp(index, 0, last))];
}

// LoadTurretData reads these by position, so changing the order would give turret types each
// other's stats.
const std::vector<std::string>& TurretData::DocumentKeys() {
  static const std::vector<std::string> keys = {"TurretData", "TurretDataAddition", "TurretDataMultiplication",
                                                "TurretDataMissiles", "TurretDataMinigun"};
  return keys;
}

TurretDataInfoWrapper TurretData::LoadTable(const std::string& key) {
  TurretDataInfoWrapper table;
  std::string text = RemoteConfigManager::GetJsonString(key);
  // The cached table counts only while its text equals the current document, so changed
  // configuration is parsed again on the next load.
  if (auto it = g_parsed.find(key); it != g_parsed.end() && it->second.text == text) return it->second.table;
  std::string error;
  // The order matters: empty text is never parsed, and a document that parses but holds no entries
  // is refused as well.
  const bool ok = !text.empty() && engine::JsonRead(text, table, &error) && !table.wrappedTurretDataInfo.empty();
  if (ok) {
    // The text is moved because it is no longer needed; the table is copied because it is also
    // returned.
    g_parsed[key] = ParsedTable{std::move(text), table};
    return table;
  }
  // The insert succeeds only for a key not yet warned about. The fallback is not cached, so a
  // later valid document is still picked up.
  if (g_warned.insert(key).second)
    engine::Log::Error("Turret stats \"{}\" missing or malformed ({}); a one-level default table is used", key,
                       error.empty() ? "no entries" : error);
  return TurretDataInfoWrapper{{TurretDataInfo{}}};
}

void TurretData::SetLevel(int value) {
  if (GameManager::Instance) GameManager::Instance->SetLevelByTurretLevel(value);
  level = value;
}

const TurretDataInfoWrapper* TurretData::Wrapper() const {
  switch (static_cast<TurretType>(turretType)) {
    case TurretType::Default: return &turretDataInfoWrapper;
    case TurretType::DigitAddition: return &turretDataDigitAdditionWrapper;
    case TurretType::DigitMultiplication: return &turretDataDigitMultiplicationWrapper;
    case TurretType::DestructMissile: return &turretDataMissileWrapper;
    case TurretType::DestructMiniGun: return &turretDataMinigunWrapper;
  }
  // Reached when the stored int matches no turret type; GetTurretDataInfo then returns default
  // stats.
  return nullptr;
}

TurretDataInfo TurretData::GetTurretDataInfo() const {
  const TurretDataInfoWrapper* w = Wrapper();
  return w ? w->GetData(level) : TurretDataInfo{};
}

float TurretData::ShootTime() const {
  // Worked out on each call, so the reward affects a wait already under way: an interval of 1.0 s
  // becomes 0.5 s at once.
  return GetTurretDataInfo().shootTime * (PromptsManager::doubleFireRatePowerActive ? 0.5f : 1.0f);
}

void TurretData::LoadTurretData() {
  const auto& keys = DocumentKeys();
  turretDataInfoWrapper = LoadTable(keys[0]);
  turretDataDigitAdditionWrapper = LoadTable(keys[1]);
  turretDataDigitMultiplicationWrapper = LoadTable(keys[2]);
  turretDataMissileWrapper = LoadTable(keys[3]);
  turretDataMinigunWrapper = LoadTable(keys[4]);
}

}  // namespace game
