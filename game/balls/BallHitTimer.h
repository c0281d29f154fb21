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

  static void ResetTimers() { hapticTimer = hapticFreqTimer = 0; }
  void Update() override;
};

}  // namespace game
