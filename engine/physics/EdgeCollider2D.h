#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

/// An open chain of line segments through `points` (local units, offset added), solid from both
/// sides; walls and floors. Needs at least two points; segments shorter than 1 cm are skipped.
/// A chain reports one contact per collider it touches, however many segments touch it.
class EdgeCollider2D final : public Collider2D {
 public:
  explicit EdgeCollider2D(std::vector<Vec2> points = {}, Vec2 offset = Vec2(0.0f));

  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 private:
  bool CreateShapes(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) override;

  std::vector<Vec2> points_;
};

}  // namespace engine
