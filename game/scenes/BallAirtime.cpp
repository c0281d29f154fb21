/*
 * Ages each active ball by the frame's delta time, keyed by its object, and feeds two static run
 * statistics that a static reset clears.
 */
#include "game/scenes/BallAirtime.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/RunStats.h"

namespace game {

float BallAirtime::longestSeconds = 0;
int64_t BallAirtime::stuckBalls = 0;
static engine::StaticReset resetBallAirtime([] {
  BallAirtime::longestSeconds = 0;
  BallAirtime::stuckBalls = 0;
});

void BallAirtime::RegisterStats() {
  using engine::RunStats;
  RunStats::Register("longestBallSeconds", [] { return RunStats::Value(static_cast<double>(longestSeconds)); });
  RunStats::Register("stuckBalls", [] { return RunStats::Value(stuckBalls); });
}

void BallAirtime::Update() {
  const float dt = engine::Time::deltaTime();
  engine::GameObject::FindGameObjectsWithTag("Ball", inPlay_);
  // Updated in place: a ball that was not in play this frame starts again from 0 next time.
  ++frame_;
  for (engine::GameObject* go : inPlay_) {
    if (!go->activeInHierarchy()) continue;
    auto [it, fresh] = ages_.try_emplace(go);
    const float before = fresh || it->second.frame != frame_ - 1 ? 0.0f : it->second.seconds;
    const float age = before + dt;
    // Counts a ball once per stay, on the frame that crosses the limit: 9.99 s plus 0.02 s counts,
    // and the next frame starts from 10.01 s, so it does not.
    if (before <= kStuckSeconds && age > kStuckSeconds) ++stuckBalls;
    longestSeconds = std::max(longestSeconds, age);
    it->second = {age, frame_};
  }
  // Drops entries not stamped this frame, so a later ball created at the same address cannot
  // inherit an old age.
  for (auto it = ages_.begin(); it != ages_.end();) it = it->second.frame == frame_ ? std::next(it) : ages_.erase(it);
}

}  // namespace game
