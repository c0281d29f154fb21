/*
 * Turns a list of local points into one convex Box2D polygon fixture. Creating and updating both
 * go through Fill, which moves the points into the body's frame, takes their hull and refuses bad
 * input before the shape is touched. A refusal is logged and leaves the body or its fixture as it
 * was.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Twice the signed area of the triangle o, a, b: positive when the path turns left at a.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull, counter-clockwise (monotone chain); Box2D needs a hull with area and would
// otherwise fall back to a shape of its own choosing.
std::vector<Vec2> Hull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The upper chain may not pop below this size, which protects the finished lower chain.
  const size_t t = k + 1;
  for (size_t i = p.empty() ? 0 : p.size() - 1; i > 0; --i) {
    while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The upper chain ends on the starting point again, so that last entry is cut.
  h.resize(k > 1 ? k - 1 : k);
  return h;
}

float Area(const std::vector<Vec2>& h) {
  float a = 0.0f;
  for (size_t i = 0; i < h.size(); ++i) {
    const Vec2& p = h[i];
    const Vec2& q = h[(i + 1) % h.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return 0.5f * a;
}

}  // namespace

PolygonCollider2D::PolygonCollider2D(std::vector<Vec2> points, Vec2 offset)
    : Collider2D(offset), points_(std::move(points)) {}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

bool PolygonCollider2D::Fill(b2PolygonShape& shape, const ShapeFrame& frame) const {
  const int n = static_cast<int>(points_.size());
  if (n < 3 || n > kMaxPoints) {
    Log::Error("PolygonCollider2D on '{}': {} points; a polygon needs 3 to {}", gameObject().name(), n, kMaxPoints);
    return false;
  }
  std::vector<Vec2> world;
  world.reserve(points_.size());
  for (Vec2 p : points_) {
    // Checked before Hull, because a NaN would break the ordering std::sort relies on.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      Log::Error("PolygonCollider2D on '{}': a point is not finite", gameObject().name());
      return false;
    }
    world.push_back(frame.Apply(offset() + p));
  }
  std::vector<Vec2> hull = Hull(std::move(world));
  // The smallest area accepted is that of a square with sides of two linear slops.
  if (hull.size() < 3 || Area(hull) < 4.0f * b2_linearSlop * b2_linearSlop) {
    Log::Error("PolygonCollider2D on '{}': the points enclose no area", gameObject().name());
    return false;
  }
  // A hull never has more vertices than its input, so the limit of kMaxPoints above also bounds
  // this array.
  b2Vec2 v[b2_maxPolygonVertices];
  for (size_t i = 0; i < hull.size(); ++i) v[i].Set(hull[i].x, hull[i].y);
  shape.Set(v, static_cast<int32>(hull.size()));
  return true;
}

bool PolygonCollider2D::CreateShapes(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) {
  b2PolygonShape shape;
  if (!Fill(shape, frame)) return false;
  def.shape = &shape;
  // Box2D clones the shape here, so the local one need only last for this call.
  AddFixture(body.CreateFixture(&def));
  return true;
}

// Overwrites the existing fixture's polygon in place, so CreateShapes must have succeeded before.
bool PolygonCollider2D::UpdateShapes(const ShapeFrame& frame) {
  b2PolygonShape shape;
  if (!Fill(shape, frame)) return false;
  *static_cast<b2PolygonShape*>(fixtures()[0]->GetShape()) = shape;
  return true;
}

}  // namespace engine
