#pragma once
#include "engine/ui/Graphic.h"

namespace Zandor {

/// A rounded button face drawn turned by its object's local rotation about the screen-facing
/// axis, so that a shake of the button shows (the canvas lays elements out unrotated). Main
/// thread only.
class TiltedButtonFace final : public engine::Graphic {
 public:
  /// Corner radius in canvas units.
  float cornerRadius = 75.0f;

  void Draw(engine::Renderer& renderer, const engine::GraphicDraw& at) const override;
};

}  // namespace Zandor
