#pragma once
#include "engine/core/Color.h"

namespace game {

/// The colour of hue `h`, saturation `s` and value `v`, each in [0, 1] (the hue wraps).
engine::Color Hsv(float h, float s, float v);
/// The colour of turret level `level` (and of its bullets); levels past 19 keep the last one.
engine::Color LevelColor(int level);

}  // namespace game
