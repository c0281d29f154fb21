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
  switch (shape) {
    case Shape::Rect: renderer.FillRoundedRect(r, 0.0f, c); break;
    case Shape::RoundedRect: renderer.FillRoundedRect(r, cornerRadius * at.unitScale, c); break;
    case Shape::Circle: renderer.FillCircle(r.center(), std::min(r.w, r.h) * 0.5f, c); break;
  }
}

}  // namespace engine
