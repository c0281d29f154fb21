/*
 * Converts between world units and screen pixels for a view of fixed size in world units. Scale
 * and centre are worked out again from the screen size on each call, so the conversions follow
 * SetScreenSize, SetPosition and verticalAnchor at once. The point conversions keep y up; the
 * matrix for the renderer flips it.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Camera& Camera::main() { return Engine::Current().GetSystem<RenderSystem>().camera(); }

float Camera::pixelsPerUnit() const {
  // The smaller ratio fits the whole view: 540 x 1200 gives min(48, 60) = 48, leaving 240 pixels
  // of spare height.
  const float ppu = std::min(screen_.x / kViewWidth, screen_.y / kViewHeight);
  return ppu > 0.0f ? ppu : 0.0f;
}

glm::vec2 Camera::centerOnScreen() const {
  const float viewH = kViewHeight * pixelsPerUnit();
  const float extra = std::max(0.0f, screen_.y - viewH);
  // With those 240 spare pixels, anchor 0.5 gives y = 120 + 480 = 600 and anchor 0 gives 480.
  return {screen_.x * 0.5f, extra * std::clamp(verticalAnchor, 0.0f, 1.0f) + std::min(screen_.y, viewH) * 0.5f};
}

Rect Camera::viewRect() const {
  const float ppu = pixelsPerUnit();
  const glm::vec2 size(kViewWidth * ppu, kViewHeight * ppu);
  const glm::vec2 c = centerOnScreen();
  return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

glm::vec2 Camera::ScreenToWorldPoint(glm::vec2 s) const {
  const float ppu = pixelsPerUnit();
  // A screen without area has scale 0, which must not reach the divisions below.
  if (ppu <= 0.0f) return {position_.x, position_.y};
  const glm::vec2 c = centerOnScreen();
  return {position_.x + (s.x - c.x) / ppu, position_.y + (s.y - c.y) / ppu};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 s) const {
  return {ScreenToWorldPoint(glm::vec2(s)), position_.z + s.z};
}

glm::vec2 Camera::WorldToScreenPoint(glm::vec2 w) const {
  const float ppu = pixelsPerUnit();
  const glm::vec2 c = centerOnScreen();
  return {c.x + (w.x - position_.x) * ppu, c.y + (w.y - position_.y) * ppu};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 w) const {
  return {WorldToScreenPoint(glm::vec2(w)), w.z - position_.z};
}

glm::mat3 Camera::worldToPixels() const {
  const float ppu = pixelsPerUnit();
  glm::mat3 m(1.0f);
  m[0] = {ppu, 0, 0};
  m[1] = {0, -ppu, 0};
  const glm::vec2 c = centerOnScreen();
  // centerOnScreen counts y from the bottom, so it is subtracted from the height here.
  m[2] = {c.x - position_.x * ppu, (screen_.y - c.y) + position_.y * ppu, 1};
  return m;
}

}  // namespace engine
