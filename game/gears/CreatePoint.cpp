#include "game/gears/CreatePoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tween.h"
#include "game/balls/BallNew.h"
#include "game/balls/SpecialBall.h"

namespace game {

void CreatePoint::Start() {
  if (splineFollower) endReached = splineFollower->onEndReached.Connect([this] { Reset(); });
}

void CreatePoint::OnDestroy() { endReached.Reset(); }

void CreatePoint::StartFollowing(engine::Transform* ball, float followTime) {
  if (!ball) return;
  // A ball still riding when the next one comes is let go first, so none is carried twice.
  if (ballNew || specialBall) Reset();
  if (splineFollower) {
    splineFollower->Rewind();
    splineFollower->SetFollowDuration(followTime);
    splineFollower->Play();
  }
  ball->SetParent(splineFollower ? &splineFollower->transform() : &transform(), false);
  ball->SetLocalPosition(engine::Vec3(0.0f));
  ballNew = ball->gameObject().GetComponent<BallNew>();
  specialBall = ball->gameObject().GetComponent<SpecialBall>();
  if (ballNew) ballNew->OnFactoryCreate();
  if (specialBall) specialBall->OnFactoryCreate();
}

void CreatePoint::Reset() {
  if (BallNew* ball = ballNew.get()) {
    if (ball->rb2d) ball->rb2d->SetIsKinematic(false);
    ball->transform().SetParent(nullptr, true);
  }
  if (SpecialBall* special = specialBall.get()) {
    if (special->rb2d) special->rb2d->SetIsKinematic(false);
    special->transform().SetParent(nullptr, true);
  }
  ballNew.reset();
  specialBall.reset();
  engine::Tweens::PunchScale(transform(), engine::Vec3(0.15f), 0.2f);
  if (splineFollower) {
    splineFollower->Rewind();
    splineFollower->Stop();
  }
}

}  // namespace game
