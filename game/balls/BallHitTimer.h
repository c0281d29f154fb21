#pragma once
#include "engine/core/Behaviour.h"

namespace game {

/// Paces the vibration of hits: one pulse at most every 0.2 s, climbing in frequency while hits
/// keep coming within 0.4 s. All state is shared; one instance per scene advances it.
class BallHitTimer final : public engine::Behaviour {
 public:
  static float hapticTimer, hapticFreqTimer;
  static int shotTime;
  static bool canActivateHaptic, canIncreaseFreq;
  static constexpr float hapticTime = 0.2f;
  static constexpr float hapticFrequencyIncreaseTime = 0.4f;

  static constexpr float minFreq = 0.2f, maxFreq = 0.6f;
  static constexpr int maxHit = 20;

  static void ResetTimers() { hapticTimer = hapticFreqTimer = 0; }
  /// A hit: advances the shared pacing and, when `vibrate` and a pulse is due, plays one whose
  /// frequency climbs with the hits of the current series.
  static void OnHit(bool vibrate);
  void OnFrame() override;
};

}  // namespace game
