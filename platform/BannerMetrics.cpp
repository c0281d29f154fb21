/*
 * Turns a screen's density into banner sizes in pixels, counting zero or negative densities as 160
 * dpi.
 */
#include "platform/BannerMetrics.h"

#include <algorithm>

namespace platform {

namespace {
constexpr float kPointsPerInch = 160.0f;
}

float BannerMetrics::PixelsPerPoint(float dpi) { return (dpi > 0.0f ? dpi : kPointsPerInch) / kPointsPerInch; }

glm::vec2 BannerMetrics::StandardBannerSize(float screenWidthPixels, float dpi) {
  const float k = PixelsPerPoint(dpi);
  return {std::min(320.0f * k, std::max(screenWidthPixels, 0.0f)), 50.0f * k};
}

float BannerMetrics::AdaptiveBannerHeight(float widthPixels, float dpi) {
  if (widthPixels <= 0.0f) return 0.0f;
  const float k = PixelsPerPoint(dpi);
  // At 320 dpi, 1440 pixels are 720 points, giving 112.5, which is clamped to 90 and returned as
  // 180 pixels.
  const float points = std::clamp(widthPixels / k * 50.0f / 320.0f, 50.0f, 90.0f);
  return points * k;
}

}  // namespace platform
