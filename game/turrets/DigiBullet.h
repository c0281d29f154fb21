#pragma once
#include "engine/core/Behaviour.h"
#include "game/core/GameTypes.h"

namespace engine {
class TextLabel;
}

namespace game {

/// The digit shown on a digit turret's bullet.
class DigiBullet final : public engine::Behaviour {
 public:
  engine::TextLabel* text = nullptr;
  void Initialize(float effector, TurretType turretType);
  /// The text for an effector: "x1.5", "+2"; empty for other types (the text stays).
  static std::string Text(float effector, TurretType turretType);
};

}  // namespace game
