#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/render/Renderer.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
glm::vec2 Polar(float radius, float radians) { return {radius * std::cos(radians), radius * std::sin(radians)}; }
// Where the light comes from, in the shape's own units (y up): the upper left.
constexpr glm::vec2 kLight{-0.6f, 0.8f};
// The inner rim's width, as a share of the radius.
constexpr float kInnerRim = 0.05f;
Color Shaded(Color c, float shade) {
  const float k = 1.0f - std::clamp(shade, 0.0f, 1.0f);
  return {c.r * k, c.g * k, c.b * k, c.a};
}
}  // namespace

std::vector<glm::vec2> ShapeRenderer::GearOutline() const {
  std::vector<glm::vec2> pts;
  GearOutline(pts);
  return pts;
}

void ShapeRenderer::GearOutline(std::vector<glm::vec2>& pts) const {
  pts.clear();
  const int n = std::max(teeth, 3);
  const float step = 2.0f * kPi / static_cast<float>(n);
  // Each tooth takes half its pitch at the root; the tip is a little narrower than the base.
  for (int i = 0; i < n; ++i) {
    const float a = step * static_cast<float>(i);
    pts.push_back(Polar(innerRadius, a));
    pts.push_back(Polar(outerRadius, a + step * 0.1f));
    pts.push_back(Polar(outerRadius, a + step * 0.4f));
    pts.push_back(Polar(innerRadius, a + step * 0.5f));
  }
}

bool ShapeRenderer::LocalBounds(Rect& box) const {
  // The outline is centred on the edge, so only half its width lies outside.
  const float pad = outlineWidth > 0.0f ? outlineWidth * 0.5f : 0.0f;
  glm::vec2 lo, hi;
  const bool isBox = shape == ShapeKind::Box || shape == ShapeKind::RoundedBox;
  if (isBox) {
    // The absolute value keeps lo below hi when a size is negative.
    lo = -glm::abs(size) * 0.5f;
    hi = -lo;
  } else if (shape == ShapeKind::Polygon && sprite.empty()) {
    if (points.empty()) return false;
    lo = hi = points.front();
    for (glm::vec2 p : points) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  } else {
    const float r = shape == ShapeKind::Gear && sprite.empty() ? std::max(innerRadius, outerRadius) : std::fabs(radius);
    lo = glm::vec2(-r);
    hi = glm::vec2(r);
  }
  // A 2 by 1 box with a 0.2 outline gives {-1.1, -0.6, 2.2, 1.2}.
  box = {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
  return true;
}

void ShapeRenderer::Draw(Renderer& r) {
  if (!sprite.empty()) {
    const bool box = shape == ShapeKind::Box || shape == ShapeKind::RoundedBox;
    const glm::vec2 s = box ? size : glm::vec2(2.0f * radius);
    // Art is drawn upright in screen terms: the world's y flip is undone for it.
    r.Scale({1.0f, -1.0f});
    r.DrawSprite(sprite, {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y}, fillColor);
    return;
  }
  const bool outline = outlineWidth > 0.0f && outlineColor.a > 0.0f;
  const Rect box{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  switch (shape) {
    case ShapeKind::Circle:
      if (filled && shade > 0.0f) {
        // The body over its darker self, moved towards the light: a crescent of shade remains.
        r.FillCircle({0, 0}, radius, Shaded(fillColor, shade));
        r.FillCircle(kLight * (radius * 0.13f), radius * 0.87f, fillColor);
      } else if (filled) {
        r.FillCircle({0, 0}, radius, fillColor);
      }
      if (outline) r.DrawCircle({0, 0}, radius, outlineWidth, outlineColor);
      if (outline && innerRimColor.a > 0.0f)
        r.DrawCircle({0, 0}, radius - outlineWidth * 0.5f - kInnerRim * radius, kInnerRim * radius, innerRimColor);
      break;
    case ShapeKind::Disc:
      if (filled) r.DrawRing({0, 0}, holeRadius, radius, fillColor);
      break;
    case ShapeKind::Box:
    case ShapeKind::RoundedBox: {
      const float corner = shape == ShapeKind::Box ? 0.0f : cornerRadius;
      if (filled && shade > 0.0f) {
        // A lip along the lower edge (local y is up), the face standing on it.
        const float lip = std::fabs(size.y) * 0.14f;
        r.FillRoundedRect(box, corner, Shaded(fillColor, shade));
        r.FillRoundedRect({box.x, box.y + lip, box.w, box.h - lip}, corner, fillColor);
      } else if (filled) {
        r.FillRoundedRect(box, corner, fillColor);
      }
      if (outline) r.DrawRoundedRect(box, corner, outlineWidth, outlineColor);
      break;
    }
    case ShapeKind::Polygon:
      if (filled) r.FillPolygon(points, fillColor);
      if (outline) r.DrawPolygon(points, outlineWidth, outlineColor);
      break;
    case ShapeKind::Gear: {
      GearOutline(outline_);
      const std::vector<glm::vec2>& pts = outline_;
      if (filled) {
        // The outline is not convex: the body is a disc and each tooth a convex trapezoid.
        r.FillCircle({0, 0}, innerRadius, fillColor);
        for (size_t i = 0; i + 3 < pts.size(); i += 4) {
          const glm::vec2 tooth[4] = {pts[i] * 0.98f, pts[i + 1], pts[i + 2], pts[i + 3] * 0.98f};
          r.FillPolygon(tooth, fillColor);
        }
      }
      if (outline) r.DrawPolygon(pts, outlineWidth, outlineColor);
      break;
    }
  }
}

}  // namespace engine
