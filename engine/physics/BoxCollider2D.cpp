/*
 * A rectangular collider made of one Box2D polygon fixture. CreateShapes and UpdateShapes both go
 * through Fill, so a box gets the same geometry whether its fixture is new or rewritten in place.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A box scaled towards zero (a shrinking tween) stays a sliver instead of a shape without area.
constexpr float kMinHalfExtent = 0.5f * b2_linearSlop;

bool ValidSize(Vec2 s) { return s.x > 0.0f && s.y > 0.0f && std::isfinite(s.x) && std::isfinite(s.y); }

void Fill(b2PolygonShape& shape, Vec2 size, Vec2 centre, float angle, Vec2 scale) {
  // SetAsBox takes half extents, and a mirrored scale counts by its magnitude: size 2 under scale
  // -3 gives 3.
  float hx = std::max(0.5f * size.x * std::abs(scale.x), kMinHalfExtent);
  float hy = std::max(0.5f * size.y * std::abs(scale.y), kMinHalfExtent);
  shape.SetAsBox(hx, hy, b2Vec2(centre.x, centre.y), angle);
}

}  // namespace

BoxCollider2D::BoxCollider2D(Vec2 size, Vec2 offset) : Collider2D(offset), size_(size) {
  if (!ValidSize(size)) {
    Log::Error("BoxCollider2D: size ({}, {}) is not positive and finite; (1, 1) is used", size.x, size.y);
    size_ = Vec2(1.0f);
  }
}

void BoxCollider2D::SetSize(Vec2 size) {
  if (!ValidSize(size)) {
    Log::Error("BoxCollider2D::SetSize: ({}, {}) on '{}' is not positive and finite; kept", size.x, size.y,
               gameObject().name());
    return;
  }
  // An unchanged size stops here, which spares the shape update and the waking of the body.
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

bool BoxCollider2D::CreateShapes(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) {
  b2PolygonShape shape;
  Fill(shape, size_, frame.Apply(offset()), frame.angle, frame.scale);
  def.shape = &shape;
  AddFixture(body.CreateFixture(&def));
  return true;
}

bool BoxCollider2D::UpdateShapes(const ShapeFrame& frame) {
  // Fixture 0 is the polygon that CreateShapes added; ShapeChanged calls this only while fixtures
  // exist.
  Fill(*static_cast<b2PolygonShape*>(fixtures()[0]->GetShape()), size_, frame.Apply(offset()), frame.angle,
       frame.scale);
  return true;
}

}  // namespace engine
