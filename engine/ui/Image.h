#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

/// A filled shape or a sprite in a UI rectangle, optionally only partly filled (progress bars,
/// cooldown clocks). Main thread only.
class Image final : public Graphic {
 public:
  enum class Shape { Rect, RoundedRect, Circle };
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// Where the fill starts: for Radial360 0 bottom, 1 right, 2 top, 3 left; for Horizontal
  /// 0 left, 1 right; for Vertical 0 bottom, 1 top.
  using FillOrigin = int;

  Shape shape = Shape::Rect;
  /// Corner radius of a RoundedRect, in canvas units.
  float cornerRadius = 24.0f;
  /// A sprite name; when set the sprite is drawn (tinted by the colour) instead of the shape.
  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// The filled part in [0, 1] when `type` is Filled (values outside are clamped).
  float fillAmount = 1.0f;
  FillOrigin fillOrigin = 0;
  bool fillClockwise = true;
  /// A raised face (RoundedRect and Circle shapes without a sprite): the face stands this many
  /// canvas units above a shaded lip, its top edge lit; while pressed it sinks onto the lip.
  /// 0 draws the flat shape. A Button gives its face kButtonDepth when it has none.
  float depth = 0.0f;
  static constexpr float kButtonDepth = 14.0f;

  void Draw(Renderer& renderer, const GraphicDraw& at) const override;

 private:
  void DrawRaised(Renderer& renderer, Rect r, Color c, float unitScale) const;
};

}  // namespace engine
