#pragma once

namespace engine {

/// The current engine's frame clock. Inside OnPhysicsStep, deltaTime is the fixed step.
struct Time {
  /// Game seconds of this frame: the real frame time (at most maximumDeltaTime) times timeScale.
  static float deltaTime();
  /// Real seconds of this frame, not clamped (a frame after a suspension may be long).
  static float unscaledDeltaTime();
  static float timeScale();
  /// Clamped to >= 0. 0 stops game time: no fixed steps, no game-time waits or tweens.
  static void SetTimeScale(float scale);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  /// Game seconds since start.
  static double time();
  /// Real seconds since start.
  static double unscaledTime();
  static int frameCount();
  static float maximumDeltaTime();
};

}  // namespace engine
