#include "engine/render/LineRenderer.h"

#include "engine/render/Renderer.h"

namespace engine {

void LineRenderer::Draw(Renderer& r) {
  if (points.size() >= 2) r.DrawPolyline(points, width, color, loop);
}

}  // namespace engine
