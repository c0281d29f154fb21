#pragma once
#include <string>

#include "engine/io/Record.h"
#include "game/board/FloatArray.h"

namespace game {

/// A timed boost: each activation lasts the next duration of `timers` (the last one repeats).
/// Saved under `timersKey`, which is also its tuning document and its reward id; only
/// `currentTimeIndex` is read back.
struct PowerUp {
  FloatArray timers;
  float activeTimer = 0;
  int currentTimeIndex = 0;
  bool isActive = false;
  std::string timersKey;

  /// Seconds the current activation lasts: 30 when there are no durations.
  float activeTime() const { return timers.data.empty() ? 30.0f : timers.GetData(currentTimeIndex); }
  /// Ends the activation once it has run its time, moving on to the next duration and saving.
  void CheckTimer();
  /// Reads the durations from the tuning document `timersKey` (when it exists) and the saved
  /// activation count.
  void Load();
};
NRBF_RECORD(PowerUp, "PowerUp", timers, activeTimer, currentTimeIndex, isActive, timersKey);

}  // namespace game
