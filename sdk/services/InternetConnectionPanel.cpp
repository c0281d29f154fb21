/*
 * Builds the no-internet panel in code and prepares it at start. Build nests a shade and a card in
 * a full-screen root, with the details on the card and the panel on the root. Initialize hides
 * both objects, then fills and switches on the card if the check is on; the root waits for the
 * overlay to show it.
 */
#include "sdk/services/InternetConnectionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/core/Settings.h"
#include "sdk/core/ZandorLogger.h"
#include "sdk/core/ZandorSDKBehaviour.h"
#include "sdk/services/OverlayWidgets.h"

namespace Zandor {

void InternetConnectionPanel::Initialize() {
  gameObject().SetActive(false);
  if (auto* d = noInternetDefaultPanel.get()) d->gameObject().SetActive(false);
  auto* sdk = ZandorSDKBehaviour::Instance;
  // Each missing link, from the SDK object to its record, counts as the check being off, and the
  // details then stay hidden.
  if (!sdk || !sdk->activeTestGroupSettings || !sdk->activeTestGroupSettings->isInternetConnectionCheckEnabled) return;
  auto* details = noInternetDefaultPanel.get();
  if (!details) {
    LogError(kProvider, "internetConnectionPanel or internetConnectionSettings is null");
    return;
  }
  const InternetConnectionSettings& settings = Settings::Instance().GetInternetConnectionSettings();
  if (settings.IsUsingCustomPrefab()) {
    // The settings file cannot carry a template, so a custom panel is never assigned here.
    LogError(kProvider,
             "You Intend to use CustomPrefab but CustomInternetConnectionPanelPrefab is not assigned in the "
             "InternetConnectionSettings");
    return;
  }
  // An empty setting keeps the text given in Build, such as "No internet connection" for the
  // title.
  if (auto* t = details->titleText.get(); t && !settings.InternetConnectionPanelTitle().empty())
    t->SetText(settings.InternetConnectionPanelTitle());
  if (auto* t = details->descriptionText.get(); t && !settings.InternetConnectionPanelDescription().empty())
    t->SetText(settings.InternetConnectionPanelDescription());
  // The card hangs under the root, which is still inactive, so nothing is seen yet.
  details->gameObject().SetActive(true);
}

InternetConnectionPanel* InternetConnectionPanel::Build(engine::Transform& parent) {
  using namespace overlay;
  engine::RectTransform* root = FullScreen("InternetConnectionPanel", parent);
  Shade(root->transform());
  engine::RectTransform* card = Card(root->transform(), {900, 760});
  auto* details = card->gameObject().AddComponent<NoInternetConnectionDetailsDefaultPanel>();
  details->titleText = Label(card->transform(), "No internet connection", {0, 250}, {800, 110}, 68, kInk);
  details->descriptionText =
      Label(card->transform(), "Please check your connection.", {0, 60}, {780, 240}, 46, kSoftInk, false);
  engine::Button* cont =
      TextButton(card->transform(), "ContinueButton", "CONTINUE", {0, -230}, {620, 150}, engine::Color::White());
  // The details read this reference in their OnCreate to connect the press, so it must be set
  // before that runs.
  details->continueButton = cont;
  auto* panel = root->gameObject().AddComponent<InternetConnectionPanel>();
  panel->noInternetDefaultPanel = details;
  return panel;
}

}  // namespace Zandor
