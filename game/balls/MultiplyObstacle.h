#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/io/RunFigures.h"
#include "engine/tween/Tween.h"
#include "game/balls/Multiplier.h"

namespace engine {
class ShapeRenderer;
class TextLabel;
}  // namespace engine

namespace game {

/// A fixed bumper placed by the map table: a ball that bounces off it has its value multiplied.
class MultiplyObstacle final : public engine::Behaviour {
 public:
  static constexpr float hitRoutineTime = 0.1f;
  /// Multiplier contacts of the run, for the run summary.
  static const engine::RunFigure hits;

  Multiplier data;
  /// The part that is punched on a hit.
  engine::Transform* visual = nullptr;
  engine::ShapeRenderer* meshRenderer = nullptr;
  engine::Color defaultMaterials = engine::Color::White();
  engine::Color hitMaterials = engine::Color::White();
  /// Shows the multiplier ("x2").
  engine::TextLabel* label = nullptr;

  void Initialize(const Multiplier& multiplier);
  /// What a contact with `other` does (the collision hook calls it).
  void Touch(engine::GameObject& other);

  void OnContact(const engine::Collision2D& collision) override;
  void OnLateFrame() override;

 private:
  engine::Tween punch_;
  float flashTimer_ = 0;
};

}  // namespace game
