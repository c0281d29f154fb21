#pragma once
#include <cstdint>

#include "engine/io/Record.h"

namespace game {

/// How many seconds of income each progress level takes ("ProgressSeconds"): `minSeconds` at
/// the first level, rising evenly to `maxSeconds` at `progressToReachMax` and staying there.
struct ProgressTargetSecond {
  float minSeconds = 90;
  float maxSeconds = 300;
  int32_t progressToReachMax = 10;

  /// The tuning read once per world from "ProgressSeconds"; a missing or unusable document (a
  /// value <= 0, or `maxSeconds` below `minSeconds`) is logged and the defaults stand.
  static const ProgressTargetSecond& Get();
  /// Seconds of income that progress level `level` takes.
  static float GetProgressTargetSecond(int level);
  /// Whether the game plays with `t` (both times finite and above 0, max >= min, a level count
  /// above 0); the content checker asks the same.
  static bool Usable(const ProgressTargetSecond& t);
};
NRBF_RECORD(ProgressTargetSecond, "ProgressTargetSecond", minSeconds, maxSeconds, progressToReachMax);

}  // namespace game
