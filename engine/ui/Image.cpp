#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

namespace {
// Start angles of a radial fill by origin (bottom, right, top, left), on screen.
constexpr float kRadialStart[] = {270.0f, 0.0f, 90.0f, 180.0f};
}  // namespace

void Image::Draw(Renderer& renderer, const GraphicDraw& at) const {
  const Color c = DrawColor(at.alpha);
  if (c.a <= 0.0f) return;
  Rect r = at.rect;
  const float amount = type == Type::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
  if (amount <= 0.0f) return;

  if (type == Type::Filled && fillMethod == FillMethod::Radial360 && amount < 1.0f) {
    const RadialFill fill{amount, kRadialStart[std::clamp(fillOrigin, 0, 3)], fillClockwise};
    if (shape == Shape::Circle) renderer.FillRadial(r.center(), std::min(r.w, r.h) * 0.5f, fill, c);
    else renderer.FillRadial(r, fill, c);
    return;
  }
  if (type == Type::Filled && amount < 1.0f) {
    // Linear fills cut the rectangle from the origin side; y grows downwards here.
    if (fillMethod == FillMethod::Horizontal) {
      const float w = r.w * amount;
      if (fillOrigin == 1) r.x += r.w - w;
      r.w = w;
    } else {
      const float h = r.h * amount;
      if (fillOrigin == 0) r.y += r.h - h;
      r.h = h;
    }
  }
  if (!sprite.empty()) {
    renderer.DrawSprite(sprite, r, c);
    return;
  }
  if (depth > 0.0f && shape != Shape::Rect && amount >= 1.0f) return DrawRaised(renderer, r, c, at.unitScale);
  switch (shape) {
    case Shape::Rect: renderer.FillRoundedRect(r, 0.0f, c); break;
    case Shape::RoundedRect: renderer.FillRoundedRect(r, cornerRadius * at.unitScale, c); break;
    case Shape::Circle: renderer.FillCircle(r.center(), std::min(r.w, r.h) * 0.5f, c); break;
  }
}

void Image::DrawRaised(Renderer& renderer, Rect r, Color c, float unitScale) const {
  // The lip under the face, the face's lit top edge, then the face: in that order each covers
  // the one before but for a band, so nothing is blended twice where the face is opaque.
  const float d = std::min(depth * unitScale, r.h * 0.25f);
  const float lit = std::max(1.0f, d * 0.4f);
  const Color lip = Color::Lerp(c, Color::Black().WithAlpha(c.a), 0.38f);
  const Color top = Color::Lerp(c, Color::White().WithAlpha(c.a), 0.3f);
  const float sink = pressed() ? d : 0.0f;
  const Rect face{r.x, r.y + sink, r.w, r.h - d};
  const Rect body{face.x, face.y + lit, face.w, face.h - lit};
  if (shape == Shape::Circle) {
    const float rad = std::min(face.w, face.h) * 0.5f;
    const glm::vec2 at = face.center();
    if (!pressed()) renderer.FillCircle(at + glm::vec2(0, d), rad, lip);
    renderer.FillCircle(at, rad, top);
    renderer.FillCircle(at + glm::vec2(0, lit * 0.5f), rad - lit * 0.5f, c);
    return;
  }
  const float corner = std::min(cornerRadius * unitScale, std::min(face.w, face.h) * 0.5f);
  if (!pressed()) renderer.FillRoundedRect({r.x, r.y + d, r.w, r.h - d}, corner, lip);
  renderer.FillRoundedRect(face, corner, top);
  renderer.FillRoundedRect(body, corner, c);
}

}  // namespace engine
