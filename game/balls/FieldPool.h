#pragma once
#include "engine/core/GameObject.h"
#include "game/core/PooleableObject.h"

namespace game {

/// An instance of `kind` from the scene's pooler at the pose, or null (logged by the pooler)
/// when the scene has no pooler or no pool of that kind.
engine::GameObject* SpawnPooled(PooleableObject kind, engine::Vec3 position,
                                engine::Quat rotation = engine::Quat(1, 0, 0, 0));
/// Gives `obj` back to its pool; without a pooler the object is simply switched off.
void DespawnPooled(PooleableObject kind, engine::GameObject* obj);

}  // namespace game
