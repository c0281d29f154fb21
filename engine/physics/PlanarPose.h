#pragma once
#include <cmath>

#include "engine/core/Transform.h"

namespace engine::physics_detail {

/// The turn about z, in radians, of a rotation seen from the camera (its x axis in the plane).
inline float PlanarAngle(Quat q) {
  Vec3 r = q * Vec3(1.0f, 0.0f, 0.0f);
  return std::atan2(r.y, r.x);
}

inline Vec2 Rotate(float radians, Vec2 v) {
  float c = std::cos(radians), s = std::sin(radians);
  return Vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}

}  // namespace engine::physics_detail
