#pragma once
#include <glm/vec2.hpp>

namespace platform {

/// The mediation SDK's banner sizes. Banners are measured in density points, 160 to the inch,
/// so their height in pixels follows the screen's density; a screen that does not report its
/// density counts as 160 dpi, as the game's banner strip does.
struct BannerMetrics {
  /// Pixels per density point at `dpi` (0 when unknown).
  static float PixelsPerPoint(float dpi);
  /// The standard banner, 320 x 50 points, in pixels; never wider than `screenWidthPixels`.
  static glm::vec2 StandardBannerSize(float screenWidthPixels, float dpi);
  /// Height in pixels of an adaptive banner as wide as `widthPixels`: 50 points per 320 of width,
  /// between 50 and 90 points.
  static float AdaptiveBannerHeight(float widthPixels, float dpi);
};

}  // namespace platform
