/*
 * Sends each spawn and return to the pool of its kind, and sets those pools up when the component
 * wakes. Both calls go through FindPool, which keeps an index from kind to table position. The
 * table has to be filled before OnCreate, which gives each pool its parent and first instances.
 */
#include "game/core/ObjectPooler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace game {

ObjectPooler* ObjectPooler::Instance = nullptr;
// The instance.
static engine::StaticReset resetObjectPooler([] { ObjectPooler::Instance = nullptr; });

void ObjectPooler::OnCreate() {
  if (!Instance) {
    engine::KeepAcrossScenes(&gameObject());
  } else if (Instance != this) {
    engine::Destroy(&Instance->gameObject());
  }
  Instance = this;
  for (auto& [kind, pool] : m_PoolableObjectDictionary) {
    engine::GameObject* holder = engine::GameObject::Create(std::string(ToString(kind)), &transform());
    pool.Initialize(&holder->transform());
  }
}

void ObjectPooler::OnDestroyed() {
  // Once a newer pooler has taken over, the end of the old one must not clear the pointer to it.
  if (Instance == this) Instance = nullptr;
}

Pool* ObjectPooler::FindPool(PooleableObject kind) {
  auto& table = m_PoolableObjectDictionary;
  const auto slot = static_cast<size_t>(kind);
  const auto indexed = [&]() -> Pool* {
    if (slot >= poolIndex_.size() || poolIndex_[slot] < 0) return nullptr;
    auto& [k, pool] = table[static_cast<size_t>(poolIndex_[slot])];
    // The table is public and can be edited without changing size, so the kind is checked again; a
    // mismatch leads to a rebuild.
    return k == kind ? &pool : nullptr;
  };
  if (indexedPools_ == table.size())
    if (Pool* pool = indexed()) return pool;
  poolIndex_.clear();
  for (size_t i = 0; i < table.size(); ++i) {
    const auto k = static_cast<size_t>(table[i].first);
    if (k >= poolIndex_.size()) poolIndex_.resize(k + 1, -1);
    // Kinds 2, 0, 2 give the index 1, -1, 0: kind 0 is at position 1, kind 1 has no pool, and kind
    // 2 keeps position 0.
    if (poolIndex_[k] < 0) poolIndex_[k] = static_cast<int>(i);  // the first of a kind, as a scan finds it
  }
  indexedPools_ = table.size();
  return indexed();
}

engine::GameObject* ObjectPooler::SpawnObject(PooleableObject pooleableObject, engine::Vec3 position,
                                              engine::Quat rotation) {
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
