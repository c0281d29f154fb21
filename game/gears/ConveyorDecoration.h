#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

/// The machine's conveyor belt: its slats slide along at the machine's speed (faster while a
/// speed-up runs), wrapping round at the belt's end.
class ConveyorDecoration final : public engine::Behaviour {
 public:
  std::vector<engine::Transform*> slats;
  float length = 10;
  /// World units per second at the normal speed.
  float speed = 0.6f;
  float offset = 0;

  void OnFrame() override;
};

}  // namespace game
