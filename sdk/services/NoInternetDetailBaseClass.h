#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {
class Button;
}

namespace Zandor {

/// The part of a no-internet panel with the continue button. About once a second of real time
/// it makes the button usable exactly while the internet is reachable; pressing it checks the
/// connection again, which hides the panel once connected. Main thread only.
class NoInternetDetailBaseClass : public engine::Behaviour {
 public:
  static constexpr double RepeatRateInterval = 1.0;

  engine::Ref<engine::Button> continueButton;
  /// Unscaled time of the last refresh of the button.
  double lastCheckTime = -RepeatRateInterval;

  void OnCreate() override;
  void OnFrame() override;

 private:
  engine::Subscription press_;
};

}  // namespace Zandor
