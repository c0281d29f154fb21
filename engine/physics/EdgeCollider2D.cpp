#include "engine/physics/EdgeCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr float kMinSegment = 0.01f;
}

EdgeCollider2D::EdgeCollider2D(std::vector<Vec2> points, Vec2 offset)
    : Collider2D(offset), points_(std::move(points)) {}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

// Box2D chains are solid from one side only but glide smoothly over their joints (separate
// segments make a ball hop at each one); a chain each way round is solid from both sides.
bool EdgeCollider2D::CreateShapes(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) {
  std::vector<b2Vec2> v;
  v.reserve(points_.size());
  for (Vec2 p : points_) {
    Vec2 w = frame.Apply(offset() + p);
    if (!std::isfinite(w.x) || !std::isfinite(w.y)) {
      Log::Error("EdgeCollider2D on '{}': a point is not finite", gameObject().name());
      return false;
    }
    if (!v.empty() && b2Distance(v.back(), b2Vec2(w.x, w.y)) < kMinSegment) continue;
    v.emplace_back(w.x, w.y);
  }
  if (v.size() < 2) {
    Log::Error("EdgeCollider2D on '{}': an edge needs at least 2 points at least 1 cm apart", gameObject().name());
    return false;
  }
  for (int pass = 0; pass < 2; ++pass) {
    const size_t n = v.size();
    b2ChainShape chain;
    chain.CreateChain(v.data(), static_cast<int32>(n), v[0] + (v[0] - v[1]), v[n - 1] + (v[n - 1] - v[n - 2]));
    def.shape = &chain;
    AddFixture(body.CreateFixture(&def));
    std::reverse(v.begin(), v.end());
  }
  return true;
}

}  // namespace engine
