/*
 * Draws a list of points as one polyline and reports a padded box around them, which the render
 * system uses to skip lines out of view.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include <glm/common.hpp>

#include "engine/render/Renderer.h"

namespace engine {

void LineRenderer::Draw(Renderer& r) {
  if (points.size() >= 2) r.DrawPolyline(points, width, color, loop);
}

bool LineRenderer::LocalBounds(Rect& box) const {
  if (points.empty()) return false;
  glm::vec2 lo = points.front(), hi = points.front();
  for (glm::vec2 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Mitred joins reach out up to twice the half width.
  const float pad = std::fabs(width) * 2.0f;
  // Points from x = 0 to 4 with width 0.1 give pad 0.2, so x = -0.2 and w = 4.4.
  box = {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
  return true;
}

}  // namespace engine
