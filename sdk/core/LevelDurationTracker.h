#pragma once
#include <optional>

#include "engine/core/Clock.h"

namespace Zandor::JustTrackIntegration {

/// Measures the active play time of a level on the wall clock; time in the background is not
/// counted. Main thread only.
class LevelDurationTracker {
 public:
  void StartTracking();
  void PauseTracking();
  void ResumeTracking();
  void StopTracking();
  /// Accumulated active time in milliseconds, plus the running stretch.
  double GetActiveDurationMilliseconds() const;
  bool isRunning() const { return isRunning_; }

 private:
  engine::DateTime startTime;
  int64_t accumulatedTicks = 0;
  std::optional<engine::DateTime> lastResumeTime;
  bool isRunning_ = false;
};

}  // namespace Zandor::JustTrackIntegration
