#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

class b2PolygonShape;

namespace engine {

/// A convex polygon of 3 to 8 points in local units (offset added); points that are not convex
/// give their convex hull. Fewer or more points, or a hull without area, make no shape (logged).
class PolygonCollider2D final : public Collider2D {
 public:
  static constexpr int kMaxPoints = 8;
  explicit PolygonCollider2D(std::vector<Vec2> points = {}, Vec2 offset = Vec2(0.0f));

  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 private:
  bool CreateShapes(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) override;
  bool UpdateShapes(const ShapeFrame& frame) override;
  bool Fill(b2PolygonShape& shape, const ShapeFrame& frame) const;

  std::vector<Vec2> points_;
};

}  // namespace engine
