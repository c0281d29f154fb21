#pragma once
#include "engine/core/Behaviour.h"

namespace game {

/// The turret economy. Only what the game state calls exists so far.
class TurretManager final : public engine::Behaviour {
 public:
  static TurretManager* Instance;

  void UpdateIncomePerSecond() { ++updateIncomePerSecondCalls; }
  int updateIncomePerSecondCalls = 0;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
