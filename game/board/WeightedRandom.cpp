/*
 * Draws an entry by summing the weights in range, scaling a random fraction by that sum and
 * walking the entries until the number is used up.
 */
#include "game/board/WeightedRandom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace game {

// Each draw list seeds from the shared generator once, so a run with a fixed seed repeats.
WeightedRandom::WeightedRandom() : random_(static_cast<int>(engine::Random::generator().NextU32() >> 1)) {}

WeightedRandom::WeightedRandom(const std::vector<double>& w) : WeightedRandom() {
  for (size_t i = 0; i < w.size(); ++i) AddWeight(static_cast<int>(i), w[i]);
}

// Dividing 32 random bits by 2^32 gives a value from 0 up to, but not including, 1.
double WeightedRandom::NextDouble() { return static_cast<double>(random_.NextU32()) / 4294967296.0; }

int WeightedRandom::Next(int maxAvailableLevel, int excludeLevel) {
  if (maxAvailableLevel <= 0 || weights.empty()) return 0;
  const int max = std::min(maxAvailableLevel, static_cast<int>(weights.size()) - 1);
  double sum = 0;
  for (int i = 0; i <= max; ++i)
    if (i != excludeLevel) sum += weights[static_cast<size_t>(i)].second;
  if (!std::isfinite(sum)) {
    engine::Log::Error("WeightedRandom Next exception caught, returned 0: the weights do not sum to a number");
    return 0;
  }
  // With weights 1 and 3 and a fraction of 0.5, r is 2: it exceeds 1, drops to 1, and then fits
  // into 3, so the second entry wins.
  double r = sum * NextDouble();
  for (int i = 0; i <= max; ++i) {
    if (i == excludeLevel) continue;
    const double w = weights[static_cast<size_t>(i)].second;
    if (r <= w) return weights[static_cast<size_t>(i)].first;
    r -= w;
  }
  return weights.back().first;
}

}  // namespace game
