#pragma once
#include "engine/core/Behaviour.h"

namespace game {

/// The first thing a falling ball touches under the pipe: it puts the ball in play and wobbles.
class BallBouncePoint final : public engine::Behaviour {
 public:
  static constexpr float randomRotation = 2.5f;
  float initialRotation = 0;

  void OnStart() override;
  void OnContact(const engine::Collision2D& collision) override;
  /// What a contact with `other` does (the collision hook calls it).
  void Touch(engine::GameObject& other);
};

}  // namespace game
