#pragma once
#include <random>
#include <utility>
#include <vector>

namespace game {

/// A draw of an index from a list of weights, with its own generator.
class WeightedRandom {
 public:
  WeightedRandom() = default;
  /// Pair i is (i, weights[i]).
  explicit WeightedRandom(const std::vector<double>& weights, unsigned seed = 12345);

  void AddWeight(int value, double weight) { weights.emplace_back(value, weight); }
  void ClearList() { weights.clear(); }
  /// A value among entries 0..min(maxAvailableLevel, count - 1) other than `excludeLevel`, drawn
  /// by weight; 0 when maxAvailableLevel <= 0 or the list is empty.
  int Next(int maxAvailableLevel, int excludeLevel);
  int NextUsingAllLevels() { return Next(static_cast<int>(weights.size()) - 1, -1); }

  std::vector<std::pair<int, double>> weights;

 private:
  std::mt19937 random_{12345};
};

}  // namespace game
