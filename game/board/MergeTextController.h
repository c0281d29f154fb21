#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class TextLabel;
}

namespace game {

enum class TurretIndicator : int { Merge = 0, Max = 1, Swap = 2 };

/// The floating label over a dragged turret: "MERGE", "MAX" or "SWAP". It pops in where it
/// first appears and stays there until hidden. Animates on real time. Main thread only.
class MergeTextController final : public engine::Behaviour {
 public:
  engine::Ref<engine::TextLabel> indicatorText;
  bool mergeIndicatorActive = false;
  engine::Transform* tr = nullptr;
  engine::Tween tween;

  void ActivateIndicator(engine::Vec3 point, TurretIndicator type);
  void DeactivateIndicator();
  bool CheckTweenActive() const { return tween.alive() && tween.playing(); }

  void OnCreate() override;
};

}  // namespace game
