/*
 * Ties the continue button to the connection controller: a press runs a full check, while the
 * timed refresh only reads the status and raises no event.
 */
#include "sdk/services/NoInternetDetailBaseClass.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "sdk/core/ZandorLogger.h"
#include "sdk/services/InternetConnectionController.h"

namespace Zandor {

void NoInternetDetailBaseClass::OnCreate() {
  engine::Button* button = continueButton.get();
  if (!button) {
    LogError("NoInternetDetailBaseClass", "Pls Assign the Continue button");
    return;
  }
  press_ = button->onClick.Connect([] { InternetConnectionController::Instance()->CheckInternetConnection(); });
}

void NoInternetDetailBaseClass::OnFrame() {
  const double now = engine::Time::unscaledTime();
  // The last time starts at -1.0, so the first frame refreshes at once: 0 - (-1.0) is not below
  // 1.0.
  if (now - lastCheckTime < RepeatRateInterval) return;
  lastCheckTime = now;
  if (engine::Button* button = continueButton.get())
    button->interactable = InternetConnectionController::Instance()->IsInternetConnected();
}

}  // namespace Zandor
