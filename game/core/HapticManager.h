#pragma once
#include <vector>

#include "engine/audio/Haptics.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

namespace game {

/// The one door to the vibration motor: named presets for taps, merges and purchases, and the
/// emphasis pulse of ball hits. A remote switch ("UseHaptic") silences all of it for the run;
/// the player's vibration preference switches the haptics package itself. The first instance
/// is `Instance` and survives scene loads. Main thread only.
class HapticManager final : public engine::Behaviour {
 public:
  static HapticManager* Instance;
  /// The haptics package's global enable flag (the player's vibration preference sets it).
  static bool hapticsEnabled;
  /// Amplitude of every emphasis pulse.
  static constexpr float kEmphasisAmplitude = 0.3f;

  /// The remote switch, read once at creation.
  bool remoteUseHaptic = true;

  /// Plays `hapticType` unless the remote switch or the player has turned haptics off.
  void ActivateHaptic(engine::HapticPreset hapticType);
  /// One emphasis pulse of frequency `freq` (0.2 to 0.6 from the ball-hit pacing).
  void ActivateHapticFrequency(float freq);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
