#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/spline/SplinePath.h"

namespace engine {

/// Moves its object (and so its children) along a path in `followDuration` seconds of game
/// time, once, then stops at the end and raises onEndReached. Follows in OnFrame; the position
/// is set in world space. Main thread only.
class SplineFollower final : public Behaviour {
 public:
  explicit SplineFollower(SplinePath path = {}, float followDuration = 1.0f);

  const SplinePath& path() const { return path_; }
  void SetPath(SplinePath path);

  float followDuration() const { return duration_; }
  /// Takes effect at once: a follower under way keeps its place and goes on at the new pace.
  /// 0 reaches the end at the next update; a negative or non-finite value is refused (logged).
  void SetFollowDuration(float seconds);

  /// Starts or resumes following from the current place.
  void Play();
  /// Stops where it is.
  void Stop();
  /// Back to the start of the path (the object moves there at once); keeps playing or not.
  void Rewind();
  bool following() const { return following_; }

  /// How far along the path it is, in [0, 1]; setting it moves the object at once.
  double percent() const { return percent_; }
  void SetPercent(double percent);

  /// Raised once each time the end is reached; handlers may Rewind, Play or destroy.
  Signal<> onEndReached;

  void OnFrame() override;

 private:
  void Place();

  SplinePath path_;
  float duration_;
  double percent_ = 0.0;
  bool following_ = false;
};

}  // namespace engine
