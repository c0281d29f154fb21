#pragma once
#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace game {

/// Names of the interface sounds; the enumeration name is what animations and buttons pass.
enum class SoundTrigger : int { Switch = 0 };

/// The audio source of each interface sound (set in the scene).
using Sounds = std::map<SoundTrigger, engine::Ref<engine::AudioSource>>;

/// Plays the interface sounds by trigger. The first instance is `Instance` and survives scene
/// loads. Main thread only.
class SoundManager final : public engine::Behaviour {
 public:
  static SoundManager* Instance;

  Sounds sounds;
  /// The speaker clip each trigger also plays, where a sound device is open (set in the scene).
  std::map<SoundTrigger, std::string> clips;

  /// Plays the trigger's source from its start, unless asked not to while it (or any interface
  /// sound) is playing. A trigger without a source plays nothing.
  void PlaySound(SoundTrigger soundTrigger, bool onlyIfThisSoundNotPlaying = false, bool onlyIfNoSoundsPlaying = false);
  /// Plays the source of the trigger named exactly `sound`; any other text plays nothing.
  void TryPlaySound(const std::string& sound);

  void OnCreate() override;
  void OnDestroyed() override;
};

}  // namespace game
