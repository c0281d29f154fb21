/*
 * Adds up running stretches in ticks: a pause banks the current stretch, and a reading adds the
 * open one. lastResumeTime holds a value just while a stretch is running.
 */
#include "sdk/core/LevelDurationTracker.h"

#include <fmt/format.h>

#include "sdk/core/ZandorLogger.h"

namespace Zandor::JustTrackIntegration {
namespace {
constexpr const char* kProvider = "LevelDurationTracker";
// A tick is 100 ns, so 12,345,678 ticks give 1234 ms, shown as 234.
std::string Stamp(engine::DateTime t) {
  auto c = t.ToCivil();
  const int ms = static_cast<int>((t.ticks / 10'000) % 1000);
  return fmt::format("{:02}:{:02}:{:02}.{:03}", c.hour, c.minute, c.second, ms);
}
}  // namespace

void LevelDurationTracker::StartTracking() {
  startTime = engine::Clock::UtcNow();
  accumulatedTicks = 0;
  lastResumeTime = startTime;
  isRunning_ = true;
  LogDebug(kProvider, "Started tracking at " + Stamp(startTime) + ".");
}

// Returns early when already paused, so no stretch is banked twice.
void LevelDurationTracker::PauseTracking() {
  if (!isRunning_ || !lastResumeTime) return;
  auto now = engine::Clock::UtcNow();
  accumulatedTicks += now.ticks - lastResumeTime->ticks;
  lastResumeTime.reset();
  isRunning_ = false;
  LogDebug(kProvider, "Paused tracking at " + Stamp(now));
}

void LevelDurationTracker::ResumeTracking() {
  if (isRunning_) return;
  lastResumeTime = engine::Clock::UtcNow();
  isRunning_ = true;
  LogDebug(kProvider, "Resumed tracking at " + Stamp(*lastResumeTime));
}

// Keeps the total, so the duration can still be read afterwards.
void LevelDurationTracker::StopTracking() {
  LogDebug(kProvider, "Stopped tracking");
  PauseTracking();
}

// Five seconds banked plus two running make 70,000,000 ticks, or 7000 ms.
double LevelDurationTracker::GetActiveDurationMilliseconds() const {
  int64_t ticks = accumulatedTicks;
  if (isRunning_ && lastResumeTime) ticks += engine::Clock::UtcNow().ticks - lastResumeTime->ticks;
  const double ms = static_cast<double>(ticks) / 10'000.0;
  LogDebug(kProvider, fmt::format("Total active duration in milliseconds: {}", ms));
  return ms;
}

}  // namespace Zandor::JustTrackIntegration
