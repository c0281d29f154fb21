#pragma once

namespace platform {

/// The mediation SDK's banner sizes.
struct BannerMetrics {
  /// Height in pixels of an adaptive banner as wide as `widthPixels`: 50 density points per 320
  /// of width, between 50 and 90 points, at the density of a 360-point-wide phone screen.
  static float AdaptiveBannerHeight(float widthPixels);
};

}  // namespace platform
