/*
 * Closes the medium-rectangle advert when the area behind it is tapped. A tap hides the advert and
 * raises the controller's signal with false, which the overlay answers by hiding this panel.
 */
#include "sdk/services/MRECAdBackgroundPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/core/ZandorSDK.h"
#include "sdk/services/MRECAdsController.h"
#include "sdk/services/OverlayWidgets.h"

namespace Zandor {

void MRECAdBackgroundPanel::OnCreate() {
  if (auto* b = GetComponent<engine::Button>()) tap_ = b->onClick.Connect([] { OnBackgroundTapped(); });
}

void MRECAdBackgroundPanel::OnBackgroundTapped() {
  ZandorSDK::Monetization::HideMRECs();
  MRECAdsController::OnSetMrecUIActive().Raise(false);
}

MRECAdBackgroundPanel* MRECAdBackgroundPanel::Build(engine::Transform& parent) {
  engine::RectTransform* root = overlay::FullScreen("MRECAdBackgroundPanel", parent);
  auto* shade = root->gameObject().AddComponent<engine::Image>();
  shade->color = overlay::kShade;
  // Needed by the panel's OnCreate, which looks for a button on the same object and connects
  // nothing without one.
  root->gameObject().AddComponent<engine::Button>();
  return root->gameObject().AddComponent<MRECAdBackgroundPanel>();
}

}  // namespace Zandor
