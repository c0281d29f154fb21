#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Button;
class Renderer;

/// The UI side of the frame: it knows every canvas, answers UI ray tests over all of them,
/// turns the primary pointer into button clicks at the start of each frame (right after Input)
/// and draws the canvases over the world. The system of the current engine, created by the
/// first Canvas; main thread only.
class EventSystem final : public EngineSystem {
 public:
  EventSystem();

  /// Every element under `screenPoint` (pixels, bottom-left origin) on every active canvas,
  /// topmost first: higher sorting orders first, then later-drawn elements first. Elements under
  /// a canvas group that does not block rays are skipped; alpha does not matter.
  static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
  /// True when some UI element is under the pointer.
  static bool IsPointerOverUI();
  /// The screen size canvases lay out for, in pixels. The renderer's output size once a frame
  /// has been drawn; SetScreenSize sets it for headless runs and tests; 540 x 960 before either.
  static Vec2 screenSize();
  static void SetScreenSize(Vec2 pixels);

  /// Draws every active canvas in sorting order; the render system calls it after the world.
  void Draw(Renderer& renderer);
  /// Adds a canvas; Canvas::Awake calls it.
  void Register(Canvas* canvas);

  void OnFrameStart() override;

 private:
  std::vector<Canvas*> LiveCanvases();
  Button* ButtonUnderPointer(Vec2 screenPoint);

  std::vector<Ref<Canvas>> canvases_;
  Ref<Button> pressed_;
  Vec2 screenSize_{540.0f, 960.0f};
};

}  // namespace engine
