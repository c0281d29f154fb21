/*
 * Turns the SDK's signals into panels shown or hidden on one overlay canvas. OnCreate finds the
 * canvas, initialises the listed panels and then connects four signals, each bound to one panel
 * type. A raised signal runs SetPanel, which finds the panel, switches it and, when showing,
 * counts it and lifts the overlay.
 */
#include "sdk/services/ZandorSDKUIManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/ui/Canvas.h"
#include "sdk/services/FeedbackReportController.h"
#include "sdk/services/FeedbackReportPanel.h"
#include "sdk/services/ForceUpdateController.h"
#include "sdk/services/ForceUpdateUIPanel.h"
#include "sdk/services/InternetConnectionController.h"
#include "sdk/services/InternetConnectionPanel.h"
#include "sdk/services/MRECAdBackgroundPanel.h"
#include "sdk/services/MRECAdsController.h"

namespace Zandor {
namespace {
const engine::StaticReset kReset([] { ZandorSDKUIManager::panelsShown = 0; });
}

int ZandorSDKUIManager::panelsShown = 0;

void ZandorSDKUIManager::OnCreate() {
  UISingleton<ZandorSDKUIManager>::OnCreate();
  // Going on with an object marked for destruction would connect a second set of handlers to the
  // same signals.
  if (gameObject().destroying()) return;
  zandorSDKUiCanvas = GetComponent<engine::Canvas>();
  if (!zandorSDKUiCanvas) {
    LogError(kProvider,
             std::string(kProvider) + " requires a Canvas component on the same GameObject, but none is found.");
    return;
  }
  if (zandorSdkUiPanels.empty()) {
    LogWarn(kProvider, "ZandorSDKUIPanels List is Null, Pls assign the UI Panel(s)");
    return;
  }
  for (auto& panel : zandorSdkUiPanels) {
    if (!panel) {
      LogWarn(kProvider,
              "ZandorSDKUIPanels List has empty slots, Pls either assign UI Panel or Remove the slot in Inspector.");
      continue;
    }
    panel->Initialize();
  }
  // Connected after the panels are initialised, because Initialize hides a panel and would undo an
  // earlier show. The signal carries "connected" while the panel shows the opposite, hence the
  // negation.
  subscriptions_.push_back(InternetConnectionController::OnInternetConnectionStatusChanged().Connect(
      [this](bool connected) { SetPanel<InternetConnectionPanel>(!connected, "InternetConnectionPanel"); }));
  subscriptions_.push_back(MRECAdsController::OnSetMrecUIActive().Connect(
      [this](bool active) { SetPanel<MRECAdBackgroundPanel>(active, "MRECAdBackgroundPanel"); }));
  subscriptions_.push_back(FeedbackReportController::SetFeedbackReportPanelActive().Connect(
      [this](bool active) { SetPanel<FeedbackReportPanel>(active, "FeedbackReportPanel"); }));
  subscriptions_.push_back(ForceUpdateController::OnForceUpdatePanelActive().Connect(
      [this](bool active) { SetPanel<ForceUpdateUIPanel>(active, "ForceUpdateUIPanel"); }));
  engine::KeepAcrossScenes(&gameObject());
}

// The body is in this source file, so a call from another file for a panel type not used here
// would not link.
template <class T>
void ZandorSDKUIManager::SetPanel(bool active, const char* typeName) {
  T* panel = FindPanel<T>();
  if (!panel) {
    LogError(kProvider, std::string(typeName) + "  not found in ZandorSdkUiPanels List.");
    return;
  }
  panel->SetPanelActive(active);
  if (!active) return;
  // Counts shows, not distinct panels: a second true for a visible panel adds one more.
  ++panelsShown;
  LiftOverlay();
}

void ZandorSDKUIManager::LiftOverlay() {
  gameObject().transform().SetAsLastSibling();
  // Hiding a panel does not lower the order again.
  if (auto* canvas = zandorSDKUiCanvas.get()) canvas->sortingOrder = CanvasSortingOrder;
  LogDebug(kProvider, "Setting ZandorSDKUiCanvas On top of UI");
}

}  // namespace Zandor
