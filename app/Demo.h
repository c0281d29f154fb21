#pragma once
#include <glm/vec2.hpp>

#include <string>

namespace app {

/// The scene shown until the game's own scene exists: circles fall into a frame and pile up,
/// a button drops more, a label shows the frame rate.
struct Demo {
  static constexpr const char* kScene = "Demo";
  /// Registers the scene with the current engine.
  static void Register();
  /// A press at `screen` (pixels, bottom-left origin): presses the drop button when over it.
  static void Press(glm::vec2 screen);
  /// A key went down: Space drops more circles.
  static void Key(const std::string& key);
  /// Circles in the scene.
  static int balls();
};

}  // namespace app
