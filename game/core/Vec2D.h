#pragma once
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/io/Record.h"

namespace game {

/// The saved x/y pair of positions and velocities; z is dropped.
struct Vec2D {
  float x = 0;
  float y = 0;

  Vec2D() = default;
  Vec2D(float x_, float y_) : x(x_), y(y_) {}
  explicit Vec2D(engine::Vec3 v) : x(v.x), y(v.y) {}

  /// Checkerboard parity: (x + y) is an exact multiple of 2.
  bool IsEven() const { return std::fmod(x + y, 2.0f) == 0.0f; }
  bool Compare(const Vec2D& other) const { return x == other.x && y == other.y; }
  engine::Vec3 GetVector3() const { return {x, y, 0.0f}; }
  bool operator==(const Vec2D&) const = default;
};
NRBF_RECORD(Vec2D, "Vec2D", x, y);

}  // namespace game
