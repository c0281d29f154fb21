#pragma once
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "sdk/services/NoInternetConnectionDetailsDefaultPanel.h"
#include "sdk/services/ZandorSDKUIPanel.h"

namespace Zandor {

/// The overlay's no-internet panel: it covers the game from a "not connected" event until a
/// "connected" one. Main thread only.
class InternetConnectionPanel final : public ZandorSDKUIPanel {
 public:
  engine::Ref<NoInternetConnectionDetailsDefaultPanel> noInternetDefaultPanel;

  const char* PanelTypeName() const override { return "InternetConnectionPanel"; }
  /// Hides itself and its details and, when the active test group switches the check on,
  /// fills the default details from the settings and shows them.
  void Initialize() override;

  /// Builds the panel's object under `parent` (the overlay's asset).
  static InternetConnectionPanel* Build(engine::Transform& parent);
};

}  // namespace Zandor
