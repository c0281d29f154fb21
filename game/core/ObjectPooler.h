#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/Pool.h"
#include "game/core/PooleableObject.h"

namespace game {

/// One pool per kind, filled in the scene. A newer pooler replaces the older one as `Instance`.
class ObjectPooler final : public engine::Behaviour {
 public:
  static ObjectPooler* Instance;

  /// Kind to pool, in the scene's order. Fill before the pooler wakes.
  std::vector<std::pair<PooleableObject, Pool>> m_PoolableObjectDictionary;

  /// An active instance of `pooleableObject` at the pose; null (logged) when the scene has no
  /// pool of that kind.
  engine::GameObject* SpawnObject(PooleableObject pooleableObject, engine::Vec3 position, engine::Quat rotation);
  /// Returns an instance to its kind's pool; one that pool did not hand out stays as it is.
  void DeSpawnObject(PooleableObject pooleableObject, engine::GameObject* despawnObject);
  Pool* FindPool(PooleableObject kind);

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  // Where each kind stands in the table, for the lookups of every spawn and return; rebuilt
  // whenever an entry it names no longer holds that kind or the table grew.
  std::vector<int> poolIndex_;
  size_t indexedPools_ = 0;
};

}  // namespace game
