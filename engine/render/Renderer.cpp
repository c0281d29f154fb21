/*
 * Maintains the matrix stack through which drawing coordinates become screen pixels, and draws
 * fallback shapes for sprites without art. Each transform call multiplies the top matrix on the
 * right, so the latest call acts on a point first; a push copies the top and a pop uncovers the
 * one below. The stack keeps at least one matrix, which the other methods rely on when they read
 * its back. A placeholder passes through the once-only warning, then the name lookup, then the
 * backend's own primitives.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine {

void Renderer::PushTransform() { stack_.push_back(stack_.back()); }

void Renderer::PopTransform() {
  if (stack_.size() <= 1) {
    Log::Warning("Renderer::PopTransform without a matching push; transform reset");
    stack_.back() = glm::mat3(1.0f);
    return;
  }
  stack_.pop_back();
}

// Translate by (10, 0) and then Scale by 2 takes (3, 0) to (16, 0): the point is doubled first and
// moved afterwards.
void Renderer::Translate(glm::vec2 o) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(o, 1.0f);
  stack_.back() *= m;
}

void Renderer::Rotate(float degrees) {
  // Counter-clockwise on a y-down screen is a negative angle in the usual maths sense.
  const float r = glm::radians(-degrees);
  const float c = std::cos(r), s = std::sin(r);
  glm::mat3 m(1.0f);
  // Columns are the images of the axes: for 90 degrees c is 0 and s is -1, so (1, 0) lands on (0,
  // -1), up on screen.
  m[0] = glm::vec3(c, s, 0);
  m[1] = glm::vec3(-s, c, 0);
  stack_.back() *= m;
}

void Renderer::Scale(glm::vec2 f) {
  glm::mat3 m(1.0f);
  m[0][0] = f.x;
  m[1][1] = f.y;
  stack_.back() *= m;
}

void Renderer::MultiplyTransform(const glm::mat3& m) { stack_.back() *= m; }
void Renderer::ResetTransform() { stack_.back() = glm::mat3(1.0f); }

void Renderer::ResetTransformStack() {
  if (stack_.size() != 1) Log::Warning("Renderer: {} transform pushes were not popped last frame", stack_.size() - 1);
  stack_.assign(1, glm::mat3(1.0f));
}

glm::vec2 Renderer::ToScreen(glm::vec2 p) const {
  const glm::vec3 r = stack_.back() * glm::vec3(p, 1.0f);
  return {r.x, r.y};
}

float Renderer::transformScale() const {
  const glm::mat3& m = stack_.back();
  // The square root of the area factor: right for uniform scales, a fair mean otherwise.
  return std::sqrt(std::fabs(m[0][0] * m[1][1] - m[0][1] * m[1][0]));
}

SpriteShape SpriteShapeFor(std::string_view name) {
  struct Entry {
    std::string_view word;
    SpriteShape shape;
  };
  static constexpr Entry kTable[] = {
      {"coin", SpriteShape::Circle},   {"ball", SpriteShape::Circle},     {"circle", SpriteShape::Circle},
      {"gem", SpriteShape::Diamond},   {"diamond", SpriteShape::Diamond}, {"arrow", SpriteShape::Triangle},
      {"play", SpriteShape::Triangle},
  };
  std::string lower(name);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Table order settles names that hold several words: "coin_arrow" is a circle.
  for (const Entry& e : kTable)
    if (lower.find(e.word) != std::string::npos) return e.shape;
  return SpriteShape::RoundedBox;
}

void Renderer::DrawPlaceholderSprite(std::string_view name, Rect r, Color tint) {
  WarnNoArt(name);
  const glm::vec2 c = r.center();
  const float hw = r.w * 0.5f, hh = r.h * 0.5f;
  switch (SpriteShapeFor(name)) {
    case SpriteShape::Circle: {
      // A 40 by 20 box gives radius 10, with a rim at radius 8 that is 1.2 thick; fabs keeps the
      // radius positive for negative sizes.
      const float rad = std::min(std::fabs(hw), std::fabs(hh));
      FillCircle(c, rad, tint);
      DrawCircle(c, rad * 0.8f, rad * 0.12f, Color::Lerp(tint, Color::Black(), 0.25f).WithAlpha(tint.a));
      break;
    }
    case SpriteShape::Diamond: {
      const glm::vec2 pts[4] = {{c.x, c.y - hh}, {c.x + hw, c.y}, {c.x, c.y + hh}, {c.x - hw, c.y}};
      FillPolygon(pts, tint);
      break;
    }
    case SpriteShape::Triangle: {
      const glm::vec2 pts[3] = {{c.x - hw, c.y - hh}, {c.x + hw, c.y}, {c.x - hw, c.y + hh}};
      FillPolygon(pts, tint);
      break;
    }
    case SpriteShape::RoundedBox: FillRoundedRect(r, std::min(std::fabs(r.w), std::fabs(r.h)) * 0.2f, tint); break;
  }
}

void WarnNoArt(std::string_view name) {
  // Once per name and run: a missing drawing is a fault to fix, not a frame-by-frame report.
  static std::set<std::string, std::less<>> warned;
  static const StaticReset reset([] { warned.clear(); });
  // The transparent comparator lets a string_view be looked up without building a string on repeat
  // calls.
  if (warned.find(name) != warned.end()) return;
  warned.emplace(name);
  Log::Warning("no art for sprite \"{}\"", name);
}

}  // namespace engine
