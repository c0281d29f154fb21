/*
 * Null-tolerant wrappers that let field code spawn and despawn without checking for a pooler
 * first.
 */
#include "game/balls/FieldPool.h"

#include "game/core/ObjectPooler.h"

namespace game {

engine::GameObject* SpawnPooled(PooleableObject kind, engine::Vec3 position, engine::Quat rotation) {
  if (!ObjectPooler::Instance) return nullptr;
  return ObjectPooler::Instance->SpawnObject(kind, position, rotation);
}

void DespawnPooled(PooleableObject kind, engine::GameObject* obj) {
  if (!obj) return;
  // A kind without a pool takes the switch-off path too.
  if (ObjectPooler::Instance && ObjectPooler::Instance->FindPool(kind))
    ObjectPooler::Instance->DeSpawnObject(kind, obj);
  else obj->SetActive(false);
}

}  // namespace game
