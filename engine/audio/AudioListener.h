#pragma once

namespace engine {

/// The global audio switch. While paused, no source advances: one that was playing stays
/// playing and goes on from the same place when the pause ends. Reset with every new engine.
/// Main thread only.
struct AudioListener {
  static void SetPause(bool paused);
  static bool pause();
  /// Game seconds during which audio was not paused, the clock every source plays by.
  static double time();
};

}  // namespace engine
