#pragma once

namespace game {

/// The timed boosts that the offers switch on. Only the two flags the field reads exist so far.
struct PromptsManager {
  static bool doubleIncomePowerActive;
  static bool doubleFireRatePowerActive;
};

}  // namespace game
