/*
 * Decides from two shared clocks whether a ball hit vibrates and at what frequency. OnFrame
 * advances the clocks and derives two flags; OnHit reads those flags, and a counted hit restarts
 * both clocks.
 */
#include "game/balls/BallHitTimer.h"

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "game/core/HapticManager.h"

#include <algorithm>

namespace game {

float BallHitTimer::hapticTimer = 0;
float BallHitTimer::hapticFreqTimer = 0;
int BallHitTimer::shotTime = 0;
bool BallHitTimer::canActivateHaptic = false;
bool BallHitTimer::canIncreaseFreq = false;
// The shared haptic timers of ball hits.
static engine::StaticReset resetBallHitTimer([] {
  BallHitTimer::hapticTimer = BallHitTimer::hapticFreqTimer = 0;
  BallHitTimer::shotTime = 0;
  BallHitTimer::canActivateHaptic = BallHitTimer::canIncreaseFreq = false;
});

void BallHitTimer::OnHit(bool vibrate) {
  auto pulse = [vibrate] {
    if (!vibrate) return;
    // Five hits into a series t is 5 / 20 = 0.25, so the frequency is 0.2 + 0.4 * 0.25 = 0.3.
    const float t = std::clamp(static_cast<float>(shotTime) / maxHit, 0.0f, 1.0f);
    if (HapticManager::Instance) HapticManager::Instance->ActivateHapticFrequency(minFreq + (maxFreq - minFreq) * t);
  };
  if (!canIncreaseFreq) {
    // The series has lapsed, so this hit starts again from the lowest frequency.
    shotTime = 0;
    if (canActivateHaptic) {
      ResetTimers();
      pulse();
    }
  } else if (canActivateHaptic) {
    ResetTimers();
    ++shotTime;
    pulse();
  }
}

void BallHitTimer::OnFrame() {
  hapticTimer += engine::Time::deltaTime();
  hapticFreqTimer += engine::Time::deltaTime();
  canActivateHaptic = hapticTimer > hapticTime;
  canIncreaseFreq = hapticFreqTimer < hapticFrequencyIncreaseTime;
}

}  // namespace game
