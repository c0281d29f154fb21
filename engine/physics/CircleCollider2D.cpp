/*
 * A circular collider made of one Box2D circle fixture, with Fill setting centre and radius both
 * at creation and for updates in place.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
void Fill(b2CircleShape& shape, float radius, Vec2 centre, Vec2 scale) {
  shape.m_p.Set(centre.x, centre.y);
  // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 under scale (2, -3)
  // gives 1.5.
  shape.m_radius = radius * std::max(std::abs(scale.x), std::abs(scale.y));
}
}  // namespace

CircleCollider2D::CircleCollider2D(float radius, Vec2 offset) : Collider2D(offset), radius_(radius) {
  // The negated comparison is also true for NaN; zero is accepted.
  if (!(radius >= 0.0f) || !std::isfinite(radius)) {
    Log::Error("CircleCollider2D: radius {} is not a finite value >= 0; 0.5 is used", radius);
    radius_ = 0.5f;
  }
}

void CircleCollider2D::SetRadius(float radius) {
  if (!(radius >= 0.0f) || !std::isfinite(radius)) {
    Log::Error("CircleCollider2D::SetRadius: {} on '{}' is not a finite value >= 0; kept {}", radius,
               gameObject().name(), radius_);
    return;
  }
  radius_ = radius;
  ShapeChanged();
}

bool CircleCollider2D::CreateShapes(b2Body& body, b2FixtureDef& def, const ShapeFrame& frame) {
  b2CircleShape shape;
  // The frame's angle matters only for the centre, which Apply has already rotated.
  Fill(shape, radius_, frame.Apply(offset()), frame.scale);
  def.shape = &shape;
  AddFixture(body.CreateFixture(&def));
  return true;
}

bool CircleCollider2D::UpdateShapes(const ShapeFrame& frame) {
  Fill(*static_cast<b2CircleShape*>(fixtures()[0]->GetShape()), radius_, frame.Apply(offset()), frame.scale);
  return true;
}

}  // namespace engine
