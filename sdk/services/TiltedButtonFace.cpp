#include "sdk/services/TiltedButtonFace.h"

#include "engine/core/GameObject.h"

namespace Zandor {

void TiltedButtonFace::Draw(engine::Renderer& renderer, const engine::GraphicDraw& at) const {
  const engine::Color c = DrawColor(at.alpha);
  if (c.a <= 0.0f) return;
  // Angles in [0, 360) become signed so that a small turn either way stays small.
  float degrees = transform().localAngleZ();
  if (degrees > 180.0f) degrees -= 360.0f;
  const engine::Vec2 centre = at.rect.center();
  renderer.PushTransform();
  renderer.Translate(centre);
  renderer.Rotate(degrees);
  renderer.Translate(-centre);
  renderer.FillRoundedRect(at.rect, cornerRadius * at.unitScale, c);
  renderer.PopTransform();
}

}  // namespace Zandor
