#include "game/board/WeightedRandom.h"

#include <algorithm>

namespace game {

WeightedRandom::WeightedRandom(const std::vector<double>& w, unsigned seed) : random_(seed) {
  for (size_t i = 0; i < w.size(); ++i) AddWeight(static_cast<int>(i), w[i]);
}

int WeightedRandom::Next(int maxAvailableLevel, int excludeLevel) {
  if (maxAvailableLevel <= 0 || weights.empty()) return 0;
  const int max = std::min(maxAvailableLevel, static_cast<int>(weights.size()) - 1);
  double sum = 0;
  for (int i = 0; i <= max; ++i)
    if (i != excludeLevel) sum += weights[static_cast<size_t>(i)].second;
  double r = sum * std::uniform_real_distribution<double>(0.0, 1.0)(random_);
  for (int i = 0; i <= max; ++i) {
    if (i == excludeLevel) continue;
    const auto& [value, weight] = weights[static_cast<size_t>(i)];
    if (r <= weight) return value;
    r -= weight;
  }
  return weights.back().first;
}

}  // namespace game
