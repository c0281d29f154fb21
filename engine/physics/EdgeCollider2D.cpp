#include "engine/physics/EdgeCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr float kMinSegment = 0.01f;
}

EdgeCollider2D::EdgeCollider2D(std::vector<Vec2> points, Vec2 offset) : Collider2D(offset), points_(std::move(points)) {}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

// Separate two-sided segments rather than a Box2D chain: chains collide on one side only.
bool EdgeCollider2D::CreateShapes(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) {
  if (points_.size() < 2) {
    Log::Error("EdgeCollider2D on '{}': {} points; an edge needs at least 2", gameObject().name(), points_.size());
    return false;
  }
  Vec2 prev = frame.Apply(offset() + points_[0]);
  for (size_t i = 1; i < points_.size(); ++i) {
    Vec2 next = frame.Apply(offset() + points_[i]);
    if (!std::isfinite(next.x) || !std::isfinite(next.y) || !std::isfinite(prev.x) || !std::isfinite(prev.y)) {
      Log::Error("EdgeCollider2D on '{}': a point is not finite", gameObject().name());
      return false;
    }
    Vec2 d = next - prev;
    if (std::sqrt(d.x * d.x + d.y * d.y) < kMinSegment) continue;
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(prev.x, prev.y), b2Vec2(next.x, next.y));
    def.shape = &edge;
    AddFixture(body.CreateFixture(&def));
    prev = next;
  }
  return !fixtures().empty();
}

}  // namespace engine
