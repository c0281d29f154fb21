#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/board/PriceData.h"

namespace game {

class UpgradeButton;

/// Counts the clicks of the buy button and its progress level (not saved between runs).
class UpgradeButtonProgress final : public engine::Behaviour {
 public:
  int level = 0;
  int current = 0;
  /// Scene data; also the reward id of the progress advert.
  std::string name;
  PriceData maxArray;
  engine::Ref<UpgradeButton> upgradeButton;

  void IncreaseCurrentClick() { ++current; }
  void SetUpgradeButton(UpgradeButton* button) { upgradeButton = button; }
};

}  // namespace game
