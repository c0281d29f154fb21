#include "game/core/ObjectPooler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace game {

ObjectPooler* ObjectPooler::Instance = nullptr;
static engine::StaticReset resetObjectPooler([] { ObjectPooler::Instance = nullptr; });

void ObjectPooler::Awake() {
  if (!Instance) {
    engine::DontDestroyOnLoad(&gameObject());
  } else if (Instance != this) {
    engine::Destroy(&Instance->gameObject());
  }
  Instance = this;
  for (auto& [kind, pool] : m_PoolableObjectDictionary) {
    engine::GameObject* holder = engine::GameObject::Create(std::string(ToString(kind)), &transform());
    pool.Initialize(&holder->transform());
  }
}

void ObjectPooler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

Pool* ObjectPooler::FindPool(PooleableObject kind) {
  for (auto& [k, pool] : m_PoolableObjectDictionary)
    if (k == kind) return &pool;
  return nullptr;
}

engine::GameObject* ObjectPooler::SpawnObject(PooleableObject pooleableObject, engine::Vec3 position, engine::Quat rotation) {
  Pool* pool = FindPool(pooleableObject);
  if (!pool) {
    engine::Log::Error("ObjectPooler: no pool for {}", ToString(pooleableObject));
    return nullptr;
  }
  return pool->Spawn(position, rotation);
}

void ObjectPooler::DeSpawnObject(PooleableObject pooleableObject, engine::GameObject* despawnObject) {
  Pool* pool = FindPool(pooleableObject);
  if (!pool) {
    engine::Log::Error("ObjectPooler: no pool for {}", ToString(pooleableObject));
    return;
  }
  pool->DeSpawn(despawnObject);
}

}  // namespace game
