#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Camera& Camera::main() { return Engine::Current().GetSystem<RenderSystem>().camera(); }

float Camera::pixelsPerUnit() const {
  const float ppu = std::min(screen_.x / kViewWidth, screen_.y / kViewHeight);
  return ppu > 0.0f ? ppu : 0.0f;
}

Rect Camera::viewRect() const {
  const float ppu = pixelsPerUnit();
  const glm::vec2 size(kViewWidth * ppu, kViewHeight * ppu);
  return {(screen_.x - size.x) * 0.5f, (screen_.y - size.y) * 0.5f, size.x, size.y};
}

glm::vec2 Camera::ScreenToWorldPoint(glm::vec2 s) const {
  const float ppu = pixelsPerUnit();
  if (ppu <= 0.0f) return {position_.x, position_.y};
  return {position_.x + (s.x - screen_.x * 0.5f) / ppu, position_.y + (s.y - screen_.y * 0.5f) / ppu};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 s) const {
  return {ScreenToWorldPoint(glm::vec2(s)), position_.z + s.z};
}

glm::vec2 Camera::WorldToScreenPoint(glm::vec2 w) const {
  const float ppu = pixelsPerUnit();
  return {screen_.x * 0.5f + (w.x - position_.x) * ppu, screen_.y * 0.5f + (w.y - position_.y) * ppu};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 w) const {
  return {WorldToScreenPoint(glm::vec2(w)), w.z - position_.z};
}

glm::mat3 Camera::worldToPixels() const {
  const float ppu = pixelsPerUnit();
  glm::mat3 m(1.0f);
  m[0] = {ppu, 0, 0};
  m[1] = {0, -ppu, 0};
  m[2] = {screen_.x * 0.5f - position_.x * ppu, screen_.y * 0.5f + position_.y * ppu, 1};
  return m;
}

}  // namespace engine
