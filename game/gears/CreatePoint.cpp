#include "game/gears/CreatePoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tween.h"
#include "game/balls/BallNew.h"
#include "game/balls/SpecialBall.h"

namespace game {

void CreatePoint::OnStart() {
  if (splineFollower) endReached = splineFollower->onEndReached.Connect([this] { Reset(); });
}

void CreatePoint::OnDestroyed() { endReached.Reset(); }

void CreatePoint::StartFollowing(engine::Transform* ball, float followTime) {
  if (!ball) return;
  // A ball still riding when the next one comes is let go first, so none is carried twice.
  if (carried) Reset();
  if (splineFollower) {
    splineFollower->Rewind();
    splineFollower->SetFollowDuration(followTime);
    splineFollower->Play();
  }
  ball->SetParent(splineFollower ? &splineFollower->transform() : &transform(), false);
  ball->SetLocalPosition(engine::Vec3(0.0f));
  carried = &ball->gameObject();
  ballNew = ball->gameObject().GetComponent<BallNew>();
  specialBall = ball->gameObject().GetComponent<SpecialBall>();
  if (ballNew) ballNew->OnFactoryCreate();
  if (specialBall) specialBall->OnFactoryCreate();
}

void CreatePoint::Reset() {
  // Whatever the factory made (a normal or a special ball) is let go the same way.
  if (engine::GameObject* ball = carried.get()) {
    if (auto* rb = ball->GetComponent<engine::Rigidbody2D>()) rb->SetIsKinematic(false);
    ball->transform().SetParent(nullptr, true);
  }
  carried.reset();
  ballNew.reset();
  specialBall.reset();
  engine::Tweens::PunchScale(transform(), engine::Vec3(0.15f), 0.2f);
  if (splineFollower) {
    splineFollower->Rewind();
    splineFollower->Stop();
  }
}

}  // namespace game
