#include "game/scenes/BallAirtime.h"

#include <algorithm>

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
  std::unordered_map<const engine::GameObject*, float> next;
  next.reserve(inPlay_.size());
  for (engine::GameObject* go : inPlay_) {
    if (!go->activeInHierarchy()) continue;
    const auto it = ages_.find(go);
    const float before = it == ages_.end() ? 0.0f : it->second;
    const float age = before + dt;
    if (before <= kStuckSeconds && age > kStuckSeconds) ++stuckBalls;
    longestSeconds = std::max(longestSeconds, age);
    next.emplace(go, age);
  }
  ages_.swap(next);
}

}  // namespace game
