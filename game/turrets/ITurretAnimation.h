#pragma once
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace game {

/// A fire animation on a turret visual.
class ITurretAnimation : public engine::Behaviour {
 public:
  engine::Transform* barrel = nullptr;
  engine::Sequence sequence;
  virtual void Animate() = 0;
};

enum class LocalMoveType : int { X = 0, Y = 1, Z = 2 };

/// The barrel kicks back 0.2 along one local axis and springs forward again.
class TurretAnimationSingle final : public ITurretAnimation {
 public:
  LocalMoveType localMoveType = LocalMoveType::Z;
  void Animate() override;
};

/// The barrel's scale is punched.
class TurretAnimationScale final : public ITurretAnimation {
 public:
  float punch = 0.2f;
  void Animate() override;
};

}  // namespace game
