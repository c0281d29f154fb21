#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class CreatePoint;
class BallDropperNew;

/// The gear board's manager. So far its machine clock: turns, the speed-up and one ball per
/// drop interval to the pipe mouths in turn.
class GearManager final : public engine::Behaviour {
 public:
  static GearManager* Instance;
  static float timeMultiplier;
  static int turnAmount;

  double createTimer = 0;
  float turnTimer = 0;
  float turnTime = 4;
  int createPointIndex = 0;
  float speedUpTime = 0.5f;
  float speedUpTimer = 0;
  int speedUpTimes = 0;
  std::vector<CreatePoint*> createPoints;
  BallDropperNew* ballDropperNew = nullptr;
  /// Added to every ball's value; the gear board computes it (0 while no gear turns).
  double dollarValueIncrease = 0;

  void CheckTimer();
  void CreateBall();
  void IncreaseTurnSpeed();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
};

}  // namespace game
