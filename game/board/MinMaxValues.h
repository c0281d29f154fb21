#pragma once
#include <algorithm>

namespace game {

/// The rectangle (world units) that free-placed turrets stand in.
struct MinMaxValues {
  float horizontalMin = -5, horizontalMax = 5, verticalMin = -5, verticalMax = 5;

  float HorizontalClamp(float value) const { return std::clamp(value, horizontalMin, horizontalMax); }
  float VerticalClamp(float value) const { return std::clamp(value, verticalMin, verticalMax); }
};

}  // namespace game
