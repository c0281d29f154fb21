#include "game/balls/BallHitTimer.h"

#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace game {

float BallHitTimer::hapticTimer = 0;
float BallHitTimer::hapticFreqTimer = 0;
int BallHitTimer::shotTime = 0;
bool BallHitTimer::canActivateHaptic = false;
bool BallHitTimer::canIncreaseFreq = false;
static engine::StaticReset resetBallHitTimer([] {
  BallHitTimer::hapticTimer = BallHitTimer::hapticFreqTimer = 0;
  BallHitTimer::shotTime = 0;
  BallHitTimer::canActivateHaptic = BallHitTimer::canIncreaseFreq = false;
});

void BallHitTimer::Update() {
  hapticTimer += engine::Time::deltaTime();
  hapticFreqTimer += engine::Time::deltaTime();
  canActivateHaptic = hapticTimer > hapticTime;
  canIncreaseFreq = hapticFreqTimer < hapticFrequencyIncreaseTime;
}

}  // namespace game
