#include "game/board/TurretManager.h"

#include "engine/core/Statics.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/Singleton.h"
#include "game/progression/LevelLoader.h"
#include "game/turrets/Turret.h"
#include "game/board/MergeArea.h"
#include "game/board/MergePlace.h"
#include "engine/core/GameObject.h"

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

void TurretManager::CreateTurret(int lvl, bool /*byAddGunButton*/, TurretType turretType) {
  if (!mergeArea || !mergeArea->CanAddTurret()) return;
  mergeArea->GetMergePlace()->OnCreateTurret(lvl, turretType);
}

engine::Transform* TurretManager::CreateTurretForStart(int level, engine::Vec3 position, TurretType turretType) {
  return CreateTurret(level, position, turretType);
}

void TurretManager::OnMerge(int /*level*/) {}

void TurretManager::TurretGOsChange() {
  int highest = 0;
  const bool destruct = DestructStage();
  for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("Turret"))
    if (auto* t = go->GetComponent<Turret>(); t && t->isDestructTurret == destruct)
      highest = std::max(highest, t->turretData.level);
  if (mergeArea)
    for (MergePlace* place : mergeArea->mergePlaces) highest = std::max(highest, place->data.level);
  maxTurretLevel = highest;
}

}  // namespace game
