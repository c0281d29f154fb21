#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Renderer.h"

namespace engine {

/// The orthographic portrait camera. It always shows its whole view (viewWidth x viewHeight world
/// units around `position`) as large as the screen allows, centred; a screen of another shape
/// shows more of the world on the long side. Screen points are pixels from the bottom-left
/// corner, y up (as Input reports the pointer and the canvas lays out); the renderer's own pixels
/// run from the top-left, see worldToPixels. The render system keeps the screen size current.
/// Main thread only.
class Camera {
 public:
  static constexpr float kViewWidth = 11.25f;
  static constexpr float kViewHeight = 20.0f;

  /// The camera the current engine draws with (its render system's).
  static Camera& main();

  /// Centre of the view in world units; z is the camera's depth (the world plane is z = 0).
  glm::vec3 position() const { return position_; }
  void SetPosition(glm::vec3 p) { position_ = p; }
  void SetPosition(glm::vec2 p) { position_ = {p, position_.z}; }

  /// The screen size in pixels; a side of 0 (a minimised window) maps every point to the centre.
  glm::vec2 screenSize() const { return screen_; }
  void SetScreenSize(glm::vec2 pixels) { screen_ = pixels; }

  /// Where a screen taller than the view puts the extra height: 0.5 splits it above and below
  /// (the default), 0 keeps the view's bottom on the screen's bottom so that a layout anchored
  /// to the bottom of the screen stays over the same world points on every phone shape.
  float verticalAnchor = 0.5f;

  /// Pixels per world unit.
  float pixelsPerUnit() const;
  /// Where the 9:16 view lies on the screen, in pixels (bottom-left origin).
  Rect viewRect() const;

  /// The world point under screen point (x, y); z is the distance in front of the camera, so
  /// the result's z is position().z + screen.z.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  glm::vec2 ScreenToWorldPoint(glm::vec2 screen) const;
  /// The screen point of a world point; z is its distance in front of the camera.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec2 WorldToScreenPoint(glm::vec2 world) const;
  /// The world plane to the renderer's pixels (top-left origin, so y flips), for
  /// Renderer::MultiplyTransform.
  glm::mat3 worldToPixels() const;

 private:
  /// The screen point (bottom-left origin) that shows the camera's position.
  glm::vec2 centerOnScreen() const;

  glm::vec3 position_{0.0f, 0.0f, -10.0f};
  glm::vec2 screen_{540.0f, 960.0f};
};

}  // namespace engine
