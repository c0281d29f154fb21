#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

/// A circle of `radius` local units around the offset.
class CircleCollider2D final : public Collider2D {
 public:
  explicit CircleCollider2D(float radius = 0.5f, Vec2 offset = Vec2(0.0f));

  float radius() const { return radius_; }
  /// Resizes at once; a negative or non-finite radius is refused (logged).
  void SetRadius(float radius);

 private:
  bool CreateShapes(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) override;
  bool UpdateShapes(const ShapeFrame& frame) override;

  float radius_;
};

}  // namespace engine
