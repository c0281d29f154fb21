#pragma once
namespace app {

/// The scene shown until the game's own scene exists: circles fall into a frame and pile up,
/// a button drops more, a label shows the frame rate.
struct Demo {
  static constexpr const char* kScene = "Demo";
  /// Registers the scene with the current engine.
  static void Register();
  /// Circles in the scene.
  static int balls();
};

}  // namespace app
