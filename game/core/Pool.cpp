/*
 * Moves instances between a free queue and an in-use list. Initialize fills the queue with
 * inactive objects, Spawn takes from its front or creates an object when it is empty, and DeSpawn
 * puts a returned object at its end.
 */
#include "game/core/Pool.h"

#include <algorithm>

namespace game {
namespace {
const engine::Vec3 kParkedPosition(0.0f, 0.0f, 100.0f);
}

engine::GameObject* Pool::Create() {
  return engine::Instantiate(ObjectPrefab, kParkedPosition, engine::Quat(1, 0, 0, 0), m_ObjectsParent);
}

void Pool::Initialize(engine::Transform* objectsParent) {
  m_FreeObjects.clear();
  m_LockedObjects.clear();
  m_ObjectsParent = objectsParent;
  for (int i = 0; i < initialPoolCount; ++i) {
    engine::GameObject* go = Create();
    if (!go) break;
    m_FreeObjects.push_back(go);
    go->SetActive(false);
  }
  currentPoolCount = initialPoolCount;
}

engine::GameObject* Pool::Spawn(engine::Vec3 position, engine::Quat rotation) {
  engine::GameObject* go = nullptr;
  // Repeats because a queued object may have been destroyed while it waited: such an entry is
  // dropped and the next one tried, until the queue runs out and Create is asked.
  for (;;) {
    if (!m_FreeObjects.empty()) {
      go = m_FreeObjects.front().get();
      m_FreeObjects.pop_front();
    } else {
      go = Create();
      if (!go) return nullptr;
    }
    currentPoolCount = static_cast<int>(m_FreeObjects.size() + m_LockedObjects.size());
    if (go && !go->destroying()) break;
    currentPoolCount -= 1;  // destroyed by a scene change or by code meanwhile
  }
  m_LockedObjects.push_back(go);
  // Posed before activation, so that code run by activation sees the new pose and not the parked
  // or last used one.
  go->transform().SetPosition(position);
  go->transform().SetRotation(rotation);
  go->SetActive(true);
  return go;
}

void Pool::DeSpawn(engine::GameObject* despawnObject) {
  auto it = std::find_if(m_LockedObjects.begin(), m_LockedObjects.end(),
                         [&](const engine::Ref<engine::GameObject>& r) { return r.get() == despawnObject; });
  // A second return of the same object ends here, which keeps it from being queued twice and
  // handed to two callers.
  if (!despawnObject || it == m_LockedObjects.end()) return;
  despawnObject->SetActive(false);
  despawnObject->transform().SetParent(m_ObjectsParent);
  m_LockedObjects.erase(it);
  m_FreeObjects.push_back(despawnObject);
}

}  // namespace game
