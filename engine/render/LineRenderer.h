#pragma once
#include <glm/vec2.hpp>

#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Visual.h"

namespace engine {

/// A line through points, `width` wide, in world coordinates or, with useWorldSpace off, in the
/// object's local ones.
class LineRenderer final : public Visual {
 public:
  std::vector<glm::vec2> points;
  float width = 0.1f;
  Color color = Color::White();
  bool loop = false;
  bool useWorldSpace = true;

  void Draw(Renderer& renderer) override;
  bool drawsInWorldSpace() const override { return useWorldSpace; }
  bool LocalBounds(Rect& box) const override;
};

}  // namespace engine
