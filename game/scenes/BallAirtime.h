#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

/// Watches how long each ball stays in play, from the bumper to the collector (or the bottom of
/// the destruct stage). A ball that turret fire holds up shows here as one that never leaves.
class BallAirtime final : public engine::Behaviour {
 public:
  /// A ball in play longer than this is one a player would call stuck.
  static constexpr float kStuckSeconds = 10.0f;
  /// The longest time any ball has been in play so far (game seconds).
  static float longestSeconds;
  /// Balls that stayed in play longer than kStuckSeconds.
  static int64_t stuckBalls;
  static void RegisterStats();
  void Update() override;

 private:
  struct Age {
    float seconds = 0.0f;
    uint64_t frame = 0;  // the last Update that saw the ball in play
  };
  std::unordered_map<const engine::GameObject*, Age> ages_;
  uint64_t frame_ = 0;
  std::vector<engine::GameObject*> inPlay_;
};

}  // namespace game
