#pragma once
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace game {

/// Display formatting, timers and small helpers shared by the whole game.
struct Utility {
  /// The one display format of money and values: K, M, B, T, Q, S suffixes with at most one
  /// decimal above the thousands (ten thousands with `showUpTo10k`), "0" below 0.1, else whole.
  static std::string FormatBigNumbers(double num, bool showUpTo10k = false);

  /// Calls `callBack` after `startAfter` seconds of counted real time, then every `repeat`
  /// seconds. Frames of a second or longer (suspensions, stalls) are not counted.
  static engine::Routine InvokeRepeatingUnscaled(std::function<void()> callBack, float startAfter, float repeat);
  /// Calls `callback` once `time` seconds of game time have passed (never while paused).
  static engine::Routine Delay(float time, std::function<void()> callback);

  /// True when at least one interface element lies under the pointer.
  static bool IsPointerOverUIObject();

  /// Three uniform draws from the engine's generator, x then y then z.
  static engine::Vec3 RandomVector(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
};

}  // namespace game
