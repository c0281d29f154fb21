#pragma once
#include <deque>
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

/// The instances of one pooled kind: free ones (inactive, reused oldest-returned first) and
/// in-use ones. Grows on demand, never shrinks. Owned by the ObjectPooler.
class Pool {
 public:
  engine::Template ObjectPrefab;
  int initialPoolCount = 0;
  /// Free plus in-use instances, for display.
  int currentPoolCount = 0;

  /// Creates the initial instances, inactive, under `objectsParent`.
  void Initialize(engine::Transform* objectsParent);
  /// An active instance placed at the pose; null when the template makes nothing.
  engine::GameObject* Spawn(engine::Vec3 position, engine::Quat rotation);
  /// Takes back an instance that this pool handed out; anything else is left alone.
  void DeSpawn(engine::GameObject* despawnObject);

  size_t freeCount() const { return m_FreeObjects.size(); }
  size_t inUseCount() const { return m_LockedObjects.size(); }

 private:
  engine::GameObject* Create();
  std::deque<engine::Ref<engine::GameObject>> m_FreeObjects;
  std::vector<engine::Ref<engine::GameObject>> m_LockedObjects;
  engine::Transform* m_ObjectsParent = nullptr;
};

}  // namespace game
