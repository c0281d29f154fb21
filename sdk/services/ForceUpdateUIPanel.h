#pragma once
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "sdk/services/ForceUpdateDetailsPanel.h"
#include "sdk/services/ZandorSDKUIPanel.h"

namespace engine {
class Text;
}

namespace Zandor {

/// The overlay's update panel: a shade over the game and a card with the update message and
/// the details part's buttons. Main thread only.
class ForceUpdateUIPanel final : public ZandorSDKUIPanel {
 public:
  engine::Ref<ForceUpdateDetailsPanel> details;
  engine::Ref<engine::Text> message;

  const char* PanelTypeName() const override { return "ForceUpdateUIPanel"; }
  void OnActivate() override;

  /// Builds the panel's object under `parent` (the overlay's asset).
  static ForceUpdateUIPanel* Build(engine::Transform& parent);
};

}  // namespace Zandor
