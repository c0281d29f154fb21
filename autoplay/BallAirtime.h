#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/io/RunFigures.h"

namespace autoplay {

/// Watches how long each ball stays in play, from the bumper to the collector (or the bottom of
/// the destruct stage). A ball that turret fire holds up shows here as one that never leaves.
class BallAirtime final : public engine::Behaviour {
 public:
  /// A ball in play longer than this is one a player would call stuck.
  static constexpr float kStuckSeconds = 10.0f;
  /// The longest time any ball has been in play so far (game seconds).
  static const engine::RunFigure longestSeconds;
  /// Balls that stayed in play longer than kStuckSeconds.
  static const engine::RunFigure stuckBalls;
  void OnFrame() override;

 private:
  using Age = std::pair<const engine::GameObject*, float>;
  // Sorted by ball, so that a frame finds each ball's age by a binary search; the two lists swap
  // every frame and keep their capacity, so a steady frame allocates nothing.
  std::vector<Age> ages_, next_;
  std::vector<engine::GameObject*> inPlay_;
};

}  // namespace autoplay
