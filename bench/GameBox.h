#pragma once
// The game's own field in a walled box, for the benchmarks that measure the game's work beside
// Box2D's: the pools, the turret manager and the managers a shot and a ball reach, without a
// scene around them.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/assembly/FieldTemplates.h"
#include "game/assembly/GameLayers.h"
#include "game/balls/BallHitTimer.h"
#include "game/balls/BallNew.h"
#include "game/board/TurretManager.h"
#include "game/core/ObjectPooler.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/turrets/ChainLightning.h"
#include "game/turrets/Turret.h"

namespace bench {

constexpr float kBoxHalfWidth = 5.5f, kBoxHalfHeight = 9.5f;

struct GameBox {
  std::unique_ptr<engine::Engine> engine;
  game::TurretManager* turrets = nullptr;

  // `levelUps`: with the level-up manager, whose upgrades make special shots (clone shots add
  // balls to the box).
  GameBox(const std::string& folder, bool levelUps) {
    using namespace engine;
    EngineDef def;
    def.dataFolder = std::filesystem::temp_directory_path() / folder;
    def.seed = 11;
    engine = std::make_unique<Engine>(def);
    Log::SetEcho(false);
    game::DefineGameLayers();
    GameObject::Create("LevelLoader")->AddComponent<game::LevelLoader>();
    if (levelUps) GameObject::Create("LevelUp")->AddComponent<game::LevelUpProgressManager>();
    GameObject::Create("Lightning")->AddComponent<game::ChainLightning>();
    GameObject::Create("HitTimer")->AddComponent<game::BallHitTimer>();
    auto* pooler = GameObject::Create("Pooler")->AddComponent<game::ObjectPooler>();
    pooler->m_PoolableObjectDictionary = game::FieldTemplates::MakePools();
    turrets = GameObject::Create("TurretManager")->AddComponent<game::TurretManager>();
    turrets->turretPrefab = game::FieldTemplates::TurretTemplate();
    Wall({0, -kBoxHalfHeight}, {2 * kBoxHalfWidth, 0.4f});
    Wall({0, kBoxHalfHeight}, {2 * kBoxHalfWidth, 0.4f});
    Wall({-kBoxHalfWidth, 0}, {0.4f, 2 * kBoxHalfHeight});
    Wall({kBoxHalfWidth, 0}, {0.4f, 2 * kBoxHalfHeight});
    // Balls stay at the smallest size however their values grow, so the box holds its pile.
    game::BallNew::LoadSharedTables();
    game::BallNew::maxDollarValueForScale = 1e300;
  }

  static void AddBall(engine::Vec2 at) {
    engine::GameObject* go = game::ObjectPooler::Instance->SpawnObject(
        game::PooleableObject::Ball, engine::Vec3(at, 0.0f), engine::Quat(1, 0, 0, 0));
    auto* ball = go->GetComponent<game::BallNew>();
    ball->Initialize(1);
    ball->InitialPipeHit();
  }

  static int ShotsFired() {
    int n = 0;
    for (auto* t : engine::FindAll<game::Turret>()) n += t->shotsFired;
    return n;
  }

 private:
  static void Wall(engine::Vec2 at, engine::Vec2 size) {
    using namespace engine;
    GameObject* go = GameObject::Create("Frame");
    go->SetTag("Frame");
    go->SetLayer(Layers::NameToLayer("Frame"));
    go->transform().SetPosition(Vec3(at, 0.0f));
    go->AddComponent<BoxCollider2D>(size);
  }
};

}  // namespace bench
