#pragma once
#include "engine/core/Behaviour.h"

namespace game {

/// The level-up bar. Only what the game state calls exists so far.
class LevelUpProgressManager final : public engine::Behaviour {
 public:
  static LevelUpProgressManager* Instance;

  /// Entering a new currency starts the bar over.
  void ResetTarget() { ++resetTargetCalls; }
  int resetTargetCalls = 0;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
