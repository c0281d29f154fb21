#pragma once
#include <string>

#include "engine/core/Color.h"

namespace game {

/// The look of one offer in the popup window (set in the scene).
struct PopUpInfo {
  std::string iconSprite;
  std::string offerText;
  std::string claimText;
  /// May be filled at run time (the offline amount, for one).
  std::string extraInfo;
  engine::Color bg = engine::Color::White();
  engine::Color upperSide = engine::Color::White();
  engine::Color upperSideShadow = engine::Color::White();
};

}  // namespace game
