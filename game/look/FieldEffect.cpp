/*
 * Counts a pooled effect's age and hands it back when its time is up.
 */
#include "game/look/FieldEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "game/balls/FieldPool.h"

namespace game {

void FieldEffect::OnActivate() {
  // A reused object still carries its last age.
  timer = 0;
  if (auto* ps = GetComponent<engine::ParticleSystem>()) ps->Restart();
}

void FieldEffect::OnFrame() {
  timer += engine::Time::deltaTime();
  if (timer >= lifeTime) DespawnPooled(kind, &gameObject());
}

}  // namespace game
