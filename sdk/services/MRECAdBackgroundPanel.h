#pragma once
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "sdk/services/ZandorSDKUIPanel.h"

namespace Zandor {

/// A tap-to-close shade behind the medium-rectangle advert: tapping it hides the advert and
/// the shade. Main thread only.
class MRECAdBackgroundPanel final : public ZandorSDKUIPanel {
 public:
  const char* PanelTypeName() const override { return "MRECAdBackgroundPanel"; }
  void OnCreate() override;
  /// Hides the advert through the facade and raises the background's switch with false.
  static void OnBackgroundTapped();

  /// Builds the panel's object under `parent` (the overlay's asset).
  static MRECAdBackgroundPanel* Build(engine::Transform& parent);

 private:
  engine::Subscription tap_;
};

}  // namespace Zandor
