/*
 * Steps a four-word xorshift state and maps its 32-bit draws to floats or integers; Random
 * forwards to the current engine's generator, so its callers share one stream.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

void RandomGenerator::InitState(int seed) {
  // Spread the seed over the four words so nearby seeds give unrelated streams.
  uint32_t s = static_cast<uint32_t>(seed);
  x_ = s;
  y_ = x_ * 1812433253u + 1;
  z_ = y_ * 1812433253u + 1;
  w_ = z_ * 1812433253u + 1;
  // Xorshift never leaves an all-zero state, so one word must be nonzero.
  if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

uint32_t RandomGenerator::NextU32() {
  uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  return w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
}

// Keeps the low 23 bits, which a float holds exactly, so 0x7FFFFF divides to exactly 1.
float RandomGenerator::value() { return static_cast<float>(NextU32() & 0x7FFFFFu) / static_cast<float>(0x7FFFFF); }

float RandomGenerator::Range(float min, float max) { return min + (max - min) * value(); }

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // Subtracting in 64 bits avoids int overflow: -2000000000 to 2000000000 gives a span of
  // 4000000000.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextU32() % span));
}

void Random::InitState(int seed) { generator().InitState(seed); }
float Random::value() { return generator().value(); }
float Random::Range(float min, float max) { return generator().Range(min, max); }
int Random::Range(int min, int max) { return generator().Range(min, max); }
RandomGenerator& Random::generator() { return Engine::Current().random(); }

}  // namespace engine
