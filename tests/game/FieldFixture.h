/*
 * Adds the playing field's managers and ball pools to the world and game state that GameTest
 * provides, so a test can spawn balls and turrets without loading a scene. SetUp has to run before
 * MakeBall, which takes its balls from the pooler's Instance.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/balls/BallNew.h"
#include "game/board/TurretManager.h"
#include "game/core/ObjectPooler.h"
#include "game/progression/LevelLoader.h"
#include "game/progression/LevelUpProgressManager.h"
#include "game/assembly/FieldTemplates.h"
#include "game/assembly/GameLayers.h"
#include "tests/game/GameFixture.h"

namespace game::testing {

/// The game state plus the field's managers and pools, without the scene's layout.
class FieldTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    DefineGameLayers();
    gm = &StartGame();
    engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    progress = engine::GameObject::Create("LevelUp")->AddComponent<LevelUpProgressManager>();
    auto* pooler = engine::GameObject::Create("Pooler")->AddComponent<ObjectPooler>();
    // The pools and the turret prefab are set before the Step below, so the managers' first frame
    // already has them.
    pooler->m_PoolableObjectDictionary = FieldTemplates::MakePools();
    turrets = engine::GameObject::Create("TurretManager")->AddComponent<TurretManager>();
    turrets->turretPrefab = FieldTemplates::TurretTemplate();
    Step();
  }

  /// A ball in play at `at` worth `value`, held still unless `falling`.
  BallNew* MakeBall(double value, engine::Vec3 at = {0, 0, 0}, bool falling = false) {
    auto* go = ObjectPooler::Instance->SpawnObject(PooleableObject::Ball, at, engine::Quat(1, 0, 0, 0));
    auto* ball = go->GetComponent<BallNew>();
    ball->Initialize(value);
    ball->InitialPipeHit();
    // Comes after Initialize and InitialPipeHit so that neither can undo it. A falling ball keeps
    // its own gravity scale, but the spin is cleared for both kinds.
    if (!falling) ball->rb2d->SetGravityScale(0);
    ball->rb2d->SetAngularVelocity(0);
    return ball;
  }

  // Set in SetUp and not owned here: the objects belong to the world, and TearDown destroys the
  // game manager's.
  GameManager* gm = nullptr;
  LevelUpProgressManager* progress = nullptr;
  TurretManager* turrets = nullptr;
};

}  // namespace game::testing
