/*
 * Builds the update panel and chooses its message from the controller's current decision whenever
 * it is activated.
 */
#include "sdk/services/ForceUpdateUIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/services/ForceUpdateController.h"
#include "sdk/services/OverlayWidgets.h"

namespace Zandor {

// The decision has to be stored before the panel is activated, as the text is not refreshed while
// it stays open. Any value other than Hard gets the milder wording.
void ForceUpdateUIPanel::OnActivate() {
  if (auto* m = message.get())
    m->SetText(ForceUpdateController::CurrentUpdateType == UpdateTypes::Hard
                   ? "This version is no longer supported. Please update to keep playing."
                   : "A new version is available with fixes and new content.");
}

ForceUpdateUIPanel* ForceUpdateUIPanel::Build(engine::Transform& parent) {
  using namespace overlay;
  engine::RectTransform* root = FullScreen("ForceUpdateUIPanel", parent);
  Shade(root->transform());
  engine::RectTransform* card = Card(root->transform(), {900, 860});
  Label(card->transform(), "Update available", {0, 300}, {800, 110}, 72, kInk);
  // Left empty on purpose: OnActivate fills it in.
  engine::Text* message = Label(card->transform(), "", {0, 110}, {780, 260}, 46, kSoftInk, false);
  auto* details = card->gameObject().AddComponent<ForceUpdateDetailsPanel>();
  details->updateButton = TextButton(card->transform(), "UpdateButton", "UPDATE", {0, -130}, {620, 150}, kAccent);
  // Created for both kinds of update; ForceUpdateDetailsPanel hides it when the update is hard.
  details->closeButton = TextButton(card->transform(), "CloseButton", "Not now", {0, -310}, {620, 120}, kMuted);
  auto* panel = root->gameObject().AddComponent<ForceUpdateUIPanel>();
  panel->details = details;
  panel->message = message;
  return panel;
}

}  // namespace Zandor
