#include "game/progression/WeightedRandomIncrementType.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace game {

WeightedRandomIncrementType::WeightedRandomIncrementType(std::vector<std::pair<int, double>> weights, int seed)
    : list_(std::move(weights)), rng_(seed) {}

int WeightedRandomIncrementType::Next(int maxAvailableLevel, int excludeLevel) {
  if (maxAvailableLevel < 1 || list_.empty()) return 0;
  maxAvailableLevel = std::min(maxAvailableLevel, static_cast<int>(list_.size()) - 1);
  double sum = 0;
  for (int i = 0; i <= maxAvailableLevel; ++i)
    if (i != excludeLevel) sum += list_[static_cast<size_t>(i)].second;
  if (!std::isfinite(sum) || sum < 0) {
    // What the draw cannot weigh it does not guess at: the first value is the safe answer.
    engine::Log::Error("WeightedRandom Next exception caught, returned 0: weights sum to {}", sum);
    return 0;
  }
  // [0, 1): the generator's value() includes 1, so one step below it is excluded.
  const double u = std::min(static_cast<double>(rng_.NextU32()) / 4294967296.0, 0.9999999999);
  double r = sum * u;
  for (int i = 0; i <= maxAvailableLevel; ++i) {
    if (i == excludeLevel) continue;
    const auto& [value, weight] = list_[static_cast<size_t>(i)];
    if (r <= weight) return value;
    r -= weight;
  }
  return list_.back().first;
}

}  // namespace game
