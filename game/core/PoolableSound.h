#pragma once
#include <limits>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "game/core/PooleableObject.h"

namespace game {

/// A pooled sound that returns itself to its pool once its clip has played.
class PoolableSound final : public engine::Behaviour {
 public:
  /// Length of the clip in seconds (the audio source's clip).
  float clipLength = 0.0f;
  PooleableObject pooleableObjectType = PooleableObject::PopSound;
  float lifeTime = std::numeric_limits<float>::max();
  float timer = 0.0f;
  /// Playback position and state of the audio source.
  float playbackTime = 0.0f;
  bool isPlaying = false;
  std::string tmpPoolableName;

  /// Plays the clip from its start; call right after spawning.
  void OnSpawn();
  /// Edit-time helper: sets the kind from tmpPoolableName, logging "Success" or "Wrong Name".
  void HelpGetPoolableType();

  void OnCreate() override { lifeTime = clipLength; }
  void OnFrame() override;
};

/// A pooled particle effect that returns itself when the particle system on its object stops.
class SpawnableParticleSystemHelper final : public engine::Behaviour {
 public:
  PooleableObject pooleableType = PooleableObject::PopVfx;
  std::string tmpPoolableName;

  void OnParticleSystemStopped();
  void HelpGetPoolableType();

  void OnCreate() override;

 private:
  engine::Subscription stopped_;
};

}  // namespace game
