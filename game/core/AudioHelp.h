#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

/// Plays one audio source from a scene button. Main thread only.
class AudioHelp final : public engine::Behaviour {
 public:
  /// The source to play; when unset at OnCreate, the one on this object.
  engine::Ref<engine::AudioSource> source;

  void Play();
  void OnCreate() override;
};

}  // namespace game
