#pragma once
#include "engine/core/Signal.h"
#include "sdk/core/ZandorSingleton.h"

namespace Zandor {

/// Carries the switch of the tap-to-close background behind the medium-rectangle advert.
/// Found or created through Instance(); survives scene loads. Main thread only.
class MRECAdsController : public ZandorSingleton<MRECAdsController> {
 public:
  /// Raised with true to show the background, false to hide it; cleared when the controller
  /// is destroyed.
  static engine::Signal<bool>& OnSetMrecUIActive();

  void OnCreate() override;
  void OnDestroyed() override;
};

}  // namespace Zandor
