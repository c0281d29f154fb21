#pragma once
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

/// A smooth path through world points (a Catmull-Rom curve that passes through every point),
/// measured by length so that equal steps of `percent` cover equal distances. A value type;
/// any thread.
class SplinePath {
 public:
  SplinePath() = default;
  /// Points closer than a millimetre to the previous one are dropped.
  explicit SplinePath(std::vector<Vec3> points);

  const std::vector<Vec3>& points() const { return points_; }
  bool empty() const { return points_.empty(); }
  float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

  /// The point at `percent` (clamped to [0, 1]) of the length; the origin for an empty path.
  Vec3 Evaluate(double percent) const;

 private:
  Vec3 Segment(size_t i, float t) const;

  std::vector<Vec3> points_;
  // Sample k lies at parameter k / kSamples of segment k / kSamples; lengths_[k] is the
  // distance along the curve up to it.
  std::vector<float> lengths_;
};

}  // namespace engine
