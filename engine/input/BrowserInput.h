#pragma once
#include <cstdint>

#include "engine/render/Window.h"

namespace engine {

/// The page's input for WebAssembly builds: pointer events (mouse, pen and touch) on the canvas
/// become PointerEvents in the canvas's pixels for `sink` (a WindowInput, which keeps the first
/// finger as the primary pointer and ignores a second one); keys go to the sink by name. The
/// canvas's own touch gestures (scroll, pinch zoom, double-tap zoom, the context menu) are turned
/// off. Hiding the page (another tab, the phone locked) pauses the current engine and showing it
/// resumes it. One at a time; main thread only; `sink` must outlive it.
class BrowserInput {
 public:
  /// Listens on the canvas whose element id is `canvasId`.
  BrowserInput(const char* canvasId, InputSink& sink);
  ~BrowserInput();
  BrowserInput(const BrowserInput&) = delete;
  BrowserInput& operator=(const BrowserInput&) = delete;

  /// True while the page is hidden.
  static bool hidden();
  /// How many times the page was hidden since the start.
  static int timesHidden();
};

}  // namespace engine
