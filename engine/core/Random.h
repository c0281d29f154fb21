#pragma once
#include <cstdint>

namespace engine {

/// A small deterministic generator (xorshift128). Classes that draw on their own keep one;
/// everything else uses the engine's shared one through Random.
class RandomGenerator {
 public:
  explicit RandomGenerator(int seed = 0) { InitState(seed); }
  void InitState(int seed);
  uint32_t NextU32();
  /// In [0, 1], both ends included.
  float value();
  /// In [min, max], both ends included.
  float Range(float min, float max);
  /// In [min, max); min when max <= min.
  int Range(int min, int max);

 private:
  uint32_t x_, y_, z_, w_;
};

/// The engine's shared generator.
struct Random {
  static void InitState(int seed);
  static float value();
  static float Range(float min, float max);
  static int Range(int min, int max);
  static RandomGenerator& generator();
};

}  // namespace engine
