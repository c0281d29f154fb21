#pragma once
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game {

/// A weighted draw over (value, weight) pairs with its own generator, so that drawing here
/// never shifts the engine's shared sequence. Built from a weight array, pair i is (i, w[i]).
class WeightedRandom {
 public:
  WeightedRandom();
  explicit WeightedRandom(const std::vector<double>& weights);

  void AddWeight(int value, double weight) { weights.emplace_back(value, weight); }
  void ClearList() { weights.clear(); }
  /// The value of an entry among 0 .. min(maxAvailableLevel, count - 1), skipping the entry
  /// whose index is excludeLevel, drawn by weight; 0 for maxAvailableLevel <= 0 or no entries.
  int Next(int maxAvailableLevel, int excludeLevel);
  int NextUsingAllLevels() { return Next(static_cast<int>(weights.size()) - 1, -1); }

  std::vector<std::pair<int, double>> weights;

 private:
  double NextDouble();
  engine::RandomGenerator random_;
};

}  // namespace game
