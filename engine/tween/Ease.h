#pragma once

namespace engine {

/// The shape of a tween's progress over time. The back eases overshoot by the classic 1.70158.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InBack, OutBack, InOutBack, OutCubic };

/// The eased progress at `t` in [0, 1]: 0 at t = 0 and 1 at t = 1; the back eases leave [0, 1]
/// in between. Values of `t` outside [0, 1] are clamped. Pure; any thread.
float Evaluate(Ease ease, float t);

}  // namespace engine
