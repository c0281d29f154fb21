#include "game/board/TurretManager.h"

#include "engine/core/Statics.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/Singleton.h"
#include "game/progression/LevelLoader.h"
#include "game/turrets/Turret.h"

namespace game {

TurretManager* TurretManager::Instance = nullptr;
float TurretManager::damageMultiplier = 10;
static engine::StaticReset resetTurretManager([] {
  TurretManager::Instance = nullptr;
  TurretManager::damageMultiplier = 10;
});

namespace {
bool DestructStage() { return LevelLoader::Instance && LevelLoader::Instance->mapState == MapState::Destruct; }
std::string StageFile(const char* name) { return (DestructStage() ? std::string("d_") : std::string()) + name; }
std::string MapFolder() { return GameManager::Instance ? GameManager::Instance->mapString() : "map_0"; }
}  // namespace

void TurretManager::Awake() {
  if (!ClaimFirstInstance(Instance, this)) return;
  if (auto saved = SaveSystem::LoadDataJson<BallIncomesWithTime>(StageFile(recentBallIncomesFile), MapFolder()))
    recentBallIncomes = std::move(*saved);
}

void TurretManager::Start() {
  if (Instance != this) return;
  damageMultiplier = RemoteConfigManager::GetFloat("TurretDamageMultiplier", 10);
}

void TurretManager::OnDestroy() { ReleaseInstance(Instance, this); }

engine::Transform* TurretManager::CreateTurret(int level, engine::Vec3 position, TurretType turretType) {
  engine::GameObject* go = engine::Instantiate(turretPrefab, position);
  if (!go) return nullptr;
  if (auto* turret = go->GetComponent<Turret>()) turret->Initialize(level, DestructStage(), true, turretType);
  return &go->transform();
}

void TurretManager::AddBallIncome(double income) {
  const int t = GameManager::Instance ? GameManager::Instance->totalSecondsPlayed : 0;
  recentBallIncomes.incomes.push_back({t, income});
  SaveSystem::SaveDataJson(recentBallIncomes, StageFile(recentBallIncomesFile), MapFolder());
}

}  // namespace game
