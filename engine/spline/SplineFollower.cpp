/*
 * Moves an object along its path by turning elapsed game time into a share of the path's length.
 * Setters and OnFrame change percent_, then Place writes the world position, so the two stay in
 * step. Play only sets a flag; OnFrame does the moving and clears the flag at the end.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

SplineFollower::SplineFollower(SplinePath path, float followDuration) : path_(std::move(path)), duration_(1.0f) {
  if (followDuration >= 0.0f && std::isfinite(followDuration)) {
    duration_ = followDuration;
  } else {
    Log::Error("SplineFollower: duration {} is not a finite value >= 0; 1 s is used", followDuration);
  }
}

void SplineFollower::SetPath(SplinePath path) {
  path_ = std::move(path);
  Place();
}

void SplineFollower::SetFollowDuration(float seconds) {
  if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
    Log::Error("SplineFollower::SetFollowDuration: {} on '{}' is not a finite value >= 0; kept {}", seconds,
               gameObject().name(), duration_);
    return;
  }
  duration_ = seconds;
}

void SplineFollower::Play() {
  if (path_.empty()) Log::Warning("SplineFollower on '{}': playing without a path", gameObject().name());
  following_ = true;
}

void SplineFollower::Stop() { following_ = false; }

void SplineFollower::Rewind() { SetPercent(0.0); }

void SplineFollower::SetPercent(double percent) {
  percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0, 1.0) : 0.0;
  Place();
}

void SplineFollower::Place() {
  if (!path_.empty()) transform().SetPosition(path_.Evaluate(percent_));
}

void SplineFollower::OnFrame() {
  if (!following_) return;
  // With a duration of 2 s, a 0.5 s frame adds 0.25. A zero duration goes straight to 1, which
  // avoids the division.
  percent_ = duration_ > 0.0f ? std::min(1.0, percent_ + Time::deltaTime() / duration_) : 1.0;
  Place();
  if (percent_ < 1.0) return;
  // Cleared before the signal, so a handler's Play is not undone. No member is touched after
  // Raise, since a handler may destroy this object.
  following_ = false;
  onEndReached.Raise();
}

}  // namespace engine
