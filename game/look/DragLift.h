#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class ShapeRenderer;
}

namespace game {

class Turret;
class TurretMover;

/// The turret a finger drags floats above it: lifted, a little larger, a soft shadow on the
/// field under the finger; its range disc keeps its true size. Only the look: the mover places
/// the turret by the pointer, and the turret is set back when the drag ends.
class DragLift final : public engine::Behaviour {
 public:
  static constexpr float kLift = 0.35f;
  static constexpr float kScale = 1.15f;

  void OnLateFrame() override;
  /// The turret lifted now, if any.
  Turret* lifted() const { return lifted_.get(); }

 private:
  void Drop();

  TurretMover* mover_ = nullptr;
  engine::Ref<Turret> lifted_;
  engine::Vec3 base_{0.0f}, shown_{0.0f}, scale_{1.0f}, discScale_{1.0f};
  engine::ShapeRenderer* shadow_ = nullptr;
};

}  // namespace game
