/*
 * Times how long each active ball stays in play, carrying ages from frame to frame, and records
 * the longest stay and the number of overlong ones.
 */
#include "autoplay/BallAirtime.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/RunFigures.h"
#include "engine/io/RunStats.h"

namespace autoplay {

const engine::RunFigure BallAirtime::longestSeconds{"longestBallSeconds", engine::RunFigure::Kind::Amount};
const engine::RunFigure BallAirtime::stuckBalls{"stuckBalls"};

void BallAirtime::OnFrame() {
  const float dt = engine::Time::deltaTime();
  engine::GameObject::FindGameObjectsWithTag("Ball", inPlay_);
  const auto byBall = [](const Age& a, const Age& b) { return a.first < b.first; };
  next_.clear();
  for (engine::GameObject* go : inPlay_) {
    // A ball found inactive loses its age and starts again from 0.
    if (!go->activeInHierarchy()) continue;
    const auto it = std::lower_bound(ages_.begin(), ages_.end(), Age{go, 0.0f}, byBall);
    const float before = it == ages_.end() || it->first != go ? 0.0f : it->second;
    const float age = before + dt;
    // True only in the frame that crosses the limit, so one stay counts once.
    if (before <= kStuckSeconds && age > kStuckSeconds) engine::RunFigures::Add(stuckBalls);
    if (age > engine::RunFigures::Get(longestSeconds)) engine::RunFigures::Set(longestSeconds, age);
    next_.emplace_back(go, age);
  }
  // The next frame's binary search needs this pointer order.
  std::sort(next_.begin(), next_.end(), byBall);
  ages_.swap(next_);
}

}  // namespace autoplay
