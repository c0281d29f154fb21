#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Button;
class Renderer;

/// The UI side of the frame: it knows every canvas, answers UI ray tests over all of them,
/// turns the primary pointer into button clicks at the start of each frame (right after Input)
/// and draws the canvases as the render system's overlay of order kOverlayOrder, over the
/// world. The system of the current engine, created by the first Canvas; main thread only.
class EventSystem final : public EngineSystem {
 public:
  /// The render system's overlay order of the canvases; overlays that must cover the game's
  /// interface (adverts, debug read-outs) take higher orders.
  static constexpr int kOverlayOrder = 0;
  /// Canvases of this sorting order (the highest there is) cover everything: they are drawn in
  /// a later overlay of order kTopOverlayOrder, above every other overlay. Adverts use it.
  static constexpr int kTopSortingOrder = 32767;
  static constexpr int kTopOverlayOrder = 1 << 20;

  EventSystem();

  /// Every element under `screenPoint` (pixels, bottom-left origin) on every active canvas,
  /// topmost first: higher sorting orders first, then later-drawn elements first. Elements under
  /// a canvas group that does not block rays are skipped; alpha does not matter.
  static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
  /// The same into `out` (cleared first), for callers that ask often.
  static void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);
  /// True when some UI element is under the pointer.
  static bool IsPointerOverUI();
  /// The screen size canvases lay out for, in pixels: the main camera's, which the render
  /// system keeps at the renderer's output size.
  static Vec2 screenSize();
  /// Sets the main camera's screen size (headless runs and tests without a renderer).
  static void SetScreenSize(Vec2 pixels);

  /// Draws every active canvas in sorting order.
  void Draw(Renderer& renderer);
  /// Adds a canvas; Canvas::OnCreate calls it.
  void Register(Canvas* canvas);

  void OnFrameStart() override;

 private:
  // Fills live_ and returns it; the list is rebuilt on every call.
  const std::vector<Canvas*>& LiveCanvases();
  void DrawLayer(Renderer& renderer, bool top);
  Button* ButtonUnderPointer(Vec2 screenPoint);

  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> live_;
  Ref<Button> pressed_;
  Subscription overlay_, topOverlay_;
};

}  // namespace engine
