#pragma once
#include <glm/vec2.hpp>

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Visual.h"

namespace engine {

enum class ShapeKind { Circle, Box, RoundedBox, Polygon, Gear, Disc };

/// A flat vector shape on its object, in the object's local units (the stand-in for the
/// vector-shape component). Filled with `fillColor` and outlined with `outlineColor` when
/// `outlineWidth` > 0 and the colour is not clear.
class ShapeRenderer final : public Visual {
 public:
  /// Circle: a filled circle with an optional outline. Disc: a filled disc, with a hole when
  /// holeRadius > 0. Box and RoundedBox: `size` around the origin. Polygon: `points`. Gear: a
  /// toothed wheel of `teeth` between innerRadius and outerRadius.
  ShapeKind shape = ShapeKind::Circle;
  /// Circle and disc radius.
  float radius = 0.5f;
  /// Box and rounded box size.
  glm::vec2 size{1.0f, 1.0f};
  /// Rounded box corner radius.
  float cornerRadius = 0.15f;
  /// Polygon points (convex for the fill; the outline follows any shape).
  std::vector<glm::vec2> points;
  /// Gear: teeth count, the radius at the teeth's roots and at their tips.
  int teeth = 10;
  float innerRadius = 0.4f;
  float outerRadius = 0.5f;
  /// Disc: a hole of this radius (0 is a full disc).
  float holeRadius = 0.0f;

  Color fillColor = Color::White();
  Color outlineColor = Color::Clear();
  /// Outline thickness in local units, centred on the shape's edge.
  float outlineWidth = 0.0f;
  /// False draws the outline alone.
  bool filled = true;
  /// Circle and rounded box: how much darker (0..1) the side away from the light is, so a body
  /// reads round (a circle's lower-right crescent) or raised (a box's lower lip); 0 is flat.
  /// The shade turns with the object, as a shine drawn on it does.
  float shade = 0.0f;
  /// A second, thin ring just inside the outline, in this colour (clear draws none): with the
  /// outline's width it tells a body's grade at a glance.
  Color innerRimColor = Color::Clear();
  /// A named sprite (art) drawn in the shape's box instead of the shape: `size` for boxes,
  /// the circle's square otherwise; fillColor's alpha fades it. Empty draws the shape.
  std::string sprite;

  void Draw(Renderer& renderer) override;
  bool LocalBounds(Rect& box) const override;
  /// The gear's outline, root and tip corners in turn, starting at angle 0.
  std::vector<glm::vec2> GearOutline() const;
  /// The same into `pts` (cleared first), which keeps its memory from call to call.
  void GearOutline(std::vector<glm::vec2>& pts) const;

 private:
  std::vector<glm::vec2> outline_;  // the gear drawn each frame, in one buffer
};

}  // namespace engine
