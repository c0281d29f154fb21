#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Record.h"
#include "game/core/Vec2D.h"

namespace game {

/// One ball in play as saved: value without inflation, spin in degrees per second, position
/// and velocity, and the name of its physics layer.
struct BallSave {
  double value = 0;
  float angularVelocity = 0;
  std::optional<Vec2D> position;
  std::optional<Vec2D> velocity;
  engine::NullableString layerMaskName;
};
NRBF_STRUCT(BallSave, "BallSave", value, angularVelocity, position, velocity, layerMaskName);

/// The balls in play at the last drop (file "BallData").
struct BallsData {
  std::vector<BallSave> balls;
};
NRBF_STRUCT(BallsData, "BallsData", balls);

}  // namespace game
