#include "game/gears/GearManager.h"

#include "engine/audio/Haptics.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/spline/SplineFollower.h"
#include "game/balls/BallDropperNew.h"
#include "game/gears/CreatePoint.h"

namespace game {

GearManager* GearManager::Instance = nullptr;
float GearManager::timeMultiplier = 1;
int GearManager::turnAmount = 0;
static engine::StaticReset resetGearManager([] {
  GearManager::Instance = nullptr;
  GearManager::timeMultiplier = 1;
  GearManager::turnAmount = 0;
});

void GearManager::Awake() { Instance = this; }

void GearManager::Start() {
  if (!ballDropperNew) ballDropperNew = BallDropperNew::Instance;
  // Starting at the interval makes the first ball come on the first frame.
  createTimer = ballDropperNew ? ballDropperNew->frequency() : 0;
}

void GearManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GearManager::Update() { CheckTimer(); }

void GearManager::CheckTimer() {
  const float dt = engine::Time::deltaTime();
  createTimer += static_cast<double>(dt * timeMultiplier);
  turnTimer += dt * timeMultiplier;
  if (turnTimer > turnTime) {
    ++turnAmount;
    turnTimer = 0;
  }
  if (ballDropperNew && createTimer > ballDropperNew->frequency()) {
    CreateBall();
    createTimer = 0;
  }
}

void GearManager::CreateBall() {
  if (!ballDropperNew || createPoints.empty()) return;
  CreatePoint* point = createPoints[static_cast<size_t>(createPointIndex) % createPoints.size()];
  engine::Transform* ball =
      ballDropperNew->CreateBall(point->transform().position(), static_cast<int>(dollarValueIncrease) + 1);
  point->StartFollowing(ball, static_cast<float>(ballDropperNew->frequency() / timeMultiplier));
  ++createPointIndex;
}

void GearManager::IncreaseTurnSpeed() {
  ++speedUpTimes;
  speedUpTimer = speedUpTime;
  engine::Haptics::PlayPreset(engine::HapticPreset::LightImpact);
}

void GearManager::LateUpdate() {
  speedUpTimer -= engine::Time::deltaTime();
  timeMultiplier = speedUpTimer <= 0 ? 1.0f : 2.0f;
  if (!ballDropperNew) return;
  const float duration = static_cast<float>(ballDropperNew->frequency() / timeMultiplier);
  for (CreatePoint* p : createPoints)
    if (p && p->splineFollower) p->splineFollower->SetFollowDuration(duration);
}

}  // namespace game
