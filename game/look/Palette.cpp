#include "game/look/Palette.h"

#include <algorithm>
#include <cmath>

namespace game {

engine::Color Hsv(float h, float s, float v) {
  h = std::fmod(h, 1.0f) * 6.0f;
  const int i = static_cast<int>(h);
  const float f = h - static_cast<float>(i);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i % 6) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

engine::Color LevelColor(int level) {
  // Blue through violet and red to gold: each merge is a visible step.
  const float t = static_cast<float>(std::clamp(level, 0, 19)) / 19.0f;
  return Hsv(1.58f - 0.72f * t, 0.65f + 0.3f * t, 0.95f);
}

}  // namespace game
