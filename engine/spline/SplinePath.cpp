/*
 * Builds a table of distances along the curve once, then uses it to turn a fraction of the length
 * into a segment and its parameter. Without the table, equal parameter steps would move faster
 * where points lie further apart.
 */
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {
namespace {
constexpr int kSamples = 16;
}

SplinePath::SplinePath(std::vector<Vec3> points) {
  // Compared with the last point kept, not the last one given: of points at 0, 0.6 and 1.2 mm, the
  // second goes and the third stays.
  for (const Vec3& p : points)
    if (points_.empty() || glm::distance(points_.back(), p) >= 1e-3f) points_.push_back(p);
  // With no segment the table stays empty, length() is 0 and Evaluate returns the single point.
  if (points_.size() < 2) return;
  const size_t segments = points_.size() - 1;
  lengths_.reserve(segments * kSamples + 1);
  lengths_.push_back(0.0f);
  Vec3 prev = points_[0];
  for (size_t s = 0; s < segments; ++s) {
    for (int k = 1; k <= kSamples; ++k) {
      Vec3 p = Segment(s, static_cast<float>(k) / kSamples);
      lengths_.push_back(lengths_.back() + glm::distance(prev, p));
      prev = p;
    }
  }
}

// Uniform Catmull-Rom; the end points are mirrored so the curve starts and ends along its chords.
Vec3 SplinePath::Segment(size_t i, float t) const {
  const size_t n = points_.size();
  const Vec3& p1 = points_[i];
  const Vec3& p2 = points_[i + 1];
  const Vec3 p0 = i > 0 ? points_[i - 1] : 2.0f * p1 - p2;
  const Vec3 p3 = i + 2 < n ? points_[i + 2] : 2.0f * p2 - p1;
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

Vec3 SplinePath::Evaluate(double percent) const {
  if (points_.empty()) return Vec3(0.0f);
  if (points_.size() == 1 || length() <= 0.0f) return points_[0];
  const float target = static_cast<float>(std::clamp(percent, 0.0, 1.0)) * length();
  auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
  // At least 1, so that the entry before it exists when the target is 0.
  size_t k = static_cast<size_t>(std::max<std::ptrdiff_t>(it - lengths_.begin(), 1));
  k = std::min(k, lengths_.size() - 1);
  const float span = lengths_[k] - lengths_[k - 1];
  const float within = span > 0.0f ? (target - lengths_[k - 1]) / span : 0.0f;
  const float sample = static_cast<float>(k - 1) + within;  // in samples from the start
  // Sample 20 is segment 1 at 4/16 = 0.25. The very end of two segments, sample 32, would name
  // segment 2; the cap makes it segment 1 at 1.0.
  size_t segment = std::min(static_cast<size_t>(sample / kSamples), points_.size() - 2);
  return Segment(segment, (sample - static_cast<float>(segment * kSamples)) / kSamples);
}

}  // namespace engine
