#pragma once
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game {

/// A weighted draw over (value, weight) pairs with its own generator.
class WeightedRandomIncrementType {
 public:
  explicit WeightedRandomIncrementType(std::vector<std::pair<int, double>> weights = {}, int seed = 0);
  void AddWeight(int value, double weight) { list_.emplace_back(value, weight); }
  void ClearList() { list_.clear(); }
  /// Starts the generator again from `seed`, as a new draw made with that seed would.
  void Reseed(int seed) { rng_.InitState(seed); }
  /// A value drawn with probability weight / sum over entries 0..maxAvailableLevel, skipping
  /// `excludeLevel`; 0 when maxAvailableLevel < 1 or the list is empty.
  int Next(int maxAvailableLevel, int excludeLevel);
  int NextUsingAllLevels() { return Next(static_cast<int>(list_.size()) - 1, -1); }
  const std::vector<std::pair<int, double>>& list() const { return list_; }

 private:
  std::vector<std::pair<int, double>> list_;
  engine::RandomGenerator rng_;
};

}  // namespace game
