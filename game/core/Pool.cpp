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
  m_LockedAddresses.clear();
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
  m_LockedAddresses.push_back(go);
  go->transform().SetPosition(position);
  go->transform().SetRotation(rotation);
  go->SetActive(true);
  return go;
}

void Pool::DeSpawn(engine::GameObject* despawnObject) {
  if (!despawnObject) return;
  // From the newest: what goes back soonest (a bullet, a flash) was taken last. A live object is
  // in the list once, so the direction finds the same entry.
  for (size_t i = m_LockedAddresses.size(); i-- > 0;) {
    // An address alone may be that of an object destroyed meanwhile and made anew.
    if (m_LockedAddresses[i] != despawnObject || m_LockedObjects[i].get() != despawnObject) continue;
    despawnObject->SetActive(false);
    despawnObject->transform().SetParent(m_ObjectsParent);
    // The in-use list has no order anyone reads: the last one takes the slot.
    m_LockedObjects[i] = std::move(m_LockedObjects.back());
    m_LockedObjects.pop_back();
    m_LockedAddresses[i] = m_LockedAddresses.back();
    m_LockedAddresses.pop_back();
    m_FreeObjects.push_back(despawnObject);
    return;
  }
}

}  // namespace game
