#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"

namespace engine {
class SplineFollower;
}

namespace game {

class BallNew;
class SpecialBall;

/// A pipe mouth: carries a new ball along its path, held kinematic, and lets it fall at the end.
class CreatePoint final : public engine::Behaviour {
 public:
  engine::SplineFollower* splineFollower = nullptr;
  engine::Ref<BallNew> ballNew;
  engine::Ref<SpecialBall> specialBall;
  /// The ball on the path, normal or special.
  engine::Ref<engine::GameObject> carried;

  void StartFollowing(engine::Transform* ball, float followTime);
  /// The end of the path: releases the ball and rewinds.
  void Reset();

  void OnStart() override;
  void OnDestroyed() override;

 private:
  engine::Subscription endReached;
};

}  // namespace game
