#pragma once
#include "engine/core/Behaviour.h"

namespace game {

/// The door to the vibration motor. Only the package-wide switch exists so far.
class HapticManager final : public engine::Behaviour {
 public:
  static HapticManager* Instance;
  /// The haptics package's global enable flag (the player's vibration preference sets it).
  static bool hapticsEnabled;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
