/*
 * Lets pooled sounds and particle effects hand their own object back to the ObjectPooler. A sound
 * adds up frame time until its lifetime is reached, while an effect waits for its particle
 * system's stopped signal. Without a pooler the return does nothing.
 */
#include "game/core/PoolableSound.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "game/core/ObjectPooler.h"

namespace game {
namespace {
void ParseInto(const std::string& name, PooleableObject& kind) {
  // A name that does not parse leaves the kind as it was.
  if (auto parsed = ParsePooleableObject(name)) {
    kind = *parsed;
    engine::Log::Debug("Success");
  } else {
    engine::Log::Debug("Wrong Name");
  }
}
void ReturnToPool(PooleableObject kind, engine::GameObject& go) {
  if (ObjectPooler::Instance) ObjectPooler::Instance->DeSpawnObject(kind, &go);
}
}  // namespace

void PoolableSound::OnSpawn() {
  playbackTime = 0.0f;
  isPlaying = true;
}

void PoolableSound::OnFrame() {
  timer += engine::Time::deltaTime();
  if (isPlaying) playbackTime += engine::Time::deltaTime();
  if (lifeTime <= timer) {
    // OnSpawn does not touch the timer, so it is zeroed here for the next use. With a lifetime of
    // 0.5 and frames of 0.2 seconds, the return comes on the third frame.
    timer = 0.0f;
    isPlaying = false;
    ReturnToPool(pooleableObjectType, gameObject());
  }
}

void PoolableSound::HelpGetPoolableType() { ParseInto(tmpPoolableName, pooleableObjectType); }

void SpawnableParticleSystemHelper::OnCreate() {
  if (auto* particles = GetComponent<engine::ParticleSystem>())
    stopped_ = particles->stopped.Connect([this] { OnParticleSystemStopped(); });
}

void SpawnableParticleSystemHelper::OnParticleSystemStopped() { ReturnToPool(pooleableType, gameObject()); }
void SpawnableParticleSystemHelper::HelpGetPoolableType() { ParseInto(tmpPoolableName, pooleableType); }

}  // namespace game
