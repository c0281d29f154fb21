#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace game {

/// A badge at a side of the screen that shows income arriving from other maps ("+ $..."): the
/// left badge for lower maps while the player is on the highest one, the right badge for
/// higher maps while the player replays a lower one. Main thread only.
class IdleIncome final : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> idleIncomeText;
  bool isRight = false;
  /// The badge's "Receive" animation: pops in, stays a moment, fades (real time).
  static constexpr float kShowSeconds = 2.0f;

  void OnIdleIncome(double income);

  void OnStart() override;
  void OnDestroyed() override;

 private:
  engine::Subscription subscription_;
  engine::Sequence animator_;
};

}  // namespace game
