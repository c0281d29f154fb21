/*
 * Connects the two buttons to static controller calls and holds the subscriptions as members.
 */
#include "sdk/services/ForceUpdateDetailsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "sdk/services/ForceUpdateController.h"

namespace Zandor {

void ForceUpdateDetailsPanel::OnCreate() {
  if (auto* b = updateButton.get()) update_ = b->onClick.Connect([] { ForceUpdateController::OpenStorePage(); });
  if (auto* b = closeButton.get()) close_ = b->onClick.Connect([] { ForceUpdateController::ClosePanel(); });
}

// Evaluated at each activation, since the decision can change after the object was created; a hard
// update leaves no way to dismiss the panel.
void ForceUpdateDetailsPanel::OnActivate() {
  if (auto* b = closeButton.get())
    b->gameObject().SetActive(ForceUpdateController::CurrentUpdateType != UpdateTypes::Hard);
}

}  // namespace Zandor
