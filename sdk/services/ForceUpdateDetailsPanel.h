#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace engine {
class Button;
}

namespace Zandor {

/// The buttons of the update panel: update opens the store page; close, shown only for a soft
/// update, hides the panel. Main thread only.
class ForceUpdateDetailsPanel final : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> updateButton;
  engine::Ref<engine::Button> closeButton;

  void OnCreate() override;
  /// Shows the close button unless the update is hard.
  void OnActivate() override;

 private:
  engine::Subscription update_, close_;
};

}  // namespace Zandor
