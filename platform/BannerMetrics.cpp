/*
 * Scales a banner's height with its width: 1080 pixels make 3 per point, so 56.25 points give
 * 168.75 pixels.
 */
#include "platform/BannerMetrics.h"

#include <algorithm>

namespace platform {

float BannerMetrics::AdaptiveBannerHeight(float widthPixels) {
  constexpr float kScreenPoints = 360.0f;
  if (widthPixels <= 0.0f) return 0.0f;
  const float pixelsPerPoint = widthPixels / kScreenPoints;
  const float points = std::clamp(kScreenPoints * 50.0f / 320.0f, 50.0f, 90.0f);
  return points * pixelsPerPoint;
}

}  // namespace platform
